#pragma once

#include <QString>

// SQL Server's LIKE, as the embedded engine matches it: "%" any run of
// characters, "_" one, "[...]" one of a set (ranges "a-z", "[^...]" none of
// it; "[%]", "[_]", "[[]" the character itself), and with ESCAPE the
// character after the escape as itself; without regard to case, as the text
// collation compares.
namespace ado::sqlite_like {

// Whether `text` matches `pattern`; `escape` is empty or one character.
// The refusal's words where the engine cannot tell as the server would (a
// range over a character beyond ASCII, whose place the server's collation
// decides; a set left open).
struct Match
{
    bool matches = false;
    QString refused; // empty when it can tell
};
Match like(const QString &pattern, const QString &text, const QString &escape);
// The same over texts of ASCII only, byte by byte; `escape` null or one byte.
Match likeAscii(const char *pattern, qsizetype np, const char *text, qsizetype ns, const char *escape);

} // namespace ado::sqlite_like

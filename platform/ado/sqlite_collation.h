#pragma once

#include <QString>

struct sqlite3;

// The text collation (SQLTEXT): the order of the server's Spanish,
// case-insensitive, accent-sensitive collation, blind to trailing blanks.
//
// Letters first by their base letter, a to z with ñ its own letter after n
// ('Ábaco' < 'abeto' < 'Ñandú' < 'Oso'); an accent only where the letters
// are otherwise the same ('a' < 'á' < 'b'); case never. Blanks, punctuation
// and symbols come before digits, digits before letters. Two texts are equal
// exactly when they are once their letters are folded to one case: 'a' and
// 'á' stay two.
namespace ado::sqlite_collation {

// Below zero, zero or above zero as UTF-8 text `a` sorts before, with or
// after `b`.
int compare(const char *a, int na, const char *b, int nb);

// Rebuilds every index that uses the collation: a file written under the
// earlier order (code points after folding) gets its indexes in this one.
bool reindexText(sqlite3 *db, QString &error);

} // namespace ado::sqlite_collation

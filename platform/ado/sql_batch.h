#pragma once

#include "platform/ado/sql_lexer.h"

#include <QString>

#include <functional>
#include <vector>

// Where one statement of a batch ends and the next begins, as SQL Server
// reads a batch the system writes.
namespace ado::sqlbatch {

using Lexemes = std::vector<SqlLexeme>;

// Whether `p` spells the given word (upper-case letters) in any case. An
// ASCII character matches only its own letter; one beyond ASCII may fold to
// one (the Kelvin sign to K), so such a text is compared as Qt folds it.
bool spells(const QChar *p, QLatin1String word);

// Hands each statement of a batch to `statement`, as its lexemes with a
// significant one: ";", GO lines, and a line that starts a new statement end one.
void splitBatch(const QString &s, const std::function<void(const Lexemes &)> &statement);

// Anything that defines things (also as the body of an IF) changes what the
// later statements mean: whether no lexeme of a statement does.
bool definesNothing(const QString &s, const Lexemes &lexemes);

} // namespace ado::sqlbatch

#pragma once

#include "platform/ado/sql_ast.h"
#include "platform/ado/sql_lexer.h"

#include <QString>

#include <vector>

// Reads SQL Server's statements into trees (sql_ast.h), refusing what it
// cannot read: a malformed text is the server's error 102 ("Incorrect syntax
// near ..."), a nesting deeper than kDeepest its error 191, and a kind of
// statement it does not know is not supported. Each refusal is a
// DialectError; no text, however long or deep, is read beyond its stack.
namespace ado::sqlparse {

// How deep parentheses, subqueries, operators and blocks may nest.
inline constexpr int kDeepest = 200;

// One statement of a batch as splitBatch cuts it: its lexemes in `text`.
// Mostly one tree; an IF and the statements written after it on its line
// are several, as the server reads them.
std::vector<sqlast::Node> parse(const QString &text, const std::vector<SqlLexeme> &lexemes);

// A whole text read as one statement of a batch.
std::vector<sqlast::Node> parse(const QString &text);

} // namespace ado::sqlparse

#pragma once

#include "platform/ado/sql_binder.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// SQL Server's rules for the type of an expression, by the types of its
// parts: what the binder (sql_binder.cpp) applies node by node.
namespace ado::sqlbind::rules {

// A literal: 'x' varchar(1), N'x' nvarchar(1), 12 int, 3000000000
// decimal(10,0), 2.50 decimal(3,2), 1e3 float.
SqlType ofString(const QString &text, bool national);
SqlType ofNumber(QStringView written);

// A type as CAST and CONVERT write it: a text without length is 30 long.
SqlType ofCast(const QString &written);

// The result of + - * / % & | ^ on two operands, and the type each operand
// is converted to. Unknown when an operand is; a refusal when the server
// refuses the operator on these types (8117).
struct Arithmetic
{
    SqlType result, left, right;
    bool joins = false; // + of two texts
};
Arithmetic arithmetic(const QString &op, const SqlType &left, const SqlType &right);

// A function's result, from its arguments' types, and the type each
// argument is converted to (Unknown where the function takes it as it is).
struct Call
{
    SqlType result;
    std::vector<SqlType> as;
};
Call call(const QString &upperName, const std::vector<SqlType> &arguments);

// Whether the server has a built-in function of this name (upper case).
bool isServerFunction(const QString &upperName);

// Functions whose first argument is a date part (day, yy), not a column.
bool takesDatePart(const QString &upperName);

// The server's aggregates: SUM, COUNT, MAX and the others a grouped query
// computes once per group.
bool isAggregate(const QString &upperName);

// Whether the server converts a value of one type to another without CAST.
bool convertsImplicitly(const SqlType &from, const SqlType &to);

// The server's refusals of types, with their numbers.
[[noreturn]] void refuseOperand(const SqlType &type, const QString &op);  // 8117
[[noreturn]] void refuseImplicit(const SqlType &from, const SqlType &to); // 257

} // namespace ado::sqlbind::rules

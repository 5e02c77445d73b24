#pragma once

#include "platform/ado/sqlite_checks.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

struct sqlite3;

// A value written into a numeric column (int, bit, money, decimal, float),
// as the server converts it, whatever road it comes by: a literal, a bound
// value, an expression, a recordset's field. The engine's NUMERIC affinity
// alone would store a text as a text and keep 2.9 in an int column.
namespace ado::sqlite_numbers {

// Whether a column with this limit takes numbers only.
bool numeric(const sqlite_checks::Limit &limit);

// A value as the column keeps it: a whole number or a real.
struct Kept
{
    bool whole = true;
    std::int64_t integer = 0;
    double real = 0;
    // As written into a statement's text.
    QString sql() const;
};

// A text written into the column: `quoted` a text value (blanks around it
// allowed, 'TRUE'/'FALSE' for a bit), otherwise a number literal as
// written. The decimals beyond the column's are rounded on the written
// digits, half away from zero, as the server rounds a decimal.
std::optional<sqlite_checks::Refusal> ofText(QStringView text,
                                             bool quoted,
                                             const sqlite_checks::Limit &limit,
                                             Kept &out);
std::optional<sqlite_checks::Refusal> ofInteger(std::int64_t value, const sqlite_checks::Limit &limit, Kept &out);
std::optional<sqlite_checks::Refusal> ofReal(double value, const sqlite_checks::Limit &limit, Kept &out);

// The engine's function that converts an expression's value for the column:
// sqlsrv_int, sqlsrv_bit, sqlsrv_money or sqlsrv_real, taking (value, min,
// max, decimals).
QString functionOf(const sqlite_checks::Limit &limit);

// The refusals of this file, whose words the engine handed back from a
// function; none for any other message.
std::optional<sqlite_checks::Refusal> refusalOf(const QString &message);

// `v` rounded to `scale` decimals, half away from zero, as the decimal the
// shortest text of `v` writes (1.005 is 1.01, as the server's literal).
double rounded(double v, int scale);

// Whether `value`, an amount with decimals rounded to `scale` of them, is
// kept exactly by a double: the doubles around it lie closer than one of its
// last decimal, `ulps` times over for a value computed in doubles.
bool keptExactly(double value, int scale, int ulps = 1);
// An amount in units of its last decimal, made the double `value`: whether
// that double reads back as the same units.
bool keptExactly(std::int64_t units, int scale, double &value);
// An amount with decimals past that: refused rather than kept or given as
// a different amount.
sqlite_checks::Refusal inexactAmount();

// Division and modulo by zero (8134).
sqlite_checks::Refusal divideByZero();

// sqlsrv_int/bit/money/real; sqlsrv_divisor(value, real), which views written
// before may call: the divisor of / or %, refused when zero; and
// sqlsrv_sum0 to sqlsrv_sum8 (value): SUM of a money or decimal column of so
// many decimals, exact or refused.
void registerFunctions(sqlite3 *db);

} // namespace ado::sqlite_numbers

#include "platform/ado/sqlite_arithmetic.h"

#include "platform/ado/ado.h"
#include "platform/ado/sqlite_checks.h"
#include "platform/ado/sqlite_numbers.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace ado::sqlite_arithmetic {
namespace {

using sqlite_checks::Refusal;
using sqlite_checks::refuse;

constexpr std::int64_t kUnit = 10000; // money's units: its fourth decimal

// The result's type, read once a statement from the function's last argument.
struct Result
{
    enum class Kind { Whole, Bit, Money, Decimal, Float, Real };
    Kind kind = Kind::Whole;
    QString name;                   // as the server's messages name it
    std::int64_t low = 0, high = 0; // Whole: its range; Money: in units
    int precision = 0, scale = 0;   // Decimal
};

bool readResult(const QString &written, Result &r)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^(?:decimal|numeric)\((\d+),(\d+)\)$)"));
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const QString t = written.toLower();
    using K = Result::Kind;
    if (t == "bit")
        r = {K::Bit, t, kMin, kMax};
    else if (t == "int")
        r = {K::Whole, t, -2147483648LL, 2147483647LL};
    else if (t == "smallint")
        r = {K::Whole, t, -32768, 32767};
    else if (t == "tinyint")
        r = {K::Whole, t, 0, 255};
    else if (t == "bigint")
        r = {K::Whole, t, kMin, kMax};
    else if (t == "money")
        r = {K::Money, t, kMin, kMax};
    else if (t == "float")
        r = {K::Float, t};
    else if (t == "real")
        r = {K::Real, t};
    else if (t == "smallmoney")
        r = {K::Money, t, -2147483648LL, 2147483647LL};
    else if (const QRegularExpressionMatch m = decimal.match(t); m.hasMatch())
        r = {K::Decimal, QStringLiteral("numeric"), 0, 0, m.captured(1).toInt(), m.captured(2).toInt()};
    else
        return false;
    return true;
}

Refusal overflow(const Result &r)
{
    return sqlite_checks::expressionOverflow(r.name);
}

// An operand, a number, as a whole one; false past bigint's range.
bool wholeOf(sqlite3_value *v, std::int64_t &out)
{
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
        out = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT: {
        const double d = std::trunc(sqlite3_value_double(v));
        if (!(std::abs(d) < 9.2e18))
            return false;
        out = std::int64_t(d);
        return true;
    }
    default:
        return false;
    }
}

// An operand in money's units; false past money's range.
bool unitsOf(sqlite3_value *v, std::int64_t &out)
{
    if (sqlite3_value_numeric_type(v) == SQLITE_INTEGER)
        return !__builtin_mul_overflow(sqlite3_value_int64(v), kUnit, &out);
    const double scaled = std::round(sqlite3_value_double(v) * double(kUnit));
    if (!(std::abs(scaled) < 9.2e18))
        return false;
    out = std::int64_t(scaled);
    return true;
}

// Whole numbers: exact, in the result's range.
void whole(sqlite3_context *ctx, sqlite3_value *l, sqlite3_value *r, char op, const Result &type)
{
    std::int64_t a = 0, b = 0, c = 0;
    if (!wholeOf(l, a) || !wholeOf(r, b))
        return refuse(ctx, overflow(type));
    bool over = false;
    switch (op) {
    case '+':
        over = __builtin_add_overflow(a, b, &c);
        break;
    case '-':
        over = __builtin_sub_overflow(a, b, &c);
        break;
    case '*':
        over = __builtin_mul_overflow(a, b, &c);
        break;
    default:
        if (b == 0)
            return refuse(ctx, sqlite_numbers::divideByZero());
        over = a == std::numeric_limits<std::int64_t>::min() && b == -1;
        c = over ? 0 : op == '/' ? a / b : a % b;
    }
    if (over || c < type.low || c > type.high)
        return refuse(ctx, overflow(type));
    // A bit holds 1 for any other value than 0.
    sqlite3_result_int64(ctx, type.kind == Result::Kind::Bit && c != 0 ? 1 : c);
}

// An amount in units: a whole one as the engine's integer, as money columns keep it.
void amount(sqlite3_context *ctx, __int128 units, const Result &type)
{
    if (units < type.low || units > type.high)
        return refuse(ctx, overflow(type));
    const auto u = std::int64_t(units);
    if (u % kUnit == 0)
        return sqlite3_result_int64(ctx, u / kUnit);
    double value = 0;
    if (!sqlite_numbers::keptExactly(u, 4, value))
        return refuse(ctx, sqlite_numbers::inexactAmount());
    sqlite3_result_double(ctx, value);
}

// Money: in units, the product rounded half away from zero, the quotient cut.
void money(sqlite3_context *ctx, sqlite3_value *l, sqlite3_value *r, char op, const Result &type)
{
    std::int64_t a = 0, b = 0;
    if (!unitsOf(l, a) || !unitsOf(r, b))
        return refuse(ctx, overflow(type));
    const __int128 x = a, y = b;
    switch (op) {
    case '+':
        return amount(ctx, x + y, type);
    case '-':
        return amount(ctx, x - y, type);
    case '*': {
        const __int128 p = x * y;
        return amount(ctx, (p + (p < 0 ? -kUnit / 2 : kUnit / 2)) / kUnit, type);
    }
    default:
        if (b == 0)
            return refuse(ctx, sqlite_numbers::divideByZero());
        return amount(ctx, op == '/' ? x * kUnit / y : x % y, type);
    }
}

// The operation in the engine's doubles; false for a zero divisor.
bool inDoubles(sqlite3_value *l, sqlite3_value *r, char op, double &c)
{
    const double a = sqlite3_value_double(l), b = sqlite3_value_double(r);
    if ((op == '/' || op == '%') && b == 0)
        return false;
    c = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : op == '/' ? a / b : std::fmod(a, b);
    return true;
}

// Decimals: the engine's doubles rounded to the result's scale, within its
// precision; refused where the doubles' error could reach its last decimal.
void decimal(sqlite3_context *ctx, sqlite3_value *l, sqlite3_value *r, char op, const Result &type)
{
    double c = 0;
    if (!inDoubles(l, r, op, c))
        return refuse(ctx, sqlite_numbers::divideByZero());
    c = sqlite_numbers::rounded(c, type.scale);
    if (!std::isfinite(c) || std::abs(c) >= std::pow(10.0, type.precision - type.scale))
        return refuse(ctx, overflow(type));
    if (c == std::trunc(c) && std::abs(c) < 9007199254740992.0)
        return sqlite3_result_int64(ctx, std::int64_t(c));
    // A few of the doubles' steps of error from the operands and the operation.
    if (!sqlite_numbers::keptExactly(c, type.scale, 4))
        return refuse(ctx, sqlite_numbers::inexactAmount());
    sqlite3_result_double(ctx, c);
}

// Floats: the engine's doubles (a real's rounded to its single precision),
// past their range the server's 8115 rather than an infinity.
void floating(sqlite3_context *ctx, sqlite3_value *l, sqlite3_value *r, char op, const Result &type)
{
    double c = 0;
    if (!inDoubles(l, r, op, c))
        return refuse(ctx, sqlite_numbers::divideByZero());
    if (type.kind == Result::Kind::Real)
        c = double(float(c));
    if (!std::isfinite(c))
        return refuse(ctx, overflow(type));
    sqlite3_result_double(ctx, c);
}

void fnArith(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Result read;
    const auto *type = static_cast<const Result *>(sqlite3_get_auxdata(ctx, 3));
    if (!type) {
        const QString written = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[3])),
                                                  sqlite3_value_bytes(argv[3]));
        if (!readResult(written, read)) {
            const QByteArray m
                = QStringLiteral("The embedded database does not support arithmetic of type %1.").arg(written).toUtf8();
            return sqlite3_result_error(ctx, m.constData(), int(m.size()));
        }
        sqlite3_set_auxdata(ctx, 3, new Result(read), [](void *p) { delete static_cast<Result *>(p); });
        type = &read;
    }
    for (int i = 0; i < 2; ++i) {
        const int kind = sqlite3_value_numeric_type(argv[i]);
        if (kind == SQLITE_NULL)
            return sqlite3_result_null(ctx);
        // The statement converts a text operand; one left a text is no number.
        if (kind == SQLITE_TEXT || kind == SQLITE_BLOB)
            return refuse(ctx,
                          sqlite_checks::notANumber(
                              QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])),
                                                sqlite3_value_bytes(argv[i]))));
    }
    const char *op = reinterpret_cast<const char *>(sqlite3_value_text(argv[2]));
    const char o = op ? op[0] : '\0';
    if (o != '+' && o != '-' && o != '*' && o != '/' && o != '%')
        return sqlite3_result_error(ctx, "sqlsrv_arith: no such operator", -1);
    switch (type->kind) {
    case Result::Kind::Whole:
    case Result::Kind::Bit:
        return whole(ctx, argv[0], argv[1], o, *type);
    case Result::Kind::Money:
        return money(ctx, argv[0], argv[1], o, *type);
    case Result::Kind::Decimal:
        return decimal(ctx, argv[0], argv[1], o, *type);
    case Result::Kind::Float:
    case Result::Kind::Real:
        return floating(ctx, argv[0], argv[1], o, *type);
    }
}

} // namespace

void registerArithmetic(sqlite3 *db)
{
    sqlite3_create_function(db, "sqlsrv_arith", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnArith, nullptr, nullptr);
}

} // namespace ado::sqlite_arithmetic

#include "platform/ado/sqlite_typed.h"

#include "platform/ado/ado.h"
#include "platform/ado/sqlite_numbers.h"
#include "platform/ado/sqlite_values.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ado::sqlite_typed {
namespace {

const QString kMoreThanOne = QStringLiteral(
    "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, <, <= , >, >= or "
    "when the subquery is used as an expression.");

// A type CAST converts to.
struct Target
{
    enum class Kind { Integer, Bit, Decimal, Money, Float, Real, Text };
    Kind kind = Kind::Text;
    QString name;    // as the server's messages name it
    double low = 0;  // Integer, Money: the range
    double high = 0; //
    int precision = 0, scale = 0;
    int length = 30; // Text: characters; -1 for MAX
    bool pads = false, unicode = false;
};

std::optional<Target> targetOf(const QString &written)
{
    static const QRegularExpression form(QStringLiteral(R"(^([A-Z]+)(?:\((\d+|MAX)(?:,(\d+))?\))?$)"));
    const QRegularExpressionMatch m = form.match(written);
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1);
    const bool sized = !m.captured(2).isEmpty();
    const int first = m.captured(2).toInt();
    Target t;
    t.name = name.toLower();
    using K = Target::Kind;
    if (name == "INT" || name == "INTEGER") {
        t = {K::Integer, QStringLiteral("int"), -2147483648.0, 2147483647.0};
    } else if (name == "SMALLINT") {
        t = {K::Integer, t.name, -32768, 32767};
    } else if (name == "TINYINT") {
        t = {K::Integer, t.name, 0, 255};
    } else if (name == "BIGINT") {
        t = {K::Integer, t.name, -9223372036854775808.0, 9223372036854775808.0};
    } else if (name == "BIT") {
        t.kind = K::Bit;
    } else if (name == "MONEY") {
        t = {K::Money, t.name, -922337203685477.5808, 922337203685477.5807, 19, 4};
    } else if (name == "SMALLMONEY") {
        t = {K::Money, t.name, -214748.3648, 214748.3647, 10, 4};
    } else if (name == "DECIMAL" || name == "NUMERIC") {
        t.kind = K::Decimal;
        t.name = QStringLiteral("numeric");
        t.precision = sized ? first : 18;
        t.scale = m.captured(3).toInt();
        if (m.captured(2) == "MAX" || t.precision < 1 || t.precision > 38 || t.scale > t.precision)
            return std::nullopt;
    } else if (name == "FLOAT" || name == "REAL") {
        if (!m.captured(3).isEmpty() || m.captured(2) == "MAX")
            return std::nullopt;
        t.kind = name == "REAL" || (sized && first <= 24) ? K::Real : K::Float;
    } else if (name == "VARCHAR" || name == "CHAR" || name == "NVARCHAR" || name == "NCHAR") {
        t.kind = K::Text;
        t.pads = !name.endsWith(QLatin1String("VARCHAR"));
        t.unicode = name.startsWith('N');
        t.length = m.captured(2) == "MAX" ? -1 : sized ? first : t.pads ? 1 : 30;
        if (!m.captured(3).isEmpty() || t.length == 0 || (t.pads && t.length < 0))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return t;
}

QString argText(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void fail(sqlite3_context *ctx, const QString &message)
{
    const QByteArray m = message.toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// A text the server reads as a number: blanks around, a sign, digits and a
// point; with `exponent` also an exponent.
std::optional<double> numberIn(const QString &text, bool exponent)
{
    static const QRegularExpression plain(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)"));
    static const QRegularExpression real(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!(exponent ? real : plain).match(text).hasMatch())
        return std::nullopt;
    return text.trimmed().toDouble();
}

QString overflow(const QString &from, const Target &t)
{
    return QStringLiteral("Arithmetic overflow error converting %1 to data type %2.").arg(from, t.name);
}

QString notConverted(const QString &text, const Target &t)
{
    return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(text, t.name);
}

void castToInteger(sqlite3_context *ctx, sqlite3_value *v, const Target &t)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_value_int64(v);
        if (t.name != "bigint" && (double(n) < t.low || double(n) > t.high))
            return fail(ctx, overflow(QStringLiteral("expression"), t));
        return sqlite3_result_int64(ctx, n);
    }
    if (type == SQLITE_FLOAT) {
        const double d = std::trunc(sqlite3_value_double(v));
        if (!(d >= t.low && (t.name == "bigint" ? d < t.high : d <= t.high)))
            return fail(ctx, overflow(QStringLiteral("expression"), t));
        return sqlite3_result_int64(ctx, sqlite3_int64(d));
    }
    // A text: a whole number only, blanks around it; '' is 0.
    const QString text = argText(v);
    static const QRegularExpression whole(QStringLiteral(R"(^\s*[+-]?\d*\s*$)"));
    if (!whole.match(text).hasMatch())
        return fail(ctx, notConverted(text, t));
    const QString digits = text.trimmed();
    bool ok = digits.isEmpty() || digits == "+" || digits == "-";
    const qlonglong n = ok ? 0 : digits.toLongLong(&ok);
    if (!ok || double(n) < t.low || double(n) > t.high) {
        if (t.name == "int")
            return fail(ctx,
                        QStringLiteral("The conversion of the varchar value '%1' overflowed an int column.").arg(text));
        return fail(ctx,
                    QStringLiteral("The embedded database does not support converting '%1' to %2.").arg(text, t.name));
    }
    sqlite3_result_int64(ctx, n);
}

void castToBit(sqlite3_context *ctx, sqlite3_value *v, const Target &t)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return sqlite3_result_int(ctx, sqlite3_value_double(v) != 0);
    const QString text = argText(v);
    const QString word = text.trimmed().toUpper();
    if (word == "TRUE" || word == "FALSE")
        return sqlite3_result_int(ctx, word == "TRUE");
    if (const std::optional<double> n = numberIn(text, false))
        return sqlite3_result_int(ctx, *n != 0);
    fail(ctx, notConverted(text, t));
}

// DECIMAL, NUMERIC, MONEY: rounded to the scale, within the precision or range.
void castToDecimal(sqlite3_context *ctx, sqlite3_value *v, const Target &t)
{
    const int type = sqlite3_value_type(v);
    double d = 0;
    QString from = QStringLiteral("expression");
    if (type == SQLITE_TEXT) {
        const std::optional<double> n = numberIn(argText(v), false);
        if (!n) {
            if (t.kind == Target::Kind::Money)
                return fail(ctx,
                            QStringLiteral("The embedded database does not support converting '%1' to money.")
                                .arg(argText(v)));
            return fail(ctx, QStringLiteral("Error converting data type varchar to numeric."));
        }
        d = *n;
        from = QStringLiteral("varchar");
    } else {
        d = sqlite3_value_double(v);
        if (t.kind == Target::Kind::Decimal)
            from = type == SQLITE_INTEGER ? QStringLiteral("int") : QStringLiteral("numeric");
    }
    const double r = type == SQLITE_INTEGER && t.scale == 0 ? d : sqlite_numbers::rounded(d, t.scale);
    const bool fits = t.kind == Target::Kind::Money ? r >= t.low && r <= t.high
                                                    : std::abs(r) < std::pow(10.0, t.precision - t.scale);
    if (!fits)
        return fail(ctx, overflow(from, t));
    if (type == SQLITE_INTEGER && std::abs(d) < 9.0e15)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
    if (t.scale == 0 && std::abs(r) < 9.0e15)
        return sqlite3_result_int64(ctx, sqlite3_int64(r));
    sqlite3_result_double(ctx, r);
}

void castToFloat(sqlite3_context *ctx, sqlite3_value *v, const Target &t)
{
    double d = 0;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const std::optional<double> n = numberIn(argText(v), true);
        if (!n)
            return fail(ctx, QStringLiteral("Error converting data type varchar to %1.").arg(t.name));
        d = *n;
    } else {
        d = sqlite3_value_double(v);
    }
    sqlite3_result_double(ctx, t.kind == Target::Kind::Real ? double(float(d)) : d);
}

// A text cut to its length (a char padded to it); a number written as the
// server writes its type, when that type is known.
void castToText(sqlite3_context *ctx, sqlite3_value *v, const Target &t, const QString &source)
{
    QString text;
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_TEXT) {
        text = argText(v);
    } else {
        const ColumnKind kind = sqlite_values::describeType(source);
        if (kind == ColumnKind::Integer || kind == ColumnKind::Boolean) {
            text = QString::number(sqlite3_value_int64(v));
        } else if (kind == ColumnKind::Money) {
            const std::optional<Target> decimals = targetOf(source);
            const int scale = !decimals ? 0 : decimals->kind == Target::Kind::Money ? 2 : decimals->scale;
            text = QString::number(sqlite_numbers::rounded(sqlite3_value_double(v), scale), 'f', scale);
        } else {
            return fail(ctx,
                        QStringLiteral("The embedded database does not support CAST of a number whose type it "
                                       "cannot tell to %1.")
                            .arg(t.name));
        }
        if (t.length >= 0 && text.size() > t.length) {
            if (t.unicode)
                return fail(ctx, overflow(QStringLiteral("expression"), t));
            text = QStringLiteral("*");
        }
    }
    if (t.length >= 0 && text.size() > t.length)
        text.truncate(t.length);
    if (t.pads && text.size() < t.length)
        text = text.leftJustified(t.length, ' ');
    resultText(ctx, text);
}

void fnCast(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The type is read once a statement: the engine keeps it beside the call.
    std::optional<Target> read;
    const Target *t = static_cast<const Target *>(sqlite3_get_auxdata(ctx, 1));
    if (!t) {
        read = targetOf(argText(argv[1]));
        if (!read)
            return fail(ctx, QStringLiteral("The embedded database does not support CAST to %1.").arg(argText(argv[1])));
        t = &*read;
        sqlite3_set_auxdata(ctx, 1, new Target(*read), [](void *p) { delete static_cast<Target *>(p); });
    }
    sqlite3_value *v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(v) == SQLITE_BLOB)
        return fail(ctx, QStringLiteral("The embedded database does not support CAST of binary data."));
    switch (t->kind) {
    case Target::Kind::Integer:
        return castToInteger(ctx, v, *t);
    case Target::Kind::Bit:
        return castToBit(ctx, v, *t);
    case Target::Kind::Decimal:
    case Target::Kind::Money:
        return castToDecimal(ctx, v, *t);
    case Target::Kind::Float:
    case Target::Kind::Real:
        return castToFloat(ctx, v, *t);
    case Target::Kind::Text:
        return castToText(ctx, v, *t, argText(argv[2]));
    }
}

// AVG: whole numbers and amounts summed exactly, in units of their last decimal.
struct Average
{
    __int128 sum = 0;
    sqlite3_int64 count = 0;
    int scale = 0;
};

// SQLite aligns an aggregate's state to 8 bytes and a __int128 wants 16, so
// the state is read and written by copy. False before the first value (with
// `bytes` 0) or when the engine has no memory for it.
bool loadAverage(sqlite3_context *ctx, int bytes, Average &a)
{
    const void *state = sqlite3_aggregate_context(ctx, bytes);
    if (state)
        std::memcpy(&a, state, sizeof a);
    return state != nullptr;
}

template<int Scale>
void avgStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    Average a;
    if (!loadAverage(ctx, sizeof(Average), a))
        return;
    const int scale = Scale >= 0 ? Scale : std::clamp(sqlite3_value_int(argv[1]), 0, 18);
    a.scale = scale;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && scale == 0)
        a.sum += sqlite3_value_int64(argv[0]);
    else
        a.sum += __int128(sqlite_numbers::rounded(sqlite3_value_double(argv[0]), scale) * std::pow(10.0, scale)
                          + (sqlite3_value_double(argv[0]) < 0 ? -0.5 : 0.5));
    ++a.count;
    std::memcpy(sqlite3_aggregate_context(ctx, sizeof(Average)), &a, sizeof a);
}

// Whole numbers: the quotient cut; money: rounded to four decimals;
// decimals: cut to at least six.
template<int Scale>
void avgFinal(sqlite3_context *ctx)
{
    Average a;
    if (!loadAverage(ctx, 0, a) || a.count == 0)
        return sqlite3_result_null(ctx);
    if (Scale == 0)
        return sqlite3_result_int64(ctx, sqlite3_int64(a.sum / a.count));
    if (Scale == 4) {
        const __int128 twice = a.sum * 2 / a.count;
        const __int128 q = (twice + (twice < 0 ? -1 : 1)) / 2;
        if (q % 10000 == 0)
            return sqlite3_result_int64(ctx, sqlite3_int64(q / 10000));
        double value = 0;
        if (!sqlite_numbers::keptExactly(std::int64_t(q), 4, value))
            return sqlite_checks::refuse(ctx, sqlite_numbers::inexactAmount());
        return sqlite3_result_double(ctx, value);
    }
    sqlite3_result_double(ctx, double(a.sum) / double(a.count));
}

void avgDecimalFinal(sqlite3_context *ctx)
{
    Average a;
    if (!loadAverage(ctx, 0, a) || a.count == 0)
        return sqlite3_result_null(ctx);
    const int scale = std::max(6, a.scale);
    __int128 sum = a.sum;
    for (int k = a.scale; k < scale; ++k)
        sum *= 10;
    sqlite3_result_double(ctx, double(sum / a.count) / std::pow(10.0, scale));
}

void fnSingle(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_int64(argv[1]) > 1)
        return fail(ctx, kMoreThanOne);
    sqlite3_result_value(ctx, argv[0]);
}

} // namespace

QString castTarget(const QString &written)
{
    QString t = written.toUpper();
    t.remove(' ');
    if (t == "DATETIME")
        return t;
    return targetOf(t) ? t : QString();
}

std::optional<sqlite_checks::Refusal> refusalOf(const QString &message)
{
    if (auto r = sqlite_checks::refusalOf(message))
        return r;
    static const QRegularExpression overflowed(
        QStringLiteral(R"(^Arithmetic overflow error converting \w+ to data type \w+\.$)"));
    static const QRegularExpression
        notConverted(QStringLiteral(R"(^Conversion failed when converting the varchar value '.*' to data type \w+\.$)"),
                     QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression noNumber(QStringLiteral(R"(^Error converting data type varchar to \w+\.$)"));
    static const QRegularExpression
        intColumn(QStringLiteral(R"(^The conversion of the varchar value '.*' overflowed an int column\.$)"),
                  QRegularExpression::DotMatchesEverythingOption);
    if (overflowed.match(message).hasMatch())
        return sqlite_checks::Refusal{message, DB_E_DATAOVERFLOW, QStringLiteral("22003"), 8115};
    if (notConverted.match(message).hasMatch())
        return sqlite_checks::Refusal{message, DB_E_CANTCONVERTVALUE, QStringLiteral("22018"), 245};
    if (noNumber.match(message).hasMatch())
        return sqlite_checks::Refusal{message, DB_E_CANTCONVERTVALUE, QStringLiteral("22018"), 8114};
    if (intColumn.match(message).hasMatch())
        return sqlite_checks::Refusal{message, DB_E_DATAOVERFLOW, QStringLiteral("22003"), 248};
    if (message == kMoreThanOne)
        return sqlite_checks::Refusal{message, E_FAIL_, QStringLiteral("21000"), 512};
    return std::nullopt;
}

void registerTypedFunctions(sqlite3 *db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "sqlsrv_cast", 3, det, nullptr, fnCast, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_avg_int", 1, det, nullptr, nullptr, avgStep<0>, avgFinal<0>);
    sqlite3_create_function(db, "sqlsrv_avg_money", 1, det, nullptr, nullptr, avgStep<4>, avgFinal<4>);
    sqlite3_create_function(db, "sqlsrv_avg_decimal", 2, det, nullptr, nullptr, avgStep<-1>, avgDecimalFinal);
    sqlite3_create_function(db, "sqlsrv_single", 2, det, nullptr, fnSingle, nullptr, nullptr);
}

} // namespace ado::sqlite_typed

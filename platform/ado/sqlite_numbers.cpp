#include "platform/ado/sqlite_numbers.h"

#include "platform/ado/ado.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ado::sqlite_numbers {

// A double holds every value of 15 significant digits and gives it back
// (the shell prints 15 too): an amount with decimals is kept exactly below
// 10^(15 - decimals); a whole one is an integer of the engine's.
constexpr int kExactDigits = 15;

double exactBound(int scale)
{
    static constexpr double kPowers[]
        = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return kPowers[std::clamp(kExactDigits - scale, 1, kExactDigits)];
}

double rounded(double v, int scale)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + 40, v, std::chars_format::scientific);
    if (ec != std::errc())
        return v;
    char *e = std::find(buf, end, 'e');
    if (e == end)
        return v;
    // The exponent as written, up to the end of what to_chars wrote: the
    // buffer holds no terminator.
    const char *digits = e + 1 < end && e[1] == '+' ? e + 2 : e + 1;
    int exponent = 0;
    if (std::from_chars(digits, end, exponent).ec != std::errc())
        return v;
    exponent += scale;
    const auto [end2, ec2] = std::to_chars(e + 1, buf + sizeof buf - 1, exponent);
    if (ec2 != std::errc())
        return v;
    *end2 = '\0';
    return std::round(std::strtod(buf, nullptr)) / std::pow(10.0, scale);
}

namespace {

using sqlite_checks::Limit;
using sqlite_checks::Refusal;
using sqlite_checks::refuse;

bool isMoney(const Limit &l)
{
    return l.kind == Limit::Kind::Money && l.scale == 4
           && (l.maximum == 922337203685477.5807 || l.maximum == 214748.3647);
}

QString integerName(const Limit &l)
{
    if (l.minimum == 0 && l.maximum == 255)
        return QStringLiteral("tinyint");
    if (l.minimum == -32768)
        return QStringLiteral("smallint");
    return QStringLiteral("int");
}

// A text that is no value of the column's type, in the server's words.
Refusal notConvertible(QStringView text, const Limit &l)
{
    switch (l.kind) {
    case Limit::Kind::Integer:
    case Limit::Kind::Bit:
        return {QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                    .arg(text.toString(), l.kind == Limit::Kind::Bit ? QStringLiteral("bit") : integerName(l)),
                DB_E_CANTCONVERTVALUE,
                QStringLiteral("22018"),
                245};
    case Limit::Kind::Money:
        if (isMoney(l))
            return {QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax."),
                    DB_E_CANTCONVERTVALUE,
                    QStringLiteral("22018"),
                    235};
        return {QStringLiteral("Error converting data type varchar to numeric."),
                DB_E_CANTCONVERTVALUE,
                QStringLiteral("42000"),
                8114};
    default:
        return {QStringLiteral("Error converting data type varchar to float."),
                DB_E_CANTCONVERTVALUE,
                QStringLiteral("42000"),
                8114};
    }
}

Refusal sumOverflow()
{
    return sqlite_checks::expressionOverflow(QStringLiteral("money"));
}

// A decimal number as written: sign, whole digits, decimals.
struct Digits
{
    bool negative = false;
    QStringView whole, fraction;
};

// Digits with an optional sign and point, nothing else; false for any other text.
bool readDigits(QStringView t, Digits &d)
{
    qsizetype k = 0;
    if (k < t.size() && (t[k] == '+' || t[k] == '-'))
        d.negative = t[k++] == '-';
    const qsizetype wholeFrom = k;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9')
        ++k;
    d.whole = t.mid(wholeFrom, k - wholeFrom);
    if (k < t.size() && t[k] == '.') {
        const qsizetype from = ++k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9')
            ++k;
        d.fraction = t.mid(from, k - from);
    }
    return k == t.size() && !(d.whole.isEmpty() && d.fraction.isEmpty());
}

bool allZeros(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == '0'; });
}

std::int64_t wholeOf(QStringView digits, bool negative)
{
    std::int64_t v = 0;
    for (QChar c : digits)
        v = v * 10 + (c.unicode() - '0');
    return negative ? -v : v;
}

std::optional<Refusal> fromDigits(Digits d, const Limit &l, Kept &out)
{
    while (d.whole.size() > 1 && d.whole.front() == '0')
        d.whole = d.whole.mid(1);
    if (l.kind == Limit::Kind::Bit) {
        out = {true, allZeros(d.whole) && allZeros(d.fraction) ? 0 : 1, 0};
        return std::nullopt;
    }
    if (l.kind == Limit::Kind::Integer) {
        // The decimals go, as the server cuts a number to an integer.
        if (d.whole.size() > 18)
            return sqlite_checks::overflow(l);
        const std::int64_t v = wholeOf(d.whole, d.negative);
        if (double(v) < l.minimum || double(v) > l.maximum)
            return sqlite_checks::overflow(l);
        out = {true, v, 0};
        return std::nullopt;
    }
    // Rounded on the digits, half away from zero.
    const int scale = l.scale;
    QString rounded;
    if (d.fraction.size() > scale) {
        const bool up = d.fraction[scale] >= '5';
        d.fraction = d.fraction.left(scale);
        if (up) {
            rounded = d.whole.toString() + d.fraction.toString();
            qsizetype k = rounded.size() - 1;
            for (; k >= 0 && rounded[k] == '9'; --k)
                rounded[k] = '0';
            if (k < 0)
                rounded.prepend('1');
            else
                rounded[k] = QChar(rounded[k].unicode() + 1);
            d.whole = QStringView(rounded).left(rounded.size() - scale);
            d.fraction = QStringView(rounded).right(scale);
        }
    }
    const bool whole = allZeros(d.fraction);
    char ascii[64];
    const qsizetype length = 1 + d.whole.size() + 1 + d.fraction.size();
    if (length >= qsizetype(sizeof ascii))
        return sqlite_checks::overflow(l);
    qsizetype n = 0;
    if (d.negative)
        ascii[n++] = '-';
    for (QChar c : d.whole)
        ascii[n++] = char(c.unicode());
    if (n == 0 || (d.negative && n == 1))
        ascii[n++] = '0';
    ascii[n++] = '.';
    for (QChar c : d.fraction)
        ascii[n++] = char(c.unicode());
    ascii[n++] = '0';
    double value = 0;
    std::from_chars(ascii, ascii + n, value);
    if (!sqlite_checks::fits(value, l))
        return sqlite_checks::overflow(l);
    if (whole && d.whole.size() <= 18) {
        out = {true, wholeOf(d.whole, d.negative), 0};
        return std::nullopt;
    }
    // The amount in units of its last decimal, where they fit: the double
    // must read back as them.
    if (d.whole.size() + std::max<qsizetype>(l.scale, d.fraction.size()) <= 18) {
        const QString units = d.whole.toString() + d.fraction.toString()
                              + QString(std::max<qsizetype>(l.scale - d.fraction.size(), 0), QLatin1Char('0'));
        double back = 0;
        if (!keptExactly(wholeOf(units, d.negative), int(std::max<qsizetype>(l.scale, d.fraction.size())), back))
            return inexactAmount();
    } else if (!keptExactly(value, l.scale)) {
        return inexactAmount();
    }
    out = {false, 0, value};
    return std::nullopt;
}

} // namespace

bool numeric(const Limit &limit)
{
    return limit.kind == Limit::Kind::Integer || limit.kind == Limit::Kind::Money || limit.kind == Limit::Kind::Bit
           || limit.kind == Limit::Kind::Real;
}

QString Kept::sql() const
{
    return whole ? QString::number(integer) : QString::number(real, 'g', 17);
}

std::optional<Refusal> ofText(QStringView text, bool quoted, const Limit &limit, Kept &out)
{
    const QStringView t = quoted ? text.trimmed() : text;
    if (quoted && t.isEmpty() && (limit.kind != Limit::Kind::Money || isMoney(limit))) {
        // '' is 0 but in a decimal column, as the server reads it.
        out = {};
        return std::nullopt;
    }
    if (quoted && limit.kind == Limit::Kind::Bit) {
        if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
            out = {true, 1, 0};
            return std::nullopt;
        }
        if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            out = {true, 0, 0};
            return std::nullopt;
        }
    }
    Digits d;
    if (readDigits(t, d)) {
        // A quoted text with a point is no int (the server's 245), though a number literal with one is.
        if (quoted && !d.fraction.isEmpty() && (limit.kind == Limit::Kind::Integer || limit.kind == Limit::Kind::Bit))
            return notConvertible(text, limit);
        if (quoted && t.contains('.') && d.fraction.isEmpty() && limit.kind == Limit::Kind::Integer)
            return notConvertible(text, limit);
        if (limit.kind == Limit::Kind::Real) {
            bool ok = false;
            const double v = t.toDouble(&ok);
            if (!ok)
                return notConvertible(text, limit);
            if (d.fraction.isEmpty() && d.whole.size() <= 18 && !t.contains('.')) {
                out = {true, t.toLongLong(), 0};
                return std::nullopt;
            }
            out = {false, 0, v};
            return std::nullopt;
        }
        return fromDigits(d, limit, out);
    }
    // An exponent: a float literal, or a text a float column reads.
    if (!quoted || limit.kind == Limit::Kind::Real) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok)
            return ofReal(v, limit, out);
    }
    return notConvertible(text, limit);
}

std::optional<Refusal> ofInteger(std::int64_t value, const Limit &limit, Kept &out)
{
    if (limit.kind == Limit::Kind::Bit) {
        out = {true, value != 0 ? 1 : 0, 0};
        return std::nullopt;
    }
    if ((limit.kind == Limit::Kind::Integer || limit.kind == Limit::Kind::Money)
        && !sqlite_checks::fits(double(value), limit))
        return sqlite_checks::overflow(limit);
    out = {true, value, 0};
    return std::nullopt;
}

std::optional<Refusal> ofReal(double value, const Limit &limit, Kept &out)
{
    switch (limit.kind) {
    case Limit::Kind::Bit:
        out = {true, value != 0 ? 1 : 0, 0};
        return std::nullopt;
    case Limit::Kind::Integer:
        if (!sqlite_checks::fits(value, limit))
            return sqlite_checks::overflow(limit);
        out = {true, std::int64_t(std::trunc(value)), 0};
        return std::nullopt;
    case Limit::Kind::Money: {
        // Its whole part first: the double of the largest amount with
        // decimals lies past the column's top.
        if (!sqlite_checks::fits(std::trunc(value), limit))
            return sqlite_checks::overflow(limit);
        // Rounded on its 15 digits, the decimal the double stands for
        // (-1.005 is -1.01, as the server rounds the literal), where they
        // hold it; only a value about half a unit of the last decimal
        // rounds otherwise than the double does.
        static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
        const double units = std::abs(value)
                             * (limit.scale >= 0 && limit.scale <= 8 ? kScales[limit.scale]
                                                                     : std::pow(10.0, limit.scale));
        if (std::abs(units - std::trunc(units) - 0.5) < 1e-3 && std::abs(value) < exactBound(0)) {
            char digits[32];
            const int length = std::snprintf(digits, sizeof digits, "%.15g", value);
            Digits d;
            const QString text = QString::fromLatin1(digits, length);
            if (readDigits(text, d))
                return fromDigits(d, limit, out);
        }
        const double k = sqlite_checks::kept(value, limit);
        if (k == std::trunc(k) && std::abs(k) < 9.2e18) {
            out = {true, std::int64_t(k), 0};
            return std::nullopt;
        }
        if (!keptExactly(k, limit.scale))
            return inexactAmount();
        out = {false, 0, k};
        return std::nullopt;
    }
    default:
        out = {false, 0, value};
        return std::nullopt;
    }
}

QString functionOf(const Limit &limit)
{
    switch (limit.kind) {
    case Limit::Kind::Integer:
        return QStringLiteral("sqlsrv_int");
    case Limit::Kind::Bit:
        return QStringLiteral("sqlsrv_bit");
    case Limit::Kind::Money:
        return QStringLiteral("sqlsrv_money");
    default:
        return QStringLiteral("sqlsrv_real");
    }
}

bool keptExactly(double value, int scale, int ulps)
{
    // Read back, the double is rounded to the column's decimals: it gives
    // the amount again while the doubles around it lie closer than one of
    // its last decimal (money below 2^39, about 5.5 * 10^11)...
    static constexpr double kUnits[] = {1e0, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};
    const double unit = scale >= 0 && scale <= 8 ? kUnits[scale] : std::pow(10.0, -scale);
    const double a = std::abs(value);
    if (!std::isfinite(a))
        return false;
    if ((std::nextafter(a, HUGE_VAL) - a) * ulps < unit)
        return true;
    // ... or when fifteen significant digits write it, which a double gives back.
    char text[400];
    const int length = std::snprintf(text, sizeof text, "%.*f", std::clamp(scale, 0, 38), a);
    if (length <= 0 || length >= int(sizeof text))
        return false;
    const char *first = text, *last = text + length;
    while (first < last && (*first == '0' || *first == '.'))
        ++first;
    while (last > first && (last[-1] == '0' || last[-1] == '.'))
        --last;
    return std::count_if(first, last, [](char c) { return c != '.'; }) <= kExactDigits;
}

bool keptExactly(std::int64_t units, int scale, double &value)
{
    long double unit = 1;
    for (int k = 0; k < scale; ++k)
        unit *= 10;
    value = double((long double) units / unit);
    // As the amount is read back: the double times the unit, rounded.
    return std::nearbyint((long double) value * unit) == (long double) units;
}

Refusal inexactAmount()
{
    return {QStringLiteral("The embedded database cannot keep an amount this large with its decimals exactly."),
            DB_E_ERRORSINCOMMAND,
            QStringLiteral("42000"),
            1};
}

Refusal divideByZero()
{
    return {QStringLiteral("Divide by zero error encountered."), DB_E_DATAOVERFLOW, QStringLiteral("22012"), 8134};
}

std::optional<Refusal> refusalOf(const QString &message)
{
    if (message == inexactAmount().message)
        return inexactAmount();
    static const QString conversion = QStringLiteral("Conversion failed when converting the varchar value '");
    if (message.startsWith(conversion))
        for (const char *type : {"bit.", "smallint.", "tinyint."})
            if (message.endsWith(QLatin1String("' to data type ") + QLatin1String(type)))
                return Refusal{message, DB_E_CANTCONVERTVALUE, QStringLiteral("22018"), 245};
    const Limit money{Limit::Kind::Money, 0, -1, 922337203685477.5807, 4};
    for (const Refusal &r : {divideByZero(),
                             sumOverflow(),
                             notConvertible(u"", money),
                             notConvertible(u"", Limit{Limit::Kind::Money, 0, -1, 1, 2}),
                             notConvertible(u"", Limit{Limit::Kind::Real})})
        if (message == r.message)
            return r;
    return std::nullopt;
}

namespace {

void result(sqlite3_context *ctx, const std::optional<Refusal> &refused, const Kept &k)
{
    if (refused)
        refuse(ctx, *refused);
    else if (k.whole)
        sqlite3_result_int64(ctx, k.integer);
    else
        sqlite3_result_double(ctx, k.real);
}

// sqlsrv_int, sqlsrv_bit, sqlsrv_money, sqlsrv_real (value, min, max,
// decimals): the value as the column keeps it; the server's refusal when it
// does not fit or, a text, names no number.
template<Limit::Kind K>
void fnNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const Limit limit{K, 0, sqlite3_value_double(argv[1]), sqlite3_value_double(argv[2]), sqlite3_value_int(argv[3])};
    Kept k;
    std::optional<Refusal> refused;
    if (type == SQLITE_INTEGER)
        refused = ofInteger(sqlite3_value_int64(argv[0]), limit, k);
    else if (type == SQLITE_FLOAT)
        refused = ofReal(sqlite3_value_double(argv[0]), limit, k);
    else
        refused = ofText(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                           sqlite3_value_bytes(argv[0])),
                         true,
                         limit,
                         k);
    result(ctx, refused, k);
}

// sqlsrv_divisor(value, real): the divisor as it is, a real when the
// division is of amounts; the server's 8134 when it is zero. Statements now
// divide through sqlsrv_arith; a view a file holds from before may call it.
void fnDivisor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double v = sqlite3_value_double(argv[0]);
    if (v == 0 && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
        refuse(ctx, divideByZero());
        return;
    }
    if (sqlite3_value_int(argv[1]) != 0 && type == SQLITE_INTEGER)
        sqlite3_result_double(ctx, v);
    else
        sqlite3_result_value(ctx, argv[0]);
}

// sqlsrv_sum0 to sqlsrv_sum8 (value): SUM of a money or decimal column, in units of
// its last decimal: exact, or the server's overflow, or refused beyond what
// the engine keeps exactly; never a rounded total.
struct ScaledSum
{
    sqlite3_int64 total = 0;
    bool any = false, overflow = false;
};

constexpr sqlite3_int64 kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

void scaledStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    auto *s = static_cast<ScaledSum *>(sqlite3_aggregate_context(ctx, sizeof(ScaledSum)));
    if (!s)
        return;
    s->any = true;
    const int scale = int(reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx)));
    sqlite3_int64 units = 0;
    if (type == SQLITE_INTEGER) {
        if (__builtin_mul_overflow(sqlite3_value_int64(argv[0]), kPowers[scale], &units))
            s->overflow = true;
    } else {
        const double scaled = std::round(sqlite3_value_double(argv[0]) * double(kPowers[scale]));
        if (!(std::abs(scaled) < 9.2e18))
            s->overflow = true;
        units = sqlite3_int64(scaled);
    }
    if (!s->overflow && __builtin_add_overflow(s->total, units, &s->total))
        s->overflow = true;
}

void scaledFinal(sqlite3_context *ctx)
{
    const auto *s = static_cast<ScaledSum *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s->overflow) {
        refuse(ctx, sumOverflow());
        return;
    }
    const int scale = int(reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx)));
    if (s->total % kPowers[scale] == 0) {
        sqlite3_result_int64(ctx, s->total / kPowers[scale]);
        return;
    }
    double value = 0;
    if (!keptExactly(s->total, scale, value)) {
        refuse(ctx, inexactAmount());
        return;
    }
    sqlite3_result_double(ctx, value);
}

} // namespace

void registerFunctions(sqlite3 *db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "sqlsrv_int", 4, det, nullptr, fnNumber<Limit::Kind::Integer>, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_bit", 4, det, nullptr, fnNumber<Limit::Kind::Bit>, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_money", 4, det, nullptr, fnNumber<Limit::Kind::Money>, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_real", 4, det, nullptr, fnNumber<Limit::Kind::Real>, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_divisor", 2, det, nullptr, fnDivisor, nullptr, nullptr);
    // One function a number of decimals: the final step knows them without a row.
    for (int scale = 0; scale <= 8; ++scale) {
        const QByteArray name = "sqlsrv_sum" + QByteArray::number(scale);
        sqlite3_create_function(db,
                                name.constData(),
                                1,
                                det,
                                reinterpret_cast<void *>(std::intptr_t(scale)),
                                nullptr,
                                scaledStep,
                                scaledFinal);
    }
}

} // namespace ado::sqlite_numbers

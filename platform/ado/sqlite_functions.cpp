#include "platform/ado/sqlite_functions.h"

#include "platform/ado/sqlite_arithmetic.h"
#include "platform/ado/sqlite_checks.h"
#include "platform/ado/sqlite_collation.h"
#include "platform/ado/sqlite_datetime.h"
#include "platform/ado/sqlite_dialect.h"
#include "platform/ado/sqlite_like.h"
#include "platform/ado/sqlite_numbers.h"
#include "platform/ado/sqlite_typed.h"

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace ado {
namespace {

using sqlite_checks::refuse;

int rtrimmedLength(const char *s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int compareText(void *, int na, const void *va, int nb, const void *vb)
{
    return sqlite_collation::compare(static_cast<const char *>(va), na, static_cast<const char *>(vb), nb);
}

QString argText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// LEN leaves out trailing blanks, as SQL Server's does.
void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QString s = argText(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    sqlite3_result_int64(ctx, n);
}

// CHARINDEX(needle, haystack[, start]): 1-based, 0 when absent, under the text collation's case rule.
void fnCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString needle = argText(argv[0]);
    const QString hay = argText(argv[1]);
    qsizetype from = argc > 2 ? std::max<sqlite3_int64>(1, sqlite3_value_int64(argv[2])) - 1 : 0;
    if (needle.isEmpty())
        return sqlite3_result_int64(ctx, 0);
    const qsizetype at = hay.indexOf(needle, from, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the left function.", -1);
    resultText(ctx, argText(argv[0]).left(qsizetype(n)));
}

void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
    resultText(ctx, argText(argv[0]).right(qsizetype(n)));
}

// SUBSTRING(text, start, length) as on the server: a start before the first
// character shortens the result instead of counting from the end.
void fnSubstring(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = argText(argv[0]);
    const sqlite3_int64 n = s.size();
    // Clamped so that start + length cannot overflow; the result is the same.
    const sqlite3_int64 limit = sqlite3_int64(1) << 62;
    const sqlite3_int64 start = std::clamp<sqlite3_int64>(sqlite3_value_int64(argv[1]), -limit, n + 1);
    const sqlite3_int64 length = sqlite3_value_int64(argv[2]);
    if (length < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the substring function.", -1);
    const sqlite3_int64 first = std::max<sqlite3_int64>(start, 1);
    const sqlite3_int64 end = std::min<sqlite3_int64>(start + std::min(length, limit), n + 1); // exclusive
    resultText(ctx, end > first ? s.mid(qsizetype(first - 1), qsizetype(end - first)) : QString());
}

// UPPER and LOWER beyond ASCII (ñ, accented vowels).
void fnUpper(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// ROUND(value, digits): half away from zero on the value's decimal digits,
// to the left of the point too when digits is negative (ROUND(1234.5, -2)
// is 1200; the engine's own ignores a negative count).
void fnRound(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int digits = std::clamp(sqlite3_value_int(argv[1]), -38, 38);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        if (digits >= 0)
            return sqlite3_result_int64(ctx, v);
        if (digits < -18)
            return sqlite3_result_int64(ctx, 0);
        sqlite3_int64 unit = 1;
        for (int k = 0; k < -digits; ++k)
            unit *= 10;
        const __int128 half = unit / 2, magnitude = v < 0 ? -__int128(v) : __int128(v);
        const __int128 r = (magnitude + half) / unit * unit;
        return sqlite3_result_double(ctx, double(v < 0 ? -r : r));
    }
    sqlite3_result_double(ctx, sqlite_numbers::rounded(sqlite3_value_double(argv[0]), digits));
}

// CHAR(code): the character of the server's code page (1252) for 0 to 255,
// NULL for any other code; SQLite's own reads the code as Unicode, which
// differs from 128 to 159.
void fnChar(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    static constexpr char16_t k1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const sqlite3_int64 code = sqlite3_value_int64(argv[0]);
    if (code < 0 || code > 255)
        return sqlite3_result_null(ctx);
    const char16_t c = code >= 128 && code < 160 ? k1252[code - 128] : char16_t(code);
    resultText(ctx, QString(QChar(c)));
}

// LTRIM and RTRIM remove blanks only; a number stays a number, so that a
// trimmed number column compares with a number as the server compares it
// (RTRIM(LTRIM(PERIODO)) = 2024).
void trimmed(sqlite3_context *ctx, sqlite3_value *v, bool leading)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_value(ctx, v);
    default:
        break;
    }
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    int n = sqlite3_value_bytes(v);
    int from = 0;
    if (leading)
        while (from < n && p[from] == ' ')
            ++from;
    else
        n = rtrimmedLength(p, n);
    sqlite3_result_text(ctx, p + from, n - from, SQLITE_TRANSIENT);
}

void fnLTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    trimmed(ctx, argv[0], true);
}
void fnRTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    trimmed(ctx, argv[0], false);
}

void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, sqlite_datetime::fromDateTime(QDateTime::currentDateTime()));
}

// Two date-times as the instants they name; a value that names none after every one that does.
int compareDates(void *, int na, const void *va, int nb, const void *vb)
{
    const auto *a = static_cast<const char *>(va);
    const auto *b = static_cast<const char *>(vb);
    char ka[sqlite_datetime::kStoredLengthWithMilliseconds], kb[sqlite_datetime::kStoredLengthWithMilliseconds];
    const int la = sqlite_datetime::comparable(a, na, ka), lb = sqlite_datetime::comparable(b, nb, kb);
    if (la == 0 || lb == 0) {
        if (la != lb)
            return la == 0 ? 1 : -1;
        const int c = std::memcmp(a, b, size_t(std::min(na, nb)));
        return c != 0 ? c : na - nb;
    }
    const int c = std::memcmp(ka, kb, size_t(std::min(la, lb)));
    return c != 0 ? c : la - lb;
}

// A value that goes into a date-time column, in the stored form: a text
// as the server reads it, a number as days from 1900-01-01; the server's
// conversion error otherwise.
void fnDateTime(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    using sqlite_datetime::Reading;
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double days = sqlite3_value_double(v);
        const QDateTime base(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        const QString stored = std::abs(days) < 3000000.0 ? sqlite_datetime::fromDateTime(
                                   base.addMSecs(qint64(std::llround(days * 86400000.0))))
                                                          : QString();
        if (stored.isEmpty()) {
            sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type datetime.", -1);
            return;
        }
        resultText(ctx, stored);
        return;
    }
    default: {
        QString stored;
        const Reading r = sqlite_datetime::fromText(argText(v), stored);
        if (r == Reading::Date) {
            resultText(ctx, stored);
            return;
        }
        const QByteArray message = r == Reading::Unsupported
                                       ? QStringLiteral("The embedded database does not support the date '%1' (write "
                                                        "yyyymmdd or dd/mm/yyyy).")
                                             .arg(argText(v))
                                             .toUtf8()
                                       : sqlite_datetime::conversionError(r).message.toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    }
}

// sqlsrv_text(value, length): the value, when it fits a text column of that
// length (blanks beyond it cut off, as the server cuts them); the server's
// refusal otherwise.
void fnText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite_checks::Limit limit;
    limit.kind = sqlite_checks::Limit::Kind::Text;
    limit.length = sqlite3_value_int(argv[1]);
    // No more bytes than the length: no more characters either, nothing to read.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_bytes(argv[0]) <= limit.length) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString text = argText(argv[0]);
    if (!sqlite_checks::fits(text, limit)) {
        refuse(ctx, sqlite_checks::truncated());
        return;
    }
    if (text.size() > limit.length)
        resultText(ctx, sqlite_checks::kept(text, limit).toString());
    else
        sqlite3_result_value(ctx, argv[0]);
}

// sqlsrv_number(value): a text beside a number read as the server converts
// it (blanks around it allowed), its refusal when it is no number; numbers
// and nulls go as they are.
void fnNumberOfText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString text = argText(argv[0]);
    const QString number = text.trimmed();
    bool ok = false;
    const qlonglong whole = number.toLongLong(&ok);
    if (ok) {
        sqlite3_result_int64(ctx, whole);
        return;
    }
    const bool plain = std::all_of(number.begin(), number.end(), [](QChar c) {
        return c.isDigit() || c == '.' || c == '+' || c == '-';
    });
    const double value = number.toDouble(&ok);
    if (plain && ok) {
        sqlite3_result_double(ctx, value);
        return;
    }
    refuse(ctx, sqlite_checks::notANumber(text));
}

// sqlsrv_sum(value): SUM as the server sums whole numbers and amounts:
// whole numbers exactly, amounts exact in ten-thousandths; a value with
// more decimals makes it a plain sum of reals.
struct ExactSum
{
    sqlite3_int64 whole = 0;  // of the whole numbers
    sqlite3_int64 scaled = 0; // of the reals, in ten-thousandths
    double real = 0;          // of everything, as reals
    bool any = false, reals = false, inexact = false;
};

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    auto *s = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
    if (!s)
        return;
    s->any = true;
    const double v = sqlite3_value_double(argv[0]);
    s->real += v;
    if (type == SQLITE_INTEGER) {
        if (__builtin_add_overflow(s->whole, sqlite3_value_int64(argv[0]), &s->whole))
            s->inexact = true;
        return;
    }
    s->reals = true;
    const double scaled = std::round(v * 10000.0);
    if (std::abs(scaled) > 9.0e15 || scaled / 10000.0 != v
        || __builtin_add_overflow(s->scaled, sqlite3_int64(scaled), &s->scaled))
        s->inexact = true;
}

void sumFinal(sqlite3_context *ctx)
{
    const auto *s = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_int64 total = 0;
    if (!s || !s->any)
        sqlite3_result_null(ctx);
    else if (s->inexact && !s->reals)
        sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type bigint.", -1);
    else if (!s->reals)
        sqlite3_result_int64(ctx, s->whole);
    else if (s->inexact || __builtin_mul_overflow(s->whole, sqlite3_int64(10000), &total)
             || __builtin_add_overflow(total, s->scaled, &total))
        sqlite3_result_double(ctx, s->real);
    else
        sqlite3_result_double(ctx, double(total) / 10000.0);
}

bool isAscii(const unsigned char *s, int n)
{
    for (int i = 0; i < n; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

// LIKE as the server matches (see sqlite_like.h).
void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto *p = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto *s = sqlite3_value_text(argv[1]);
    const int ns = sqlite3_value_bytes(argv[1]);
    QString escape;
    if (argc > 2) {
        escape = argText(argv[2]);
        if (escape.size() != 1)
            return sqlite3_result_error(ctx, "The escape character of LIKE must be one character.", -1);
    }
    const bool asciiEscape = escape.isEmpty() || escape[0].unicode() < 0x80;
    const char esc = escape.isEmpty() ? '\0' : char(escape[0].unicode());
    const sqlite_like::Match m = isAscii(p, np) && isAscii(s, ns) && asciiEscape
                                     ? sqlite_like::likeAscii(reinterpret_cast<const char *>(p),
                                                              np,
                                                              reinterpret_cast<const char *>(s),
                                                              ns,
                                                              escape.isEmpty() ? nullptr : &esc)
                                     : sqlite_like::like(argText(argv[0]), argText(argv[1]), escape);
    if (!m.refused.isEmpty()) {
        const QByteArray message = m.refused.toUtf8();
        return sqlite3_result_error(ctx, message.constData(), int(message.size()));
    }
    sqlite3_result_int(ctx, m.matches);
}

} // namespace

void registerSqlServerFunctions(sqlite3 *db)
{
    sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, compareText);
    sqlite3_create_collation(db, sqlite_datetime::kDateCollation, SQLITE_UTF8, nullptr, compareDates);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "LEN", 1, det, nullptr, fnLen, nullptr, nullptr);
    sqlite3_create_function(db, "CHARINDEX", 2, det, nullptr, fnCharIndex, nullptr, nullptr);
    sqlite3_create_function(db, "CHARINDEX", 3, det, nullptr, fnCharIndex, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_left", 2, det, nullptr, fnLeft, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_right", 2, det, nullptr, fnRight, nullptr, nullptr);
    sqlite3_create_function(db, "SUBSTRING", 3, det, nullptr, fnSubstring, nullptr, nullptr);
    sqlite3_create_function(db, "upper", 1, det, nullptr, fnUpper, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, det, nullptr, fnLower, nullptr, nullptr);
    sqlite3_create_function(db, "LTRIM", 1, det, nullptr, fnLTrim, nullptr, nullptr);
    sqlite3_create_function(db, "RTRIM", 1, det, nullptr, fnRTrim, nullptr, nullptr);
    sqlite3_create_function(db, "GETDATE", 0, SQLITE_UTF8, nullptr, fnGetDate, nullptr, nullptr);
    sqlite3_create_function(db, "CHAR", 1, det, nullptr, fnChar, nullptr, nullptr);
    sqlite3_create_function(db, "ROUND", 2, det, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_datetime", 1, det, nullptr, fnDateTime, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_text", 2, det, nullptr, fnText, nullptr, nullptr);
    sqlite3_create_function(db, "sqlsrv_number", 1, det, nullptr, fnNumberOfText, nullptr, nullptr);
    sqlite_numbers::registerFunctions(db);
    sqlite3_create_function(db, "sqlsrv_sum", 1, det, nullptr, nullptr, sumStep, sumFinal);
    sqlite3_create_function(db, "like", 2, det, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, det, nullptr, fnLike, nullptr, nullptr);
    sqlite_typed::registerTypedFunctions(db);
    sqlite_arithmetic::registerArithmetic(db);
}

} // namespace ado

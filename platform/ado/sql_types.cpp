// SQL Server's types and its rules for the type of an expression.

#include "platform/ado/sql_type_rules.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace ado::sqlbind {

using Base = SqlType::Base;

namespace {

struct Named
{
    Base base;
    const char *name;
};

// In the order of Base.
constexpr Named kNames[] = {
    {Base::Unknown, ""},
    {Base::Null, "NULL"},
    {Base::Bit, "bit"},
    {Base::TinyInt, "tinyint"},
    {Base::SmallInt, "smallint"},
    {Base::Int, "int"},
    {Base::BigInt, "bigint"},
    {Base::Decimal, "decimal"},
    {Base::SmallMoney, "smallmoney"},
    {Base::Money, "money"},
    {Base::Real, "real"},
    {Base::Float, "float"},
    {Base::SmallDateTime, "smalldatetime"},
    {Base::DateTime, "datetime"},
    {Base::Char, "char"},
    {Base::VarChar, "varchar"},
    {Base::NChar, "nchar"},
    {Base::NVarChar, "nvarchar"},
    {Base::Text, "text"},
    {Base::NText, "ntext"},
};

// Data-type precedence, highest first in the server's list: a higher rank wins.
int rank(Base b)
{
    switch (b) {
    case Base::DateTime:
        return 20;
    case Base::SmallDateTime:
        return 19;
    case Base::Float:
        return 18;
    case Base::Real:
        return 17;
    case Base::Decimal:
        return 16;
    case Base::Money:
        return 15;
    case Base::SmallMoney:
        return 14;
    case Base::BigInt:
        return 13;
    case Base::Int:
        return 12;
    case Base::SmallInt:
        return 11;
    case Base::TinyInt:
        return 10;
    case Base::Bit:
        return 9;
    case Base::NText:
        return 8;
    case Base::Text:
        return 7;
    case Base::NVarChar:
        return 6;
    case Base::NChar:
        return 5;
    case Base::VarChar:
        return 4;
    case Base::Char:
        return 3;
    case Base::Null:
        return 1;
    case Base::Unknown:
        return 0;
    }
    return 0;
}

// The decimal a whole number or an amount converts to.
SqlType asDecimal(const SqlType &t)
{
    switch (t.base) {
    case Base::Bit:
        return {Base::Decimal, 1, 0};
    case Base::TinyInt:
        return {Base::Decimal, 3, 0};
    case Base::SmallInt:
        return {Base::Decimal, 5, 0};
    case Base::Int:
        return {Base::Decimal, 10, 0};
    case Base::BigInt:
        return {Base::Decimal, 19, 0};
    case Base::SmallMoney:
        return {Base::Decimal, 10, 4};
    case Base::Money:
        return {Base::Decimal, 19, 4};
    default:
        return t;
    }
}

// A result beyond 38 digits keeps its whole part and as many decimals as
// fit, but at least 6 (or its own, when fewer).
SqlType decimal(int precision, int scale)
{
    if (precision > 38) {
        const int whole = precision - scale;
        scale = std::min(scale, std::max(38 - whole, std::min(scale, 6)));
        precision = 38;
    }
    return {Base::Decimal, precision, scale};
}

bool national(Base b)
{
    return b == Base::NChar || b == Base::NVarChar || b == Base::NText;
}

} // namespace

SqlType SqlType::of(const QString &declared)
{
    static const QRegularExpression
        typed(QStringLiteral(R"(^\s*(\w+(?:\s+precision)?)\s*(?:\(\s*(\d+|max)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"),
              QRegularExpression::CaseInsensitiveOption);
    static const QHash<QString, Base> bases = [] {
        QHash<QString, Base> h;
        for (const Named &n : kNames)
            if (n.base != Base::Unknown && n.base != Base::Null)
                h.insert(QString::fromLatin1(n.name), n.base);
        h.insert(QStringLiteral("numeric"), Base::Decimal);
        h.insert(QStringLiteral("dec"), Base::Decimal);
        h.insert(QStringLiteral("integer"), Base::Int);
        h.insert(QStringLiteral("double precision"), Base::Float);
        return h;
    }();
    // A schema has few distinct declarations, and statements read them over and over.
    thread_local QHash<QString, SqlType> seen;
    if (const auto known = seen.constFind(declared); known != seen.constEnd())
        return *known;
    if (seen.size() > 1024) // CAST's types are the texts' own
        seen.clear();
    SqlType &t = seen[declared];
    const QRegularExpressionMatch m = typed.match(declared);
    if (!m.hasMatch())
        return t;
    t.base = bases.value(m.captured(1).toLower().simplified(), Base::Unknown);
    const QString size = m.captured(2);
    if (t.isText()) {
        if (t.base == Base::Text || t.base == Base::NText)
            t.length = -1;
        else
            t.length = size.isEmpty()                                                 ? 1
                       : size.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ? -1
                                                                                      : size.toInt();
    } else if (t.base == Base::Decimal) {
        t.precision = size.isEmpty() ? 18 : size.toInt();
        t.scale = m.captured(3).toInt();
    } else if (t.base == Base::Float && !size.isEmpty() && size.toInt() <= 24) {
        t.base = Base::Real;
    }
    return t;
}

QString SqlType::name() const
{
    const QString plain = QString::fromLatin1(kNames[int(base)].name);
    if (base == Base::Decimal)
        return QStringLiteral("decimal(%1,%2)").arg(precision).arg(scale);
    if (isText() && base != Base::Text && base != Base::NText)
        return QStringLiteral("%1(%2)").arg(plain, length < 0 ? QStringLiteral("max") : QString::number(length));
    return plain;
}

bool SqlType::isText() const
{
    return base >= Base::Char && base <= Base::NText;
}

bool SqlType::isDate() const
{
    return base == Base::SmallDateTime || base == Base::DateTime;
}

bool SqlType::isWhole() const
{
    return base >= Base::Bit && base <= Base::BigInt;
}

bool SqlType::isAmount() const
{
    return base >= Base::Decimal && base <= Base::Money;
}

bool SqlType::isApprox() const
{
    return base == Base::Real || base == Base::Float;
}

SqlType dominant(const SqlType &a, const SqlType &b)
{
    if (!a.known() || !b.known())
        return {};
    if (a.base == Base::Null)
        return b;
    if (b.base == Base::Null)
        return a;
    const SqlType &high = rank(a.base) >= rank(b.base) ? a : b;
    if (high.base == Base::Decimal) {
        const SqlType x = asDecimal(a), y = asDecimal(b);
        const int scale = std::max(x.scale, y.scale);
        return decimal(scale + std::max(x.precision - x.scale, y.precision - y.scale), scale);
    }
    if (a.isText() && b.isText()) {
        SqlType t = high;
        t.length = a.length < 0 || b.length < 0 ? -1 : std::max(a.length, b.length);
        return t;
    }
    return high;
}

namespace rules {

SqlType ofString(const QString &text, bool national)
{
    return {national ? Base::NVarChar : Base::VarChar, 0, 0, int(std::max<qsizetype>(text.size(), 1))};
}

SqlType ofNumber(QStringView written)
{
    if (written.contains(u'e', Qt::CaseInsensitive))
        return {Base::Float};
    const qsizetype point = written.indexOf(u'.');
    QStringView whole = point < 0 ? written : written.left(point);
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    if (point < 0) {
        bool fits = false;
        const qlonglong v = whole.size() <= 10 ? whole.toLongLong(&fits) : 0;
        if (fits && v <= 2147483647)
            return {Base::Int};
        return {Base::Decimal, int(whole.size()), 0};
    }
    const int scale = int(written.size() - point - 1);
    const int digits = whole == u"0" ? 0 : int(whole.size());
    return {Base::Decimal, std::max(digits + scale, 1), scale};
}

SqlType ofCast(const QString &written)
{
    SqlType t = SqlType::of(written);
    if ((t.base == Base::Char || t.base == Base::VarChar || t.base == Base::NChar || t.base == Base::NVarChar)
        && !written.contains(u'('))
        t.length = 30;
    return t;
}

Arithmetic arithmetic(const QString &op, const SqlType &left, const SqlType &right)
{
    static const QHash<QString, QString> words = {{"+", "add"},
                                                  {"-", "subtract"},
                                                  {"*", "multiply"},
                                                  {"/", "divide"},
                                                  {"%", "modulo"},
                                                  {"&", "boolean AND"},
                                                  {"|", "boolean OR"},
                                                  {"^", "boolean XOR"}};
    if (!left.known() || !right.known())
        return {};
    const QString word = words.value(op, op);
    if (left.isText() && right.isText()) {
        if (op != QLatin1String("+"))
            refuseOperand(left, word);
        SqlType joined = dominant(left, right);
        const int most = national(joined.base) ? 4000 : 8000;
        joined.length = left.length < 0 || right.length < 0 ? -1 : std::min(left.length + right.length, most);
        if (joined.base == Base::Char)
            joined.base = Base::VarChar;
        if (joined.base == Base::NChar)
            joined.base = Base::NVarChar;
        return {joined, left, right, true};
    }
    const SqlType common = dominant(left, right);
    if (left.base == Base::Null && right.base == Base::Null)
        return {{Base::Int}, left, right};
    for (const SqlType *t : {&left, &right})
        if (t->base == Base::Text || t->base == Base::NText)
            refuseOperand(*t, word);
    if (common.isDate()) {
        // A date takes days added or taken away; a text beside it is a date.
        if (op != QLatin1String("+") && op != QLatin1String("-"))
            refuseOperand(common, word);
        return {common, common, common};
    }
    if ((op == "&" || op == "|" || op == "^") && !common.isWhole())
        refuseOperand(common, word);
    if (common.base != Base::Decimal)
        return {common, common, common};
    const SqlType x = asDecimal(left.isText() || left.base == Base::Null ? common : left);
    const SqlType y = asDecimal(right.isText() || right.base == Base::Null ? common : right);
    const int p1 = x.precision, s1 = x.scale, p2 = y.precision, s2 = y.scale;
    SqlType result;
    if (op == QLatin1String("*")) {
        result = decimal(p1 + p2 + 1, s1 + s2);
    } else if (op == QLatin1String("/")) {
        const int scale = std::max(6, s1 + p2 + 1);
        result = decimal(p1 - s1 + s2 + scale, scale);
    } else if (op == QLatin1String("%")) {
        const int scale = std::max(s1, s2);
        result = decimal(std::min(p1 - s1, p2 - s2) + scale, scale);
    } else {
        const int scale = std::max(s1, s2);
        result = decimal(scale + std::max(p1 - s1, p2 - s2) + 1, scale);
    }
    return {result, x, y};
}

namespace {

SqlType aggregateSum(const SqlType &t, bool average)
{
    switch (t.base) {
    case Base::TinyInt:
    case Base::SmallInt:
    case Base::Int:
        return {Base::Int};
    case Base::BigInt:
        return {Base::BigInt};
    case Base::Decimal:
        return {Base::Decimal, 38, average ? std::max(t.scale, 6) : t.scale};
    case Base::SmallMoney:
    case Base::Money:
        return {Base::Money};
    case Base::Real:
    case Base::Float:
        return {Base::Float};
    case Base::Unknown:
        return {};
    default:
        refuseOperand(t, average ? QStringLiteral("avg") : QStringLiteral("sum"));
    }
}

// A text function's result: a text as long as its argument, national when it is.
SqlType textOf(const SqlType &argument, int length)
{
    return {national(argument.base) ? Base::NVarChar : Base::VarChar, 0, 0, length};
}

} // namespace

Call call(const QString &f, const std::vector<SqlType> &args)
{
    static const QSet<QString> whole = {"COUNT",
                                        "LEN",
                                        "CHARINDEX",
                                        "PATINDEX",
                                        "DATEDIFF",
                                        "DATEPART",
                                        "YEAR",
                                        "MONTH",
                                        "DAY",
                                        "ASCII",
                                        "UNICODE",
                                        "ISNUMERIC",
                                        "ISDATE",
                                        "DATALENGTH"};
    static const QSet<QString> sameText
        = {"LTRIM", "RTRIM", "TRIM", "UPPER", "LOWER", "REVERSE", "SUBSTRING", "LEFT", "RIGHT"};
    static const QSet<QString> longText = {"REPLACE", "REPLICATE", "STUFF"};
    static const QSet<QString> approx = {"SQRT",
                                         "EXP",
                                         "LOG",
                                         "LOG10",
                                         "PI",
                                         "RAND",
                                         "SIN",
                                         "COS",
                                         "TAN",
                                         "ATAN",
                                         "ASIN",
                                         "ACOS",
                                         "SQUARE",
                                         "RADIANS",
                                         "DEGREES"};
    static const QSet<QString> ofFirst = {"MIN", "MAX", "ABS", "ROUND", "SIGN", "POWER"};
    static const QSet<QString> dates = {"YEAR", "MONTH", "DAY"};
    const SqlType first = args.empty() ? SqlType() : args.front();
    Call c;
    c.as.resize(args.size());
    if (f == QLatin1String("COUNT_BIG")) {
        c.result = {Base::BigInt};
    } else if (whole.contains(f)) {
        c.result = {Base::Int};
        if (dates.contains(f) && !args.empty())
            c.as[0] = {Base::DateTime};
        if ((f == QLatin1String("DATEDIFF") || f == QLatin1String("DATEPART")) && args.size() >= 2)
            for (size_t i = 1; i < args.size(); ++i)
                c.as[i] = args[i].isDate() ? args[i] : SqlType{Base::DateTime};
    } else if (f == QLatin1String("SUM") || f == QLatin1String("AVG")) {
        if (!args.empty())
            c.result = aggregateSum(first, f == QLatin1String("AVG"));
    } else if (ofFirst.contains(f)) {
        if ((f == QLatin1String("MIN") || f == QLatin1String("MAX")) && first.base == Base::Bit)
            refuseOperand(first, f.toLower());
        c.result = first;
        if (f == QLatin1String("ROUND") || f == QLatin1String("POWER")) {
            if (first.isWhole() && first.base != Base::BigInt)
                c.result = {Base::Int};
            else if (first.base == Base::SmallMoney)
                c.result = {Base::Money};
            else if (first.base == Base::Real)
                c.result = {Base::Float};
            if (f == QLatin1String("POWER") && first.base == Base::Decimal)
                c.result.precision = 38;
        }
    } else if (f == QLatin1String("FLOOR") || f == QLatin1String("CEILING")) {
        c.result = first;
        if (first.base == Base::Decimal)
            c.result.scale = 0;
    } else if (f == QLatin1String("ISNULL")) {
        c.result = first.base == Base::Null && args.size() > 1 ? args[1] : first;
        if (args.size() > 1)
            c.as = {c.result, c.result};
    } else if (f == QLatin1String("COALESCE") || f == QLatin1String("NULLIF")) {
        SqlType all = first;
        for (const SqlType &t : args)
            all = dominant(all, t);
        c.result = f == QLatin1String("NULLIF") ? first : all;
        std::fill(c.as.begin(), c.as.end(), all);
    } else if (f == QLatin1String("IIF") && args.size() == 3) {
        c.result = dominant(args[1], args[2]);
        c.as[1] = c.as[2] = c.result;
    } else if (sameText.contains(f)) {
        c.result = textOf(first, first.isText() ? first.length : 30);
    } else if (longText.contains(f)) {
        c.result = textOf(first, national(first.base) ? 4000 : 8000);
    } else if (f == QLatin1String("SPACE")) {
        c.result = {Base::VarChar, 0, 0, 8000};
    } else if (f == QLatin1String("STR")) {
        c.result = {Base::Char, 0, 0, 10};
    } else if (f == QLatin1String("CHAR")) {
        c.result = {Base::Char, 0, 0, 1};
    } else if (f == QLatin1String("NCHAR")) {
        c.result = {Base::NChar, 0, 0, 1};
    } else if (f == QLatin1String("DATENAME")) {
        c.result = {Base::NVarChar, 0, 0, 30};
        if (args.size() >= 2)
            c.as[1] = args[1].isDate() ? args[1] : SqlType{Base::DateTime};
    } else if (f == QLatin1String("GETDATE") || f == QLatin1String("CURRENT_TIMESTAMP")) {
        c.result = {Base::DateTime};
    } else if (f == QLatin1String("DATEADD")) {
        const SqlType date = args.size() >= 3 && args[2].isDate() ? args[2] : SqlType{Base::DateTime};
        c.result = date;
        if (args.size() >= 3) {
            c.as[1] = {Base::Int};
            c.as[2] = date;
        }
    } else if (approx.contains(f)) {
        c.result = {Base::Float};
    }
    // What the function takes as it is stays its own type.
    for (size_t i = 0; i < args.size(); ++i)
        if (!c.as[i].known())
            c.as[i] = args[i];
    return c;
}

bool isServerFunction(const QString &upperName)
{
    static const QSet<QString> names = {"ABS",
                                        "ACOS",
                                        "APP_NAME",
                                        "ASCII",
                                        "ASIN",
                                        "ATAN",
                                        "ATN2",
                                        "AVG",
                                        "CEILING",
                                        "CHAR",
                                        "CHARINDEX",
                                        "CHECKSUM",
                                        "CHOOSE",
                                        "COALESCE",
                                        "CONCAT",
                                        "CONCAT_WS",
                                        "COS",
                                        "COT",
                                        "COUNT",
                                        "COUNT_BIG",
                                        "CURRENT_TIMESTAMP",
                                        "DATALENGTH",
                                        "DATEADD",
                                        "DATEDIFF",
                                        "DATEFROMPARTS",
                                        "DATENAME",
                                        "DATEPART",
                                        "DAY",
                                        "DB_ID",
                                        "DB_NAME",
                                        "DEGREES",
                                        "DIFFERENCE",
                                        "EOMONTH",
                                        "ERROR_MESSAGE",
                                        "ERROR_NUMBER",
                                        "EXP",
                                        "FLOOR",
                                        "FORMAT",
                                        "GETDATE",
                                        "GETUTCDATE",
                                        "HOST_NAME",
                                        "IDENT_CURRENT",
                                        "IIF",
                                        "ISDATE",
                                        "ISNULL",
                                        "ISNUMERIC",
                                        "LEFT",
                                        "LEN",
                                        "LOG",
                                        "LOG10",
                                        "LOWER",
                                        "LTRIM",
                                        "MAX",
                                        "MIN",
                                        "MONTH",
                                        "NCHAR",
                                        "NEWID",
                                        "NULLIF",
                                        "OBJECT_ID",
                                        "PATINDEX",
                                        "PI",
                                        "POWER",
                                        "QUOTENAME",
                                        "RADIANS",
                                        "RAND",
                                        "REPLACE",
                                        "REPLICATE",
                                        "REVERSE",
                                        "RIGHT",
                                        "ROUND",
                                        "RTRIM",
                                        "SCOPE_IDENTITY",
                                        "SIGN",
                                        "SIN",
                                        "SOUNDEX",
                                        "SPACE",
                                        "SQRT",
                                        "SQUARE",
                                        "STR",
                                        "STRING_AGG",
                                        "STUFF",
                                        "SUBSTRING",
                                        "SUM",
                                        "SUSER_SNAME",
                                        "SYSDATETIME",
                                        "TAN",
                                        "TRIM",
                                        "UNICODE",
                                        "UPPER",
                                        "USER_NAME",
                                        "YEAR"};
    return names.contains(upperName);
}

bool takesDatePart(const QString &upperName)
{
    return upperName == QLatin1String("DATEADD") || upperName == QLatin1String("DATEDIFF")
           || upperName == QLatin1String("DATEPART") || upperName == QLatin1String("DATENAME");
}

bool isAggregate(const QString &upperName)
{
    static const QSet<QString> aggregates = {"AVG",
                                             "CHECKSUM_AGG",
                                             "COUNT",
                                             "COUNT_BIG",
                                             "GROUPING",
                                             "GROUPING_ID",
                                             "MAX",
                                             "MIN",
                                             "STDEV",
                                             "STDEVP",
                                             "STRING_AGG",
                                             "SUM",
                                             "VAR",
                                             "VARP"};
    return aggregates.contains(upperName);
}

bool convertsImplicitly(const SqlType &from, const SqlType &to)
{
    // A date goes into no number without CONVERT; every other pair of these types converts.
    return !(from.isDate() && to.isNumber());
}

[[noreturn]] void refuseOperand(const SqlType &type, const QString &op)
{
    const QString name = type.isText() && type.base != Base::Text && type.base != Base::NText
                             ? QString::fromLatin1(kNames[int(type.base)].name)
                             : type.name();
    throw DialectError(QStringLiteral("Operand data type %1 is invalid for %2 operator.").arg(name, op),
                       DB_E_ERRORSINCOMMAND,
                       QStringLiteral("42000"),
                       8117);
}

[[noreturn]] void refuseImplicit(const SqlType &from, const SqlType &to)
{
    const auto plain = [](const SqlType &t) { return QString::fromLatin1(kNames[int(t.base)].name); };
    throw DialectError(QStringLiteral("Implicit conversion from data type %1 to %2 is not allowed. Use the CONVERT "
                                      "function to run this query.")
                           .arg(plain(from), plain(to)),
                       DB_E_ERRORSINCOMMAND,
                       QStringLiteral("42000"),
                       257);
}

} // namespace rules
} // namespace ado::sqlbind

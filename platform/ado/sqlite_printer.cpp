#include "platform/ado/sqlite_printer.h"

#include "platform/ado/sql_type_rules.h"
#include "platform/ado/sqlite_checks.h"
#include "platform/ado/sqlite_datetime.h"
#include "platform/ado/sqlite_numbers.h"
#include "platform/ado/sqlite_printer_writer.h"
#include "platform/ado/sqlite_typed.h"

#include <QSet>

#include <algorithm>

namespace ado::sqliteprint {
namespace {

QString quoteString(QStringView s)
{
    QString q = s.toString();
    q.replace('\'', QLatin1String("''"));
    return '\'' + q + '\'';
}

QString quoteName(const QString &s)
{
    QString q = s;
    q.replace('"', QLatin1String("\"\""));
    return '"' + q + '"';
}

bool isLiteral(const Node &n)
{
    return n.kind == Kind::String || n.kind == Kind::Number;
}

// A quoted date-time in the stored form; the server's conversion error when it names none.
QString storedDate(const QString &text)
{
    using sqlite_datetime::Reading;
    QString stored;
    const Reading r = sqlite_datetime::fromText(text, stored);
    if (r == Reading::Date)
        return stored;
    if (r == Reading::Unsupported)
        refuse(QStringLiteral("the date '%1' (write yyyymmdd or dd/mm/yyyy)").arg(text));
    const sqlite_datetime::Conversion error = sqlite_datetime::conversionError(r);
    throw DialectError(error.message, DB_E_CANTCONVERTVALUE, error.sqlState, error.nativeError);
}

[[noreturn]] void refused(const sqlite_checks::Refusal &r)
{
    throw DialectError(r.message, r.number, r.sqlState, r.nativeError);
}

// A literal written into a column with a limit: the server's refusal when it does not fit.
void checkLimit(const Node &n, const sqlite_checks::Limit &limit)
{
    using namespace sqlite_checks;
    if (n.kind == Kind::String ? fits(n.text, limit) : fits(n.text.toDouble(), limit))
        return;
    refused(n.kind == Kind::String ? truncated() : overflow(limit));
}

// A literal written into a numeric column, as the column keeps it; the server's refusal when it cannot.
QString numberInto(const Node &n, const sqlite_checks::Limit &limit)
{
    using LimitKind = sqlite_checks::Limit::Kind;
    // A number a float takes as written, a whole one an int or amount takes when it fits.
    if (n.kind == Kind::Number
        && (limit.kind == LimitKind::Real
            || (limit.kind != LimitKind::Bit
                && std::all_of(n.text.begin(), n.text.end(), [](QChar c) { return c.isDigit(); }) && n.text.size() <= 15
                && sqlite_checks::fits(n.text.toDouble(), limit))))
        return n.text;
    sqlite_numbers::Kept kept;
    if (const auto r = sqlite_numbers::ofText(n.text, n.kind == Kind::String, limit, kept))
        refused(*r);
    return kept.sql();
}

// The declared type sqlsrv_cast reads of its value, empty when unknown.
QString sourceType(const SqlType &t)
{
    return t.known() && t.base != SqlType::Base::Null ? t.name().toUpper() : QString();
}

bool isComparison(const QString &op)
{
    static const QStringList ops = {"=", "<>", "!=", "<", "<=", ">", ">="};
    return ops.contains(op);
}

} // namespace

QString collated(const QString &sql)
{
    return sql + QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
}

void refuse(const QString &what)
{
    throw DialectError(QStringLiteral("The embedded database does not support %1.").arg(what));
}

QString print(const Source &source,
              const sqlast::Node &statement,
              const sqlbind::Binding &binding,
              std::vector<DialectParameter> *parameters)
{
    return Writer(source, binding, parameters).statement(statement);
}

Writer::Writer(const Source &source, const sqlbind::Binding &binding, std::vector<DialectParameter> *parameters)
    : m_s(source.text)
    , m_b(binding)
    , m_parameters(parameters)
{
    m_toks.reserve(source.lexemes.size());
    int literal = source.firstLiteral;
    bool spaced = false;
    for (const SqlLexeme &l : source.lexemes) {
        if (!l.significant()) {
            spaced = true;
            continue;
        }
        const bool isLiteral = l.kind == SqlLexeme::String || l.kind == SqlLexeme::Number;
        m_toks.push_back({l.kind, l.at, l.end, spaced, l.doubled, isLiteral ? literal++ : -1});
        spaced = false;
    }
}

QString Writer::statement(const Node &n)
{
    m_ddl = n.kind == Kind::CreateTable || n.kind == Kind::AlterTable;
    m_bindable = m_parameters
                 && (n.kind == Kind::Select || n.kind == Kind::SetOp || n.kind == Kind::Insert || n.kind == Kind::Update
                     || n.kind == Kind::Delete);
    node(n);
    return m_out;
}

// The text --------------------------------------------------------------------

size_t Writer::tokenAt(qsizetype at) const
{
    return size_t(
        std::lower_bound(m_toks.begin(), m_toks.end(), at, [](const Token &t, qsizetype a) { return t.at < a; })
        - m_toks.begin());
}

bool Writer::isWord(size_t k, const char *word) const
{
    return k < m_toks.size() && m_toks[k].kind == SqlLexeme::Word
           && written(m_toks[k]).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool Writer::isMark(size_t k, QChar mark) const
{
    return k < m_toks.size() && m_toks[k].kind == SqlLexeme::Punct && m_toks[k].end - m_toks[k].at == 1
           && m_s[m_toks[k].at] == mark;
}

void Writer::put(QStringView piece, bool spaced)
{
    spaced = (spaced || m_carrySpace) && !m_glued;
    m_carrySpace = m_glued = false;
    if (!m_out.isEmpty() && !m_out.endsWith(' ')
        && (spaced || (!piece.isEmpty() && sqllex::isWordChar(m_out.back()) && sqllex::isWordChar(piece.front()))))
        m_out += ' ';
    m_out += piece;
}

void Writer::opening(const QString &piece, qsizetype at)
{
    putAt(piece, at);
    m_glued = true;
}

void Writer::token(size_t &k)
{
    const Token &t = m_toks[k];
    const QStringView w = written(t);
    switch (t.kind) {
    case SqlLexeme::Word:
    case SqlLexeme::QuotedName: {
        const QString name = t.kind == SqlLexeme::Word ? w.toString()
                                                       : sqllex::undoubled(w.mid(1, w.size() - 2),
                                                                           t.doubled,
                                                                           w.front() == '[' ? "]]" : "\"\"");
        // Owners: dbo.T names the table of this database.
        if (name.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && isMark(k + 1, '.')) {
            m_carrySpace = m_carrySpace || t.spaced;
            ++k;
            return;
        }
        if (t.kind == SqlLexeme::Word && w.startsWith('@'))
            refuse(QStringLiteral("variables (%1)").arg(name));
        if (t.kind == SqlLexeme::Word
            && (name.compare(QLatin1String("CLUSTERED"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("NONCLUSTERED"), Qt::CaseInsensitive) == 0))
            return;
        put(t.kind == SqlLexeme::Word ? name : quoteName(name), t.spaced);
        return;
    }
    case SqlLexeme::String: {
        const qsizetype open = w.front() == '\'' ? 1 : 2;
        put(quoteString(sqllex::undoubled(w.mid(open, w.size() - open - 1), t.doubled, "''")), t.spaced);
        return;
    }
    case SqlLexeme::Punct:
        if (w == u"." || w == u"," || w == u")") {
            m_carrySpace = m_glued = false;
            m_out += w;
            return;
        }
        if (w == u"!<" || w == u"!>")
            refuse(w.toString());
        put(w, t.spaced);
        return;
    default:
        put(w, t.spaced);
        return;
    }
}

void Writer::copy(qsizetype from, qsizetype to)
{
    for (size_t k = tokenAt(from); k < m_toks.size() && m_toks[k].at < to; ++k)
        if (m_toks[k].at < m_hintsFrom || m_toks[k].at >= m_hintsTo)
            token(k);
}

void Writer::through(const Node &n)
{
    through(n, n.at, [this](const Node &k, size_t) { node(k); });
}

// Expressions -----------------------------------------------------------------

void Writer::node(const Node &n)
{
    switch (n.kind) {
    case Kind::String:
    case Kind::Number:
        literal(n, nullptr);
        return;
    case Kind::Variable:
        refuse(QStringLiteral("variables (%1)").arg(n.text));
    case Kind::Binary:
        binary(n);
        return;
    case Kind::Like:
        through(n, n.at, [this](const Node &k, size_t i) { i == 1 ? value(k) : node(k); });
        return;
    case Kind::Between:
        through(n, n.at, [this](const Node &k, size_t i) { i == 0 ? operand(k, false) : value(k); });
        return;
    case Kind::In:
        list(n);
        return;
    case Kind::Call:
        call(n);
        return;
    case Kind::Cast:
        cast(n);
        return;
    case Kind::Subquery:
        subquery(n);
        return;
    case Kind::Items:
        ++m_selectList;
        through(n);
        --m_selectList;
        return;
    case Kind::Select:
        select(n);
        return;
    case Kind::Table:
        table(n);
        return;
    case Kind::Insert:
        insert(n);
        return;
    case Kind::Update:
        update(n);
        return;
    case Kind::Delete:
        deleteStatement(n);
        return;
    case Kind::Truncate:
        truncate(n);
        return;
    case Kind::ColumnDef:
        columnDef(n);
        return;
    case Kind::AlterTable:
        alterTable(n);
        return;
    case Kind::Constraint:
        if (n.text == QLatin1String("IDENTITY"))
            refuse(QStringLiteral("IDENTITY columns"));
        through(n);
        return;
    case Kind::Hint:
        return;
    case Kind::Option:
    case Kind::If:
    case Kind::Block:
    case Kind::Begin:
    case Kind::Commit:
    case Kind::Rollback:
        refuse(QStringLiteral("this statement here"));
    default:
        through(n);
        return;
    }
}

void Writer::value(const Node &n)
{
    m_slot = &n;
    node(n);
    m_slot = nullptr;
}

bool Writer::boundAt(const Node &n) const
{
    return m_bindable && m_slot == &n && m_selectList == 0 && isLiteral(n);
}

void Writer::literal(const Node &n, const Target *target)
{
    using LimitKind = sqlite_checks::Limit::Kind;
    const size_t k = tokenAt(n.at);
    const bool spaced = k < m_toks.size() && m_toks[k].spaced;
    const bool date = target ? SqlType::of(target->declared).isDate() : m_b.as(n).isDate();
    const sqlite_checks::Limit limit = target ? target->limit : sqlite_checks::Limit();
    if (boundAt(n)) {
        using As = DialectParameter::As;
        const As as = n.kind == Kind::Number ? As::Number : date ? As::Date : As::Text;
        m_parameters->push_back({m_toks[k].literal, as, limit});
        put(as == As::Text ? collated(QStringLiteral("?")) : QStringLiteral("?"), spaced);
        return;
    }
    if (n.kind == Kind::String && date) {
        put(quoteString(storedDate(n.text)), spaced);
        return;
    }
    if (sqlite_numbers::numeric(limit)) {
        put(numberInto(n, limit), spaced);
        return;
    }
    if (limit.kind != LimitKind::None)
        checkLimit(n, limit);
    if (n.kind == Kind::Number)
        put(n.text, spaced);
    else if (m_ddl)
        put(quoteString(n.text), spaced);
    else
        put(collated(quoteString(sqlite_checks::kept(n.text, limit))), spaced);
}

void Writer::wrap(const Node &n, const QString &open, const QString &close)
{
    opening(open, n.at);
    node(n);
    m_out += close;
}

// An operand of a comparison or of +: a text compared with or added to a
// number is taken as a number (the server's 245 when it is none), one
// compared with a date-time as a date-time.
void Writer::operand(const Node &n, bool literals, bool bindable)
{
    const SqlType own = m_b.type(n), as = m_b.as(n);
    if (own.isText() && (literals || !isLiteral(n))) {
        if (as.isNumber())
            return wrap(n, QStringLiteral("sqlsrv_number("), QStringLiteral(")"));
        if (as.isDate() && !isLiteral(n))
            return wrap(n, QStringLiteral("sqlsrv_datetime("), QStringLiteral(")"));
    }
    bindable ? value(n) : node(n);
}

void Writer::binary(const Node &n)
{
    const QString &op = n.text;
    if (isComparison(op)) {
        // A quoted day compared with a value whose type is not known (no
        // column of a table the schema lacks) is refused rather than
        // compared as a text.
        for (size_t i = 0; i < 2; ++i) {
            const Node &text = n.kids[i], &other = n.kids[1 - i];
            QString stored;
            if (text.kind == Kind::String && other.kind != Kind::Column && !m_b.type(other).known()
                && sqlite_datetime::fromText(text.text, stored) == sqlite_datetime::Reading::Date
                && std::any_of(text.text.begin(), text.text.end(), [](QChar c) {
                       return c == '/' || c == '-' || c == '.';
                   }))
                refuse(QStringLiteral("comparing the date '%1' with a value whose type it cannot tell").arg(text.text));
        }
        through(n, n.at, [this](const Node &k, size_t) { operand(k, false); });
        return;
    }
    static const QStringList arithmetic = {"+", "-", "*", "/", "%"};
    if (!arithmetic.contains(op))
        return through(n);
    const SqlType t = m_b.type(n);
    const SqlType left = m_b.type(n.kids[0]), right = m_b.type(n.kids[1]);
    if (t.isText() && op == QLatin1String("+"))
        return infix(n, QStringLiteral("||"), [this](const Node &k, size_t) { node(k); });
    if (left.isDate() || right.isDate())
        refuse(QStringLiteral("%1 a date-time ('%2')")
                   .arg(op == QLatin1String("+") ? QStringLiteral("adding to") : QStringLiteral("subtracting from"),
                        m_s.mid(n.at, n.end - n.at)));
    if (!t.isNumber())
        throw DialectError(
            QStringLiteral("The embedded database does not know the types of the operands of %1 in '%2'.")
                .arg(op, m_s.mid(n.at, n.end - n.at)));
    // The engine's own modulo would cut reals to integers, where the server refuses it.
    if (t.isApprox() && op == QLatin1String("%"))
        refuse(QStringLiteral("the modulo of real numbers ('%1')").arg(m_s.mid(n.at, n.end - n.at)));
    // Computed as the server computes in its type: whole numbers and money
    // exact and in their range, decimals to their scale, floats within
    // theirs (the engine's own would turn an int past its range into a real,
    // divide amounts as doubles and give an infinity).
    opening(QStringLiteral("sqlsrv_arith("), n.at);
    infix(n, QStringLiteral(","), [this](const Node &k, size_t) { operand(k, true); });
    m_out += QStringLiteral(", '%1', '%2')").arg(op, t.name());
}

// A binary node with its operator written as `op`, each operand printed by
// `kid`; the parentheses around its operands are its own text.
template<class Kid>
void Writer::infix(const Node &n, const QString &op, Kid &&kid)
{
    copy(n.at, n.kids[0].at);
    kid(n.kids[0], 0);
    for (size_t k = tokenAt(n.kids[0].end); k < m_toks.size() && m_toks[k].at < n.kids[1].at; ++k)
        if (m_toks[k].kind == SqlLexeme::Punct && written(m_toks[k]) == n.text)
            put(op, m_toks[k].spaced);
        else
            token(k);
    kid(n.kids[1], 1);
    copy(n.kids[1].end, n.end);
}

// IN (items): each a value; one in parentheses of its own is no plain item
// and stays written.
void Writer::list(const Node &in)
{
    if (in.kids.size() == 2 && (in.kids[1].kind == Kind::Select || in.kids[1].kind == Kind::SetOp)) {
        through(in, in.at, [this](const Node &k, size_t i) { i == 0 ? operand(k, false) : node(k); });
        return;
    }
    const size_t open = tokenAt(in.kids[0].end);
    size_t paren = open;
    while (paren < m_toks.size() && !isMark(paren, '('))
        ++paren;
    through(in, in.at, [&](const Node &k, size_t i) {
        if (i == 0)
            return operand(k, false);
        const size_t at = tokenAt(k.at);
        operand(k, false, at >= 1 && (i == 1 ? at - 1 == paren : isMark(at - 1, ',')));
    });
}

void Writer::call(const Node &n)
{
    const QString f = n.text.toUpper();
    // The server's functions the engine answers as the server does, by its
    // own or SQLite's with the same meaning; any other is refused, the
    // server's own as not supported, SQLite's and unknown names as the
    // server refuses a name it does not know.
    static const QSet<QString> modelled = {"COUNT",    "SUM",       "AVG",     "MIN",   "MAX",   "ISNULL",
                                           "COALESCE", "NULLIF",    "IIF",     "LEFT",  "RIGHT", "SUBSTRING",
                                           "LTRIM",    "RTRIM",     "TRIM",    "UPPER", "LOWER", "LEN",
                                           "CHAR",     "CHARINDEX", "GETDATE", "ABS",   "SIGN",  "ROUND",
                                           "FLOOR",    "CEILING",   "SQRT",    "EXP",   "LOG10", "PI",
                                           "SIN",      "COS",       "TAN",     "ASIN",  "ACOS",  "ATAN"};
    if (!modelled.contains(f)) {
        if (sqlbind::rules::isServerFunction(f))
            refuse(QStringLiteral("the function %1").arg(f));
        throw DialectError(QStringLiteral("'%1' is not a recognized built-in function name.").arg(n.text),
                           DB_E_ERRORSINCOMMAND,
                           QStringLiteral("42000"),
                           195);
    }
    // ROUND's third argument cuts instead of rounding, which the engine's does not.
    if (f == QLatin1String("ROUND") && n.kids.size() != 2)
        refuse(QStringLiteral("ROUND with other than two arguments"));
    // ABS and ROUND of a whole number keep it in its type's range (ABS of
    // the smallest int is the server's 8115).
    const SqlType result = m_b.type(n);
    const bool ranged = (f == QLatin1String("ABS") || f == QLatin1String("ROUND")) && result.isWhole();
    if (ranged)
        opening(QStringLiteral("sqlsrv_arith("), n.at);
    // The name runs up to the call's "(".
    size_t paren = tokenAt(n.at);
    while (paren < m_toks.size() && !isMark(paren, '('))
        ++paren;
    const qsizetype args = paren < m_toks.size() ? m_toks[paren].at : n.end;
    static const QStringList texts
        = {"ISNULL", "LEFT", "RIGHT", "LTRIM", "RTRIM", "SUBSTRING", "UPPER", "LOWER", "REPLACE"};
    bool collate = !m_ddl && texts.contains(f);
    if (f == "SUM" && !n.distinct && n.kids.size() == 1) {
        // SUM of an amount (money or a decimal, a column's or an expression's)
        // adds in units of its last decimal: exact, or refused.
        const sqlite_checks::Limit limit = sqlite_checks::limitOf(m_b.type(n.kids[0]).name());
        const bool units = limit.kind == sqlite_checks::Limit::Kind::Money && limit.scale <= 8;
        putAt(units ? QStringLiteral("sqlsrv_sum%1").arg(limit.scale) : QStringLiteral("sqlsrv_sum"), n.at);
        through(n, args, [this](const Node &k, size_t) { node(k); });
    } else if (f == "AVG" && !m_ddl) {
        average(n, args);
    } else if ((f == "ISNULL" || f == "COALESCE") && !m_ddl) {
        if (f == "ISNULL")
            putAt(QStringLiteral("IFNULL"), n.at);
        else
            copy(n.at, args);
        const bool date = !n.kids.empty() && m_b.type(n.kids[0]).isDate();
        collate = collate && !date;
        ifNull(n, args, f == "COALESCE");
    } else if (f == "LEFT" || f == "RIGHT") {
        putAt(f == "LEFT" ? QStringLiteral("sqlsrv_left") : QStringLiteral("sqlsrv_right"), n.at);
        through(n, args, [this](const Node &k, size_t) { node(k); });
    } else if (f == "ISNULL") {
        putAt(QStringLiteral("IFNULL"), n.at);
        through(n, args, [this](const Node &k, size_t) { node(k); });
    } else {
        through(n);
    }
    // Text functions lose the column's collation: their result gets it back,
    // so trimmed or cut values still compare as the server compares them.
    if (collate)
        m_out += collated(QString());
    if (ranged)
        m_out += QStringLiteral(", 0, '+', '%1')").arg(result.name());
}

// AVG keeps its argument's type: a whole number's is cut, an amount's rounded.
void Writer::average(const Node &n, qsizetype from)
{
    const SqlType t = n.kids.size() == 1 ? m_b.type(n.kids[0]) : SqlType();
    const auto plain = [this](const Node &k, size_t) { node(k); };
    if (t.isWhole()) {
        putAt(QStringLiteral("sqlsrv_avg_int"), n.at);
    } else if (t.isApprox()) {
        copy(n.at, from);
    } else if (t.base == SqlType::Base::Money || t.base == SqlType::Base::SmallMoney) {
        putAt(QStringLiteral("sqlsrv_avg_money"), n.at);
    } else if (t.base == SqlType::Base::Decimal && !n.distinct) {
        putAt(QStringLiteral("sqlsrv_avg_decimal"), n.at);
        through(n, from, [&](const Node &k, size_t) {
            node(k);
            m_out += QStringLiteral(", %1").arg(t.scale);
        });
        return;
    } else {
        refuse(QStringLiteral("AVG of a value whose type it cannot tell"));
    }
    through(n, from, plain);
}

// ISNULL(value, other) takes the type of its value: the other converted to
// it. COALESCE(date, ...) converts the others to dates.
void Writer::ifNull(const Node &n, qsizetype from, bool coalesce)
{
    if (coalesce) {
        // Every value converted to the type of all (COALESCE(M, 'x') is the
        // server's 235, COALESCE(N, 1.5) a decimal): each of another type.
        const SqlType all = m_b.type(n);
        const QString target = all.isDate() || all.isText() || !all.known() || all.base == SqlType::Base::Null
                                   ? QString()
                                   : sqlite_typed::castTarget(all.name());
        through(n, from, [&](const Node &k, size_t) {
            const SqlType own = m_b.type(k);
            if (k.kind == Kind::Null || !own.known() || own.base == all.base)
                return node(k);
            if (all.isDate())
                return wrap(k, QStringLiteral("sqlsrv_datetime("), QStringLiteral(")"));
            if (target.isEmpty())
                return node(k);
            wrap(k, QStringLiteral("sqlsrv_cast("), QStringLiteral(", '%1', '%2')").arg(target, sourceType(own)));
        });
        return;
    }
    const SqlType t = n.kids.empty() ? SqlType() : m_b.type(n.kids[0]);
    // A text of unknown length (a function's result) is not cut.
    const QString target = t.isDate() || !t.known() || t.base == SqlType::Base::Null || (t.isText() && t.length == 0)
                               ? QString()
                               : sqlite_typed::castTarget(t.name());
    through(n, from, [&](const Node &k, size_t i) {
        if (i == 0 || k.kind == Kind::Null || i > 1)
            return node(k);
        if (t.isDate())
            return wrap(k, QStringLiteral("sqlsrv_datetime("), QStringLiteral(")"));
        if (target.isEmpty())
            return node(k);
        wrap(k, QStringLiteral("sqlsrv_cast("), QStringLiteral(", '%1', '%2')").arg(target, sourceType(m_b.type(k))));
    });
}

// CAST(value AS type) and CONVERT(type, value) as the server converts.
void Writer::cast(const Node &n)
{
    if (n.text == QLatin1String("CONVERT"))
        refuse(QStringLiteral("the function CONVERT"));
    const Node &type = n.kids[0], &v = n.kids[1];
    const QString target = sqlite_typed::castTarget(type.text);
    if (target.isEmpty())
        refuse(QStringLiteral("%1 to %2").arg(n.text, type.text));
    // A date-time the server turns into days since 1900 or into a text in its
    // language's words; the engine holds neither.
    if (target != QLatin1String("DATETIME") && m_b.type(v).isDate())
        refuse(QStringLiteral("%1 of a date-time to %2").arg(n.text, type.text));
    if (target == QLatin1String("DATETIME")) {
        opening(QStringLiteral("sqlsrv_datetime("), n.at);
        node(v);
        m_out += ')';
        return;
    }
    opening(QStringLiteral("sqlsrv_cast("), n.at);
    node(v);
    m_out += QStringLiteral(", '%1', '%2')").arg(target, sourceType(m_b.type(v)));
}

// A subquery used as a value gives at most one row, or fails with the
// server's error 512: its value goes through sqlsrv_single with the count
// of its rows. One that cannot give more (TOP 1, a lone aggregate) goes as
// it is.
void Writer::subquery(const Node &n)
{
    const Node &q = n.kids[0];
    if (q.kind == Kind::SetOp)
        refuse(QStringLiteral("UNION in a subquery used as a value"));
    if (q.kind == Kind::Select && q.distinct)
        refuse(QStringLiteral("SELECT DISTINCT in a subquery used as a value"));
    m_single = &q;
    through(n);
}

} // namespace ado::sqliteprint

#include "platform/ado/sqlite_dialect.h"

#include "platform/ado/sql_batch.h"
#include "platform/ado/sql_lexer.h"
#include "platform/ado/sql_parser.h"
#include "platform/ado/sqlite_datetime.h"
#include "platform/ado/sqlite_numbers.h"
#include "platform/ado/sqlite_typed.h"
#include "platform/ado/sqlite_values.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace ado {
namespace {

struct Token
{
    using Kind = SqlLexeme::Kind;
    static constexpr Kind Space = SqlLexeme::Space, Comment = SqlLexeme::Comment, String = SqlLexeme::String,
                          Word = SqlLexeme::Word, QuotedName = SqlLexeme::QuotedName, Number = SqlLexeme::Number,
                          Punct = SqlLexeme::Punct;
    Kind kind;
    QString text; // as written (for String: the content, quotes removed and '' undone; none for Space and Comment)
    bool newline = false; // Space or Comment holding a line break
    int literal = -1;     // String or Number: its place among the batch's literals
    qsizetype at = 0;     // where it is written
    QString upper() const { return text.toUpper(); }
    bool significant() const { return kind != Space && kind != Comment; }
    bool is(const char *word) const
    {
        return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool punct(QChar c) const { return kind == Punct && text.size() == 1 && text[0] == c; }
};

using Tokens = std::vector<Token>;

using Lexeme = SqlLexeme;
using Lexemes = std::vector<Lexeme>;
using Lexer = SqlLexer;
using sqlbatch::definesNothing;
using sqlbatch::splitBatch;
using sqllex::isWordChar;
using sqllex::undoubled;

Lexemes lex(const QString &s)
{
    Lexemes out;
    Lexer lexer(s);
    for (Lexeme l{Token::Space}; lexer.next(l);)
        out.push_back(l);
    return out;
}

// The tokens of lex(), with their texts; `literals` counts the literals before them.
Tokens tokensOf(const QString &s, const Lexemes &lexemes, int &literals)
{
    Tokens out;
    out.reserve(lexemes.size());
    for (const Lexeme &l : lexemes) {
        const QStringView written = QStringView(s).mid(l.at, l.end - l.at);
        Token t{l.kind, {}, l.newline, -1, l.at};
        switch (l.kind) {
        case Token::Space:
        case Token::Comment:
            break;
        case Token::String: {
            const qsizetype open = written.front() == '\'' ? 1 : 2;
            t.text = undoubled(written.mid(open, written.size() - open - 1), l.doubled, "''");
            t.literal = literals++;
            break;
        }
        case Token::QuotedName:
            t.text = undoubled(written.mid(1, written.size() - 2), l.doubled, "]]");
            break;
        case Token::Number:
            t.literal = literals++;
            t.text = written.toString();
            break;
        default:
            t.text = written.toString();
            break;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Significant tokens of a statement, with their paren depth (never below 0).
struct Sig
{
    const Token *tok;
    int depth;
    bool spaced; // written with blanks (or a comment) in front
};

// A ")" that closes nothing is the server's syntax error, found before
// anything runs; the readers below index by depth and never see one below 0.
std::vector<Sig> significant(const Tokens &toks)
{
    std::vector<Sig> out;
    int depth = 0;
    bool spaced = false;
    for (const Token &t : toks) {
        if (!t.significant()) {
            spaced = true;
            continue;
        }
        if (t.punct(')') && --depth < 0)
            throw DialectError(QStringLiteral("Incorrect syntax near ')'."),
                               DB_E_ERRORSINCOMMAND,
                               QStringLiteral("42000"),
                               102);
        out.push_back({&t, depth, spaced});
        spaced = false;
        if (t.punct('('))
            ++depth;
    }
    return out;
}

// A statement of a batch as splitBatch cuts it: its tokens and its trees,
// which the parser read before anything of the batch runs.
struct Piece
{
    Tokens tokens;
    std::vector<sqlast::Node> trees;
};

std::vector<Piece> read(const QString &batch)
{
    std::vector<Piece> out;
    int literals = 0;
    splitBatch(batch, [&](const Lexemes &statement) {
        out.push_back({tokensOf(batch, statement, literals), sqlparse::parse(batch, statement)});
    });
    return out;
}

QString quoteString(const QString &s)
{
    QString q = s;
    q.replace('\'', QLatin1String("''"));
    return '\'' + q + '\'';
}

QString quoteName(const QString &s)
{
    QString q = s;
    q.replace('"', QLatin1String("\"\""));
    return '"' + q + '"';
}

QString text(const Token &t)
{
    switch (t.kind) {
    case Token::String:
        return quoteString(t.text);
    case Token::QuotedName:
        return quoteName(t.text);
    default:
        return t.text;
    }
}

const QSet<QString> &textTypes()
{
    static const QSet<QString> types = {"CHAR", "VARCHAR", "NCHAR", "NVARCHAR", "TEXT", "NTEXT"};
    return types;
}

bool isName(const Token &t)
{
    return t.kind == Token::Word || t.kind == Token::QuotedName;
}

// The type names the engine reads back as dates (see the provider's columns).
bool isDateType(const QString &type)
{
    const QString up = type.toUpper();
    return up.contains(QLatin1String("DATE")) || up.contains(QLatin1String("TIME"));
}

// The parts of a dotted name starting at `j` (a, a.b, a.b.c); `after` is the
// index past it.
QStringList dottedName(const std::vector<Sig> &sig, size_t j, size_t &after)
{
    QStringList parts;
    while (j < sig.size() && isName(*sig[j].tok)) {
        parts << sig[j].tok->text.toUpper();
        ++j;
        if (j + 1 >= sig.size() || !sig[j].tok->punct('.'))
            break;
        ++j;
    }
    after = j;
    return parts;
}

QString lastPart(const std::vector<Sig> &sig, size_t j, size_t &after)
{
    const QStringList parts = dottedName(sig, j, after);
    return parts.isEmpty() ? QString() : parts.back();
}

bool isComparison(const Token &t)
{
    static const QSet<QString> ops = {"=", "<>", "!=", "<", "<=", ">", ">="};
    return t.kind == Token::Punct && ops.contains(t.text);
}

// For each token, where the run of plain values and commas that ends just
// before it begins at its depth: IN ('a', 'b', ...) lists are read in one
// pass, not by walking back from each of their items.
std::vector<size_t> plainRunStarts(const std::vector<Sig> &sig)
{
    std::vector<size_t> from(sig.size());
    for (size_t i = 0; i < sig.size(); ++i) {
        const Token *prev = i > 0 ? sig[i - 1].tok : nullptr;
        const bool plain = prev && sig[i - 1].depth == sig[i].depth
                           && (prev->kind == Token::String || prev->kind == Token::Number || prev->punct(','));
        from[i] = plain ? from[i - 1] : i;
    }
    return from;
}

// Where a statement meets its date columns, and the values it writes into
// columns the server checks. A string literal compared with a date column,
// set into one (UPDATE ... SET) or inserted at one's place names a
// date-time; any other literal is text. Such a literal is written in the
// stored form, as every date column holds (a file is brought to it on open),
// so the comparison is bytewise and an index on the column serves it.
// A literal written into a column with a limit is checked against it; any
// other value written into a date column or one with a limit goes through
// the engine's conversion or check on its way.
struct DatePlaces
{
    std::vector<bool> literal;               // a string literal that names a date-time
    std::vector<sqlite_checks::Limit> limit; // a literal written into a column with a limit
    std::vector<QString> open;               // a value converted or checked starts here
    std::vector<QString> close;              // and ends here
    std::vector<int> sumDecimals;            // SUM of a money or decimal column: its decimals; -1 for others
    explicit DatePlaces(size_t n)
        : literal(n, false)
        , limit(n)
        , open(n)
        , close(n)
        , sumDecimals(n, -1)
    {}
    // A value from `s` to `e` converted or checked, inside any conversion added before at `s`.
    void wrap(size_t s, size_t e, const QString &opening, const QString &closing)
    {
        open[s] += opening;
        close[e].prepend(closing);
    }
};

[[noreturn]] void refuse(const QString &what);

// Finds the places of DatePlaces in one statement.
class DatePlaceFinder
{
public:
    DatePlaceFinder(const std::vector<Sig> &sig, const DateColumns &dates)
        : sig(sig)
        , dates(dates)
        , places(sig.size())
    {}

    DatePlaces find()
    {
        if ((dates.byTable.isEmpty() && dates.limits.isEmpty()) || sig.empty())
            return std::move(places);
        first = sig.front().tok->upper();
        size_t after = 0;
        // UPDATE's own columns go unqualified in its SET and WHERE.
        updated = first == "UPDATE" ? lastPart(sig, 1, after) : QString();
        // UPDATE's SET: the column at `j` is one it sets, not one it compares.
        for (size_t k = 0; first == "UPDATE" && k < sig.size(); ++k)
            if (sig[k].depth == 0 && sig[k].tok->is("SET")) {
                setAt = k;
                break;
            }
        literals();
        dateLists();
        if (setAt != 0)
            setValues();
        if (first == "INSERT")
            insertValues();
        return std::move(places);
    }

private:
    QString tableOf(const QStringList &parts, int depth) const
    {
        if (parts.size() >= 2)
            return parts[parts.size() - 2];
        return depth == 0 ? updated : QString();
    }
    // Where the dotted name ending at `j` starts.
    size_t nameStart(size_t j) const
    {
        while (j >= 2 && sig[j - 1].tok->punct('.') && isName(*sig[j - 2].tok))
            j -= 2;
        return j;
    }
    // A column reference ending at `j` / starting at `j`.
    bool columnEndingAt(size_t j) const
    {
        if (j >= sig.size() || !isName(*sig[j].tok))
            return false;
        QStringList parts{sig[j].tok->text.toUpper()};
        while (j >= 2 && sig[j - 1].tok->punct('.') && isName(*sig[j - 2].tok)) {
            parts.prepend(sig[j - 2].tok->text.toUpper());
            j -= 2;
        }
        if (j >= 1 && sig[j - 1].tok->punct('.'))
            return false;
        return dates.has(tableOf(parts, sig[j].depth), parts.back());
    }
    // Its last token, or 0 when there is none.
    size_t columnStartingAt(size_t j) const
    {
        size_t end = 0;
        const QStringList parts = dottedName(sig, j, end);
        if (parts.isEmpty() || (end < sig.size() && sig[end].tok->punct('(')))
            return 0;
        return dates.has(tableOf(parts, sig[j].depth), parts.back()) ? end - 1 : 0;
    }
    // The column in front of a keyword at `k` (col [NOT] BETWEEN, col [NOT] IN): its last token, or 0.
    size_t columnBefore(size_t k) const
    {
        if (k >= 1 && sig[k - 1].tok->is("NOT"))
            --k;
        return k >= 1 && columnEndingAt(k - 1) ? k - 1 : 0;
    }
    bool assigned(size_t j) const
    {
        const size_t start = nameStart(j);
        return setAt != 0 && start > setAt && sig[start].depth == 0
               && (start == setAt + 1 || sig[start - 1].tok->punct(','));
    }
    // String literals compared with a date column, or between or in a list
    // beside one.
    void literals()
    {
        std::vector<bool> &at = places.literal;
        std::vector<size_t> runFrom;
        for (size_t i = 0; i < sig.size(); ++i) {
            if (sig[i].tok->kind != Token::String)
                continue;
            if ((i >= 2 && isComparison(*sig[i - 1].tok) && columnEndingAt(i - 2))
                || (i + 2 < sig.size() && isComparison(*sig[i + 1].tok) && columnStartingAt(i + 2) != 0)
                || (i >= 1 && sig[i - 1].tok->is("BETWEEN") && columnBefore(i - 1) != 0)
                || (i >= 3 && sig[i - 1].tok->is("AND") && sig[i - 3].tok->is("BETWEEN") && columnBefore(i - 3) != 0)) {
                at[i] = true;
            } else {
                // IN ('...', '...'): a list of plain values only, never a subquery.
                if (runFrom.empty())
                    runFrom = plainRunStarts(sig);
                const size_t j = runFrom[i];
                if (j >= 2 && sig[j - 1].tok->punct('(') && sig[j - 2].tok->is("IN") && columnBefore(j - 2) != 0)
                    at[i] = true;
            }
        }
    }

    // A date column's IN list whose texts are not all plain items, as in
    // IN ('1/2/24', ('2/2/24')): the others would be compared as texts, not
    // as days, so the list is refused rather than answered otherwise.
    void dateLists()
    {
        const std::vector<bool> &at = places.literal;
        for (size_t k = 2; k + 1 < sig.size(); ++k) {
            if (!sig[k].tok->punct('(') || !sig[k - 1].tok->is("IN") || columnBefore(k - 1) == 0
                || sig[k + 1].tok->is("SELECT"))
                continue;
            const int items = sig[k].depth + 1;
            for (size_t j = k + 1; j < sig.size() && sig[j].depth >= items; ++j) {
                if (sig[j].tok->kind != Token::String || at[j])
                    continue;
                const bool wrapped = sig[j - 1].tok->punct('(') && j + 1 < sig.size() && sig[j + 1].tok->punct(')');
                if (sig[j].depth == items || wrapped)
                    refuse(QStringLiteral("this list of dates (write each day as a plain item)"));
            }
        }
    }

    // A value written into a column, from `from` to `to`: a lone literal is
    // read or checked here, anything else by the engine.
    void into(const QString &table, const QString &column, size_t from, size_t to)
    {
        std::vector<bool> &at = places.literal;
        if (from >= to)
            return;
        const Token &only = *sig[from].tok;
        const bool lone = to == from + 1;
        if (lone && only.is("NULL"))
            return;
        if (dates.has(table, column)) {
            if (lone && only.kind == Token::String) {
                at[from] = true;
                return;
            }
        } else if (lone && (only.kind == Token::String || only.kind == Token::Number)) {
            places.limit[from] = dates.limit(table, column);
            return;
        }
        QString open, close;
        if (conversion(table, column, open, close))
            places.wrap(from, to - 1, open, close);
    }

    // What converts or checks a value written into a column; false when nothing does.
    bool conversion(const QString &table, const QString &column, QString &open, QString &close) const
    {
        using Kind = sqlite_checks::Limit::Kind;
        const sqlite_checks::Limit limit = dates.limit(table, column);
        if (dates.has(table, column)) {
            open = QStringLiteral("sqlsrv_datetime(");
            close = QStringLiteral(")");
        } else if (limit.kind == Kind::None) {
            return false;
        } else if (limit.kind == Kind::Text) {
            open = QStringLiteral("sqlsrv_text(");
            close = QStringLiteral(", %1)").arg(limit.length);
        } else {
            open = sqlite_numbers::functionOf(limit) + QLatin1Char('(');
            close = QStringLiteral(", %1, %2, %3)")
                        .arg(QString::number(limit.minimum, 'f', limit.scale),
                             QString::number(limit.maximum, 'f', limit.scale))
                        .arg(limit.scale);
        }
        return true;
    }

    // SET c = value, ...: each value at depth 0 up to the next comma, FROM or WHERE.
    void setValues()
    {
        for (size_t j = setAt + 1; j + 2 < sig.size(); ++j) {
            if (!(sig[j + 1].tok->punct('=') && sig[j + 1].depth == 0 && assigned(j)))
                continue;
            const size_t start = nameStart(j);
            QStringList parts;
            for (size_t k = start; k <= j; k += 2)
                parts << sig[k].tok->text.toUpper();
            size_t end = j + 2;
            while (end < sig.size()
                   && !(sig[end].depth == 0
                        && (sig[end].tok->punct(',') || sig[end].tok->is("FROM") || sig[end].tok->is("WHERE"))))
                ++end;
            into(tableOf(parts, 0), parts.back(), j + 2, end);
            j = end;
        }
    }

    void insertValues()
    {
        size_t j = 1;
        if (j < sig.size() && sig[j].tok->is("INTO"))
            ++j;
        size_t after = 0;
        const QString table = lastPart(sig, j, after);
        j = after;
        QStringList columns;
        if (j < sig.size() && sig[j].tok->punct('(')) {
            for (++j; j < sig.size() && !sig[j].tok->punct(')'); ++j)
                if (isName(*sig[j].tok))
                    columns << sig[j].tok->text.toUpper();
            ++j;
        } else {
            columns = dates.order.value(table);
        }
        auto intoItem = [&](qsizetype item, size_t from, size_t to) {
            if (item < columns.size())
                into(table, columns[item], from, to);
        };
        if (j < sig.size() && sig[j].tok->is("VALUES")) {
            qsizetype item = 0;
            size_t itemFrom = j + 2;
            for (++j; j < sig.size(); ++j) {
                const Token &t = *sig[j].tok;
                if (sig[j].depth == 0 && t.punct('(')) {
                    item = 0;
                    itemFrom = j + 1;
                } else if ((sig[j].depth == 1 && t.punct(',')) || (sig[j].depth == 0 && t.punct(')'))) {
                    intoItem(item, itemFrom, j);
                    ++item;
                    itemFrom = j + 1;
                }
            }
        } else if (j < sig.size() && sig[j].tok->is("SELECT")) {
            if (!insertSelect(j, intoItem))
                insertSelectAll(table, columns, j);
        }
    }

    // INSERT ... SELECT * (or t.*): its rows come through a WITH of as many
    // columns as the insert takes, each converted or checked for its column.
    void insertSelectAll(const QString &table, const QStringList &columns, size_t j)
    {
        if (columns.isEmpty())
            return;
        QStringList items, names;
        bool any = false;
        for (qsizetype k = 0; k < columns.size(); ++k) {
            const QString name = QStringLiteral("c%1").arg(k + 1);
            names << name;
            QString open, close;
            any = conversion(table, columns[k], open, close) || any;
            items << open + name + close;
        }
        if (!any)
            return;
        places.wrap(j,
                    sig.size() - 1,
                    QStringLiteral("WITH sqlsrv_rows(%1) AS (").arg(names.join(QLatin1String(", "))),
                    QStringLiteral(") SELECT %1 FROM sqlsrv_rows").arg(items.join(QLatin1String(", "))));
    }

    // INSERT ... SELECT: the items of its own select list, each up to its
    // AS; false for a list with *.
    bool insertSelect(size_t j, const std::function<void(qsizetype, size_t, size_t)> &intoItem)
    {
        size_t k = j + 1;
        if (k < sig.size() && (sig[k].tok->is("DISTINCT") || sig[k].tok->is("ALL")))
            ++k;
        if (k + 1 < sig.size() && sig[k].tok->is("TOP"))
            k += 2;
        static const QSet<QString> listEnds
            = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT", "INTERSECT"};
        std::vector<std::pair<size_t, size_t>> items;
        size_t itemFrom = k, valueEnd = 0;
        bool star = false;
        for (; k <= sig.size(); ++k) {
            const bool end = k == sig.size() || (sig[k].depth == 0 && listEnds.contains(sig[k].tok->upper()));
            if (end || (sig[k].depth == 0 && sig[k].tok->punct(','))) {
                items.push_back({itemFrom, valueEnd != 0 ? valueEnd : k});
                itemFrom = k + 1;
                valueEnd = 0;
                if (end)
                    break;
            } else if (sig[k].depth == 0 && sig[k].tok->punct('*') && (k == itemFrom || sig[k - 1].tok->punct('.'))) {
                star = true;
            } else if (sig[k].depth == 0 && valueEnd == 0 && k > itemFrom && sig[k].tok->is("AS")) {
                valueEnd = k;
            }
        }
        for (qsizetype item = 0; !star && item < qsizetype(items.size()); ++item)
            intoItem(item, items[size_t(item)].first, items[size_t(item)].second);
        return !star;
    }

    const std::vector<Sig> &sig;
    const DateColumns &dates;
    DatePlaces places;
    QString first;
    QString updated;
    size_t setAt = 0;
};

DatePlaces datePlaces(const std::vector<Sig> &sig, const DateColumns &dates)
{
    return DatePlaceFinder(sig, dates).find();
}

// What a CREATE, ALTER or DROP TABLE does to the date columns.
void learnSchema(const std::vector<Sig> &sig, DateColumns &dates)
{
    size_t k = 0;
    while (k + 1 < sig.size()
           && !(sig[k].depth == 0 && sig[k + 1].tok->is("TABLE")
                && (sig[k].tok->is("CREATE") || sig[k].tok->is("ALTER") || sig[k].tok->is("DROP"))))
        ++k;
    if (k + 1 >= sig.size())
        return;
    size_t j = 0;
    const QString table = lastPart(sig, k + 2, j);
    if (table.isEmpty())
        return;
    const QString verb = sig[k].tok->upper();
    if (verb == "DROP") {
        dates.byTable.remove(table);
        dates.order.remove(table);
        dates.limits.remove(table);
        dates.types.remove(table);
        return;
    }
    auto define = [&](size_t c) {
        if (c + 1 < sig.size() && isName(*sig[c].tok) && sig[c + 1].tok->kind == Token::Word) {
            const QString column = sig[c].tok->text.toUpper();
            if (!dates.order[table].contains(column))
                dates.order[table] << column;
            if (isDateType(sig[c + 1].tok->text))
                dates.byTable[table].insert(column);
            else
                dates.byTable[table].remove(column);
            QString type = sig[c + 1].tok->text;
            for (size_t k = c + 2; k < sig.size() && sig[c + 2].tok->punct('('); ++k) {
                type += sig[k].tok->text;
                if (sig[k].tok->punct(')'))
                    break;
            }
            dates.types[table].insert(column, type.toUpper());
            const sqlite_checks::Limit limit = sqlite_checks::limitOf(type);
            if (limit.kind != sqlite_checks::Limit::Kind::None)
                dates.limits[table].insert(column, limit);
            else
                dates.limits[table].remove(column);
        }
    };
    if (verb == "CREATE") {
        dates.byTable.insert(table, {});
        dates.order.insert(table, {});
        dates.limits.insert(table, {});
        dates.types.insert(table, {});
        static const QSet<QString> constraints = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"};
        for (; j < sig.size(); ++j)
            if (sig[j].depth == 1 && (sig[j - 1].tok->punct('(') || sig[j - 1].tok->punct(','))
                && !constraints.contains(sig[j].tok->upper()))
                define(j);
        return;
    }
    // ALTER TABLE t ADD [COLUMN] c type / ALTER COLUMN c type / DROP COLUMN c
    if (j >= sig.size())
        return;
    const QString action = sig[j].tok->upper();
    if (++j < sig.size() && sig[j].tok->is("COLUMN"))
        ++j;
    if (action == "DROP" && j < sig.size()) {
        dates.byTable[table].remove(sig[j].tok->text.toUpper());
        dates.limits[table].remove(sig[j].tok->text.toUpper());
        dates.types[table].remove(sig[j].tok->text.toUpper());
        dates.order[table].removeAll(sig[j].tok->text.toUpper());
    } else if (action == "ADD" || action == "ALTER") {
        define(j);
    }
}

[[noreturn]] void refuse(const QString &what)
{
    throw DialectError(QStringLiteral("The embedded database does not support %1.").arg(what));
}

// Whether the call at `i` is SUM(DISTINCT ...), which the engine's own SUM keeps.
bool sumsDistinct(const std::vector<Sig> &sig, size_t i)
{
    return i + 2 < sig.size() && sig[i + 2].tok->is("DISTINCT");
}

// A literal written into a column with a limit: the server's refusal when it does not fit.
void checkLimit(const Token &t, const sqlite_checks::Limit &limit)
{
    using namespace sqlite_checks;
    if (t.kind == Token::String ? fits(t.text, limit) : fits(t.text.toDouble(), limit))
        return;
    const Refusal r = t.kind == Token::String ? truncated() : overflow(limit);
    throw DialectError(r.message, r.number, r.sqlState, r.nativeError);
}

// A literal written into a numeric column, as the column keeps it; the server's refusal when it cannot.
QString numberInto(const Token &t, const sqlite_checks::Limit &limit)
{
    using Kind = sqlite_checks::Limit::Kind;
    // A number a float takes as written, a whole one an int or amount takes when it fits.
    if (t.kind == Token::Number
        && (limit.kind == Kind::Real
            || (limit.kind != Kind::Bit && std::all_of(t.text.begin(), t.text.end(), [](QChar c) { return c.isDigit(); })
                && t.text.size() <= 15 && sqlite_checks::fits(t.text.toDouble(), limit))))
        return t.text;
    sqlite_numbers::Kept kept;
    if (const auto r = sqlite_numbers::ofText(t.text, t.kind == Token::String, limit, kept))
        throw DialectError(r->message, r->number, r->sqlState, r->nativeError);
    return kept.sql();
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

// Which literals of a statement can be bound instead of written: those that
// stand for a value (compared, set, inserted, listed after IN), outside any
// select list, whose text names the column of an unnamed expression. Other
// literals may be where the engine wants one written (a type's size, a column
// number in ORDER BY), and statements that define things take none.
std::vector<bool> valueLiterals(const std::vector<Sig> &sig)
{
    std::vector<bool> at(sig.size(), false);
    const QString first = sig.front().tok->upper();
    if (first != "SELECT" && first != "INSERT" && first != "UPDATE" && first != "DELETE")
        return at;
    static const QSet<QString> listEnds
        = {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT", "INTERSECT"};
    auto valueWord = [](const Token &t) { return t.is("LIKE") || t.is("BETWEEN"); };
    std::vector<char> selecting(1, 0); // depth by depth: inside a select list
    bool values = false;               // past INSERT's VALUES
    std::vector<size_t> runFrom;
    for (size_t i = 0; i < sig.size(); ++i) {
        const Token &t = *sig[i].tok;
        const size_t depth = size_t(sig[i].depth);
        if (selecting.size() < depth + 2)
            selecting.resize(depth + 2, 0);
        if (t.punct('(')) {
            selecting[depth + 1] = 0;
            continue;
        }
        if (t.kind == Token::Word) {
            if (t.is("SELECT"))
                selecting[depth] = 1;
            else if (listEnds.contains(t.upper()))
                selecting[depth] = 0;
            if (depth == 0 && t.is("VALUES") && first == "INSERT")
                values = true;
            continue;
        }
        if (t.kind != Token::String && t.kind != Token::Number)
            continue;
        if (std::any_of(selecting.begin(), selecting.begin() + qsizetype(depth) + 1, [](char c) { return c != 0; }))
            continue;
        const Token *prev = i > 0 ? sig[i - 1].tok : nullptr;
        const Token *next = i + 1 < sig.size() ? sig[i + 1].tok : nullptr;
        const bool item = prev && next && (prev->punct('(') || prev->punct(','))
                          && (next->punct(',') || next->punct(')'));
        if (prev && (isComparison(*prev) || valueWord(*prev)))
            at[i] = true;
        else if (prev && prev->is("AND") && i >= 3 && sig[i - 3].tok->is("BETWEEN"))
            at[i] = true;
        else if (next && isComparison(*next) && !(prev && prev->punct('.')))
            at[i] = true;
        else if (item && values && depth == 1)
            at[i] = true;
        else if (item) {
            // IN ('...', 2): a list of plain values only.
            if (runFrom.empty())
                runFrom = plainRunStarts(sig);
            const size_t j = runFrom[i];
            at[i] = j >= 2 && sig[j - 1].tok->punct('(') && sig[j - 2].tok->is("IN");
        }
    }
    return at;
}

// Words that stand before a parenthesis without calling a function.
const QSet<QString> &notFunctions()
{
    static const QSet<QString> words = {"WHERE",   "AND",       "OR",       "NOT",    "ON",     "HAVING",
                                        "WHEN",    "THEN",      "ELSE",     "SELECT", "IN",     "EXISTS",
                                        "BETWEEN", "LIKE",      "IS",       "SET",    "AS",     "CASE",
                                        "BY",      "FROM",      "JOIN",     "VALUES", "RETURN", "ALL",
                                        "ANY",     "SOME",      "DISTINCT", "TOP",    "UNION",  "INTO",
                                        "EXCEPT",  "INTERSECT", "WITH",     "INNER",  "OUTER",  "CROSS"};
    return words;
}

// What an operand of + or of a comparison is, as the server types it.
enum class Operand : char { Unknown, Null, Text, Number, Date };

Operand operandOfType(const QString &declared)
{
    switch (sqlite_values::describeType(declared)) {
    case ColumnKind::Text:
        return Operand::Text;
    case ColumnKind::Integer:
    case ColumnKind::Boolean:
    case ColumnKind::Real:
    case ColumnKind::Money:
        return Operand::Number;
    case ColumnKind::Date:
        return Operand::Date;
    default:
        return Operand::Unknown;
    }
}

// The tables of this database a statement names.
QSet<QString> statementTables(const std::vector<Sig> &sig, const DateColumns &dates)
{
    QSet<QString> tables;
    for (const Sig &s : sig)
        if (isName(*s.tok) && dates.types.contains(s.tok->upper()))
            tables.insert(s.tok->upper());
    return tables;
}

// A column's declared type: of its table, or of no named table (unqualified,
// or through an alias) the statement's own tables' one, when they agree.
QString statementColumnType(const DateColumns &dates,
                            const QSet<QString> &tables,
                            const QString &table,
                            const QString &column)
{
    if (dates.types.contains(table))
        return dates.types.value(table).value(column);
    QString found;
    for (const QString &own : tables) {
        const QString type = dates.types.value(own).value(column);
        if (type.isEmpty())
            continue;
        if (!found.isEmpty() && sqlite_values::describeType(found) != sqlite_values::describeType(type))
            return QString();
        found = type;
    }
    return found.isEmpty() ? dates.type(QString(), column) : found;
}

// For each parenthesis, the one that closes or opens it; sig.size() for none.
std::vector<size_t> matchingParens(const std::vector<Sig> &sig)
{
    std::vector<size_t> match(sig.size(), sig.size()), open;
    for (size_t k = 0; k < sig.size(); ++k) {
        if (sig[k].tok->punct('('))
            open.push_back(k);
        else if (sig[k].tok->punct(')') && !open.empty()) {
            match[k] = open.back();
            match[open.back()] = k;
            open.pop_back();
        }
    }
    return match;
}

// The declared type of the expression from `s` to `e`, as far as the engine
// tells it (a column, a literal, CAST, a function of known type); empty
// otherwise. CAST, AVG and ISNULL convert by it (sqlite_typed.h).
QString declaredType(const std::vector<Sig> &sig,
                     const std::vector<size_t> &match,
                     size_t s,
                     size_t e,
                     const std::function<QString(const QString &, const QString &)> &column)
{
    if (s > e || e >= sig.size())
        return {};
    const Token &t = *sig[s].tok;
    if (s == e && t.kind == Token::String)
        return QStringLiteral("VARCHAR");
    if (s == e && t.kind == Token::Number) {
        if (t.text.contains('e', Qt::CaseInsensitive))
            return QStringLiteral("FLOAT");
        const qsizetype point = t.text.indexOf('.');
        const qsizetype digits = t.text.size() - (point >= 0 ? 1 : 0);
        if (point < 0 && digits <= 9)
            return QStringLiteral("INT");
        return QStringLiteral("DECIMAL(%1,%2)")
            .arg(std::max<qsizetype>(digits, 1))
            .arg(point < 0 ? 0 : t.text.size() - point - 1);
    }
    if (t.punct('(') && match[s] == e)
        return declaredType(sig, match, s + 1, e - 1, column);
    if (isName(t) && s + 1 < e && sig[s + 1].tok->punct('(') && match[s + 1] == e) {
        const QString f = t.upper();
        static const QSet<QString> whole = {"COUNT", "LEN", "CHARINDEX", "DATEDIFF", "DATEPART", "YEAR", "MONTH", "DAY"};
        static const QSet<QString> texts
            = {"LTRIM", "RTRIM", "SUBSTRING", "LEFT", "RIGHT", "UPPER", "LOWER", "REPLACE", "REPLICATE", "SPACE"};
        static const QSet<QString> ofFirst = {"ISNULL", "MAX", "MIN", "SUM", "ABS"};
        if (whole.contains(f))
            return QStringLiteral("INT");
        if (texts.contains(f))
            return QStringLiteral("VARCHAR");
        if (f == "GETDATE" || f == "DATEADD")
            return QStringLiteral("DATETIME");
        size_t k = s + 2;
        const int inside = sig[s + 1].depth + 1;
        if (f == "CAST") {
            while (k < e && !(sig[k].depth == inside && sig[k].tok->is("AS")))
                ++k;
            QString type;
            for (++k; k < e; ++k)
                type += sig[k].tok->text.toUpper();
            return type;
        }
        if (!ofFirst.contains(f))
            return {};
        if (sig[k].tok->is("DISTINCT") || sig[k].tok->is("ALL"))
            ++k;
        size_t to = k;
        while (to < e && !(sig[to].depth == inside && sig[to].tok->punct(',')))
            ++to;
        return declaredType(sig, match, k, to - 1, column);
    }
    size_t end = 0;
    const QStringList parts = dottedName(sig, s, end);
    if (parts.isEmpty() || end != e + 1)
        return {};
    return column(parts.size() >= 2 ? parts[parts.size() - 2] : QString(), parts.back());
}

// How each + of a statement is written: the server joins two texts and adds
// anything else, turning a text beside a number into a number (or failing
// with 245). A text compared with a number compares as a number too. Where
// an operand's type is not known the statement is refused: a guess would
// join what the server adds or the other way round.
struct Arithmetic
{
    std::vector<bool> joins; // a + that joins texts
    std::vector<Operand> result;
};

// Where the operand ending at `e` starts: a call, a parenthesis, a dotted
// name; `match` gives each parenthesis its other.
size_t operandStart(const std::vector<Sig> &sig, const std::vector<size_t> &match, size_t e)
{
    size_t s = e;
    if (sig[e].tok->punct(')') && match[e] < sig.size()) {
        s = match[e];
        if (s >= 1 && isName(*sig[s - 1].tok) && !notFunctions().contains(sig[s - 1].tok->upper()))
            --s;
    } else {
        while (s >= 2 && sig[s - 1].tok->punct('.') && isName(*sig[s - 2].tok))
            s -= 2;
    }
    return s;
}

// Types the operands of every + and comparison of one statement.
class OperandTyper
{
public:
    OperandTyper(const std::vector<Sig> &sig, const DateColumns &dates, DatePlaces &places)
        : sig(sig)
        , dates(dates)
        , places(places)
        , n(sig.size())
        , a{std::vector<bool>(n, false), std::vector<Operand>(n, Operand::Unknown)}
        , match(matchingParens(sig))
        , decided(n, false)
    {}

    Arithmetic run()
    {
        const bool any = std::any_of(sig.begin(), sig.end(), [](const Sig &s) {
            return s.tok->punct('+') || isComparison(*s.tok);
        });
        if (!any)
            return std::move(a);
        tables = statementTables(sig, dates);
        forDates = true;
        derivedTables();
        forDates = false;
        operands();
        return std::move(a);
    }

private:
    QString columnType(const QString &table, const QString &column) const
    {
        return statementColumnType(dates, tables, table, column);
    }

    // The kind of an expression from `s` to `e`: one operand, or a sum.
    Operand expression(size_t s, size_t e)
    {
        if (s > e || s >= n)
            return Operand::Unknown;
        if (sig[s].tok->is("SELECT"))
            return forDates ? selected(s, e) : Operand::Unknown;
        size_t lastPlus = n;
        for (size_t k = s; k <= e; ++k) {
            if (sig[k].depth != sig[s].depth)
                continue;
            if (sig[k].tok->punct('+'))
                lastPlus = k;
            else if (sig[k].tok->kind == Token::Punct && QStringLiteral("-*/%").contains(sig[k].tok->text)
                     && sig[k].tok->text.size() == 1)
                return Operand::Number;
        }
        if (lastPlus != n)
            return decide(lastPlus);
        return primary(s, e);
    }

    // A subquery's value: its one select item, from `select` to `e`.
    Operand selected(size_t select, size_t e)
    {
        size_t from = select + 1;
        if (from + 1 <= e && sig[from].tok->is("TOP"))
            from = sig[from + 1].tok->punct('(') ? match[from + 1] + 1 : from + 2;
        size_t to = from;
        while (to <= e && !(sig[to].depth == sig[select].depth && (sig[to].tok->is("FROM") || sig[to].tok->is("AS"))))
            ++to;
        return to > from ? expression(from, to - 1) : Operand::Unknown;
    }

    // The columns of the derived tables and WITH queries of the statement,
    // by their names and as any column of no named table.
    void derivedTables()
    {
        for (size_t k = 1; k + 1 < n; ++k) {
            if (!sig[k].tok->punct('(') || !sig[k + 1].tok->is("SELECT") || match[k] >= n)
                continue;
            QString alias;
            const size_t close = match[k];
            if (sig[k - 1].tok->is("AS") && k >= 2 && isName(*sig[k - 2].tok))
                alias = sig[k - 2].tok->upper(); // WITH alias AS (SELECT ...)
            else if (sig[k - 1].tok->is("FROM") || sig[k - 1].tok->is("JOIN") || sig[k - 1].tok->punct(',')) {
                size_t a = close + 1;
                if (a < n && sig[a].tok->is("AS"))
                    ++a;
                if (a < n && isName(*sig[a].tok) && !notFunctions().contains(sig[a].tok->upper())
                    && !sig[a].tok->is("LEFT") && !sig[a].tok->is("RIGHT"))
                    alias = sig[a].tok->upper();
            }
            if (alias.isEmpty())
                continue;
            QHash<QString, Operand> &columns = derived[alias];
            const int depth = sig[k + 1].depth;
            size_t item = k + 2;
            for (size_t j = item; j <= close; ++j) {
                const bool end = j == close || (sig[j].depth == depth && sig[j].tok->is("FROM"));
                if (!end && !(sig[j].depth == depth && sig[j].tok->punct(',')))
                    continue;
                // item ... [[AS] name]
                size_t last = j - 1, valueEnd = j - 1;
                for (size_t a = item; a < j; ++a)
                    if (sig[a].depth == depth && sig[a].tok->is("AS"))
                        valueEnd = a - 1;
                if (valueEnd == last && last > item && isName(*sig[last].tok) && !sig[last - 1].tok->punct('.')
                    && (isName(*sig[last - 1].tok) || sig[last - 1].tok->punct(')')) && !sig[last].tok->is("END"))
                    valueEnd = last - 1;
                if (isName(*sig[last].tok) && last >= item) {
                    const QString name = sig[last].tok->upper();
                    const Operand kind = expression(item, valueEnd);
                    columns.insert(name, kind);
                    derivedAny.insert(name,
                                      derivedAny.contains(name) && derivedAny.value(name) != kind ? Operand::Unknown
                                                                                                  : kind);
                }
                item = j + 1;
                if (end)
                    break;
            }
        }
    }

    Operand primary(size_t s, size_t e)
    {
        const Token &t = *sig[s].tok;
        if (s == e) {
            if (t.kind == Token::String)
                return Operand::Text;
            if (t.kind == Token::Number)
                return Operand::Number;
            if (t.is("NULL"))
                return Operand::Null;
        }
        if (t.punct('(') && match[s] == e)
            return expression(s + 1, e - 1);
        if (isName(t) && s + 1 < n && sig[s + 1].tok->punct('(') && match[s + 1] == e)
            return functionOperand(s, e);
        // A column: name or table.name.
        size_t end = 0;
        const QStringList parts = dottedName(sig, s, end);
        if (parts.isEmpty() || end != e + 1)
            return Operand::Unknown;
        const QString table = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
        if (forDates && derived.contains(table))
            return derived.value(table).value(parts.back(), Operand::Unknown);
        if (forDates && table.isEmpty() && derivedAny.contains(parts.back()))
            return derivedAny.value(parts.back());
        return operandOfType(columnType(table, parts.back()));
    }

    // A function call from `s` to `e`: what it gives.
    Operand functionOperand(size_t s, size_t e)
    {
        const Token &t = *sig[s].tok;
        const QString f = t.upper();
        static const QSet<QString> texts = {"LTRIM",
                                            "RTRIM",
                                            "SUBSTRING",
                                            "LEFT",
                                            "RIGHT",
                                            "UPPER",
                                            "LOWER",
                                            "REPLACE",
                                            "REPLICATE",
                                            "STR",
                                            "CHAR",
                                            "SPACE"};
        static const QSet<QString> numbers = {"LEN",
                                              "CHARINDEX",
                                              "PATINDEX",
                                              "COUNT",
                                              "DATEDIFF",
                                              "DATEPART",
                                              "YEAR",
                                              "MONTH",
                                              "DAY",
                                              "ABS",
                                              "ROUND",
                                              "FLOOR",
                                              "CEILING",
                                              "SUM",
                                              "AVG"};
        if (texts.contains(f))
            return Operand::Text;
        if (numbers.contains(f))
            return Operand::Number;
        if (f == "GETDATE" || f == "DATEADD")
            return Operand::Date;
        // The first argument's type; ISNULL and COALESCE pass over a NULL.
        size_t from = s + 2;
        if (f == "CAST") {
            for (size_t k = from; k < e; ++k)
                if (sig[k].depth == sig[s + 1].depth + 1 && sig[k].tok->is("AS") && k + 1 < e)
                    return operandOfType(sig[k + 1].tok->text);
            return Operand::Unknown;
        }
        if (f == "CONVERT")
            return operandOfType(sig[from].tok->text);
        if (f != "ISNULL" && f != "COALESCE" && f != "MAX" && f != "MIN" && f != "NULLIF")
            return Operand::Unknown;
        Operand kind = Operand::Null;
        while (from < e && kind == Operand::Null) {
            size_t to = from;
            while (to < e && !(sig[to].depth == sig[s + 1].depth + 1 && sig[to].tok->punct(',')))
                ++to;
            kind = expression(from, to - 1);
            if (f != "ISNULL" && f != "COALESCE")
                break;
            from = to + 1;
        }
        return kind;
    }

    // The operand ending at `e`, and where it starts.
    Operand before(size_t e, size_t &s)
    {
        s = operandStart(sig, match, e);
        return primary(s, e);
    }
    // The operand starting at `s`, and where it ends.
    Operand behind(size_t s, size_t &e)
    {
        e = s;
        if (sig[s].tok->punct('(') && match[s] < n)
            e = match[s];
        else if (isName(*sig[s].tok) && s + 1 < n && sig[s + 1].tok->punct('(') && match[s + 1] < n)
            e = match[s + 1];
        else {
            size_t end = 0;
            if (!dottedName(sig, s, end).isEmpty())
                e = end - 1;
        }
        return primary(s, e);
    }
    void asNumber(size_t s, size_t e) { places.wrap(s, e, QStringLiteral("sqlsrv_number("), QStringLiteral(")")); }
    [[noreturn]] void unknown(size_t i) const
    {
        QString text;
        for (size_t k = i >= 3 ? i - 3 : 0; k < std::min(n, i + 4); ++k)
            text += sig[k].tok->text + ' ';
        throw DialectError(QStringLiteral("The embedded database does not know the types of the operands of + in '%1'.")
                               .arg(text.trimmed()));
    }

    Operand decide(size_t i)
    {
        if (decided[i])
            return a.result[i];
        decided[i] = true;
        if (i == 0 || i + 1 >= n)
            unknown(i);
        size_t ls = 0, re = 0;
        Operand left = before(i - 1, ls);
        bool chained = false;
        if (ls >= 1 && sig[ls - 1].depth == sig[i].depth) {
            const Token &op = *sig[ls - 1].tok;
            if (op.punct('+')) {
                left = decide(ls - 1);
                chained = true;
            } else if (op.kind == Token::Punct
                       && (op.text == "-" || op.text == "*" || op.text == "/" || op.text == "%")) {
                left = Operand::Number;
                chained = true;
            }
        }
        Operand right = behind(i + 1, re);
        if (re + 1 < n && sig[re + 1].tok->kind == Token::Punct
            && (sig[re + 1].tok->text == "*" || sig[re + 1].tok->text == "/" || sig[re + 1].tok->text == "%"))
            right = Operand::Number;
        if (left == Operand::Null)
            left = right == Operand::Null ? Operand::Number : right;
        if (right == Operand::Null)
            right = left;
        Operand result = Operand::Unknown;
        if (left == Operand::Text && right == Operand::Text) {
            a.joins[i] = true;
            result = Operand::Text;
        } else if (left == Operand::Number && right == Operand::Number) {
            result = Operand::Number;
        } else if (left == Operand::Number && right == Operand::Text) {
            asNumber(i + 1, re);
            result = Operand::Number;
        } else if (left == Operand::Text && right == Operand::Number && !chained) {
            asNumber(ls, i - 1);
            result = Operand::Number;
        } else {
            unknown(i);
        }
        a.result[i] = result;
        return result;
    }

    // Each + decided; a text column compared with a number, compared as a number.
    void operands()
    {
        const QString first = sig.front().tok->upper();
        // An UPDATE's SET up to its WHERE assigns rather than compares.
        size_t setAt = n, whereAt = n;
        for (size_t k = 0; first == "UPDATE" && k < n; ++k) {
            if (sig[k].depth == 0 && sig[k].tok->is("SET") && setAt == n)
                setAt = k;
            if (sig[k].depth == 0 && sig[k].tok->is("WHERE") && setAt != n) {
                whereAt = k;
                break;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            if (sig[i].tok->punct('+')) {
                decide(i);
                continue;
            }
            if (!isComparison(*sig[i].tok) || i == 0 || i + 1 >= n)
                continue;
            if (sig[i].depth == 0 && i > setAt && i < whereAt)
                continue;
            quotedDate(i);
            // A text column compared with a number: compared as a number.
            size_t s = 0, e = 0;
            const bool numberAfter = sig[i + 1].tok->kind == Token::Number
                                     && (i + 2 >= n
                                         || !(sig[i + 2].tok->kind == Token::Punct
                                              && QStringLiteral("+-*/%").contains(sig[i + 2].tok->text)));
            const bool numberBefore = sig[i - 1].tok->kind == Token::Number
                                      && (i < 2
                                          || !(sig[i - 2].tok->kind == Token::Punct
                                               && QStringLiteral("+-*/%").contains(sig[i - 2].tok->text)));
            if (numberAfter && before(i - 1, s) == Operand::Text
                && (s == 0
                    || !(sig[s - 1].tok->kind == Token::Punct
                         && QStringLiteral("+-*/%").contains(sig[s - 1].tok->text))))
                asNumber(s, i - 1);
            else if (numberBefore && behind(i + 1, e) == Operand::Text
                     && (e + 1 >= n
                         || !(sig[e + 1].tok->kind == Token::Punct
                              && QStringLiteral("+-*/%").contains(sig[e + 1].tok->text))))
                asNumber(i + 1, e);
        }
    }

    // A quoted literal compared at `i` with a date-time that is no plain
    // column (ISNULL of one, MAX, a derived table's): a date-time, compared
    // as one. Compared with a value whose type is unknown, a text that
    // reads as a day (with its separators) is refused rather than compared
    // as a text.
    void quotedDate(size_t i)
    {
        auto lone = [&](size_t k, size_t other) {
            return sig[k].tok->kind == Token::String && !places.literal[k]
                   && (other >= n
                       || !(sig[other].tok->kind == Token::Punct && sig[other].tok->text.size() == 1
                            && QStringLiteral("+-*/%").contains(sig[other].tok->text)));
        };
        size_t literal = n, s = 0, e = 0;
        Operand other = Operand::Null;
        // Subqueries and derived tables are typed here only: a + with one stays refused.
        forDates = true;
        const auto done = qScopeGuard([&] { forDates = false; });
        if (lone(i + 1, i + 2)) {
            literal = i + 1;
            other = before(i - 1, s);
            e = i - 1;
            if (s >= 1 && sig[s - 1].tok->kind == Token::Punct && QStringLiteral("+-*/%").contains(sig[s - 1].tok->text))
                return;
        } else if (lone(i - 1, i >= 2 ? i - 2 : n)) {
            literal = i - 1;
            other = behind(i + 1, e);
            if (e + 1 < n && sig[e + 1].tok->kind == Token::Punct
                && QStringLiteral("+-*/%").contains(sig[e + 1].tok->text))
                return;
        } else {
            return;
        }
        if (other == Operand::Date) {
            places.literal[literal] = true; // in the stored form, as the date-time is
            return;
        }
        QString stored;
        const QString &text = sig[literal].tok->text;
        if (other == Operand::Unknown && !dates.types.isEmpty()
            && sqlite_datetime::fromText(text, stored) == sqlite_datetime::Reading::Date
            && std::any_of(text.begin(), text.end(), [](QChar c) { return c == '/' || c == '-' || c == '.'; }))
            refuse(QStringLiteral("comparing the date '%1' with a value whose type it cannot tell").arg(text));
    }

    const std::vector<Sig> &sig;
    const DateColumns &dates;
    DatePlaces &places;
    const size_t n;
    QHash<QString, QHash<QString, Operand>> derived;
    QHash<QString, Operand> derivedAny;
    bool forDates = false;
    Arithmetic a;
    std::vector<size_t> match;
    std::vector<bool> decided;
    QSet<QString> tables;
};

// Divisions and sums as the server types them: / and % refuse a zero divisor
// (8134), and / divides as reals when an operand is an amount or a float
// (the engine would divide a whole amount, stored as an integer, as one); a
// SUM of a money or decimal column adds in units of its last decimal.
class AmountTyper
{
public:
    AmountTyper(const std::vector<Sig> &sig, const DateColumns &dates, DatePlaces &places)
        : sig(sig)
        , dates(dates)
        , places(places)
        , n(sig.size())
    {}

    void run()
    {
        if (n < 3 || std::none_of(sig.begin(), sig.end(), [](const Sig &x) {
                return x.tok->punct('/') || x.tok->punct('%') || x.tok->is("SUM");
            }))
            return;
        match.assign(n, n);
        std::vector<size_t> open;
        for (size_t k = 0; k < n; ++k) {
            const Token &t = *sig[k].tok;
            if (t.punct('('))
                open.push_back(k);
            else if (t.punct(')') && !open.empty()) {
                match[k] = open.back();
                match[open.back()] = k;
                open.pop_back();
            }
        }
        for (size_t k = 1; k + 1 < n; ++k) {
            const Token &t = *sig[k].tok;
            if (t.punct('/') || t.punct('%'))
                division(k);
            else if (t.is("SUM") && sig[k + 1].tok->punct('(') && match[k + 1] < n)
                sum(k);
        }
    }

private:
    static bool isOperator(const Token &t) { return t.punct('*') || t.punct('/') || t.punct('%'); }

    // Whether a column, a literal or a type named from `s` to `e` is an amount or a float.
    bool inexact(size_t s, size_t e)
    {
        auto amount = [](const QString &type) {
            const ColumnKind kind = sqlite_values::describeType(type);
            return kind == ColumnKind::Money || kind == ColumnKind::Real;
        };
        for (size_t k = s; k <= e && k < n; ++k) {
            const Token &t = *sig[k].tok;
            if (t.kind == Token::Number && (t.text.contains('.') || t.text.contains('e') || t.text.contains('E')))
                return true;
            if (!isName(t) || (k + 1 < n && sig[k + 1].tok->punct('(')) || (k + 1 <= e && sig[k + 1].tok->punct('.')))
                continue;
            if (k >= 1 && sig[k - 1].tok->is("AS")) {
                if (amount(t.text))
                    return true;
                continue;
            }
            const QString column = t.upper();
            if (k >= 2 && sig[k - 1].tok->punct('.') && dates.types.contains(sig[k - 2].tok->upper())) {
                if (amount(dates.types.value(sig[k - 2].tok->upper()).value(column)))
                    return true;
                continue;
            }
            // Unqualified or through an alias: a column of the statement's own tables.
            bool own = false;
            for (const QString &table : tables()) {
                const QHash<QString, QString> &columns = *dates.types.constFind(table);
                const auto c = columns.constFind(column);
                if (c == columns.constEnd())
                    continue;
                own = true;
                if (amount(*c))
                    return true;
            }
            if (!own && amount(dates.type(QString(), column)))
                return true;
        }
        return false;
    }

    // The tables the statement names.
    const QSet<QString> &tables()
    {
        if (!tablesRead) {
            tablesRead = true;
            for (const Sig &x : sig)
                if (isName(*x.tok) && dates.types.contains(x.tok->upper()))
                    named.insert(x.tok->upper());
        }
        return named;
    }

    size_t start(size_t e) const { return operandStart(sig, match, e); }
    // Where the operand starting at `s` ends; n when it cannot tell.
    size_t end(size_t s) const
    {
        if (s < n && (sig[s].tok->punct('-') || sig[s].tok->punct('+')))
            return s + 1 < n ? end(s + 1) : n;
        if (s >= n)
            return n;
        if (sig[s].tok->punct('('))
            return match[s];
        if (sig[s].tok->is("CASE")) {
            int open = 0;
            for (size_t k = s; k < n; ++k)
                if (sig[k].tok->is("CASE"))
                    ++open;
                else if (sig[k].tok->is("END") && --open == 0)
                    return k;
            return n;
        }
        if (isName(*sig[s].tok) && s + 1 < n && sig[s + 1].tok->punct('('))
            return match[s + 1];
        size_t after = 0;
        if (!dottedName(sig, s, after).isEmpty())
            return after - 1;
        return s;
    }

    void division(size_t k)
    {
        const size_t re = end(k + 1);
        if (re >= n)
            return;
        bool real = false;
        if (sig[k].tok->punct('/')) {
            // The term it divides: the operands before it joined by *, / or %.
            size_t s = start(k - 1);
            while (s >= 2 && isOperator(*sig[s - 1].tok) && sig[s - 1].depth == sig[k].depth)
                s = start(s - 2);
            real = inexact(s, re);
        }
        places.wrap(k + 1,
                    re,
                    QStringLiteral("sqlsrv_divisor("),
                    real ? QStringLiteral(", 1)") : QStringLiteral(", 0)"));
    }

    // SUM(column) of a money or decimal column.
    void sum(size_t k)
    {
        size_t after = 0;
        const QStringList parts = dottedName(sig, k + 2, after);
        if (parts.isEmpty() || after != match[k + 1])
            return;
        const sqlite_checks::Limit limit = sqlite_checks::limitOf(
            dates.type(parts.size() >= 2 ? parts[parts.size() - 2] : QString(), parts.back()));
        if (limit.kind == sqlite_checks::Limit::Kind::Money && limit.scale <= 8)
            places.sumDecimals[k] = limit.scale;
    }

    const std::vector<Sig> &sig;
    const DateColumns &dates;
    DatePlaces &places;
    const size_t n;
    std::vector<size_t> match;
    QSet<QString> named;
    bool tablesRead = false;
};

Arithmetic arithmetic(const std::vector<Sig> &sig, const DateColumns &dates, DatePlaces &places)
{
    Arithmetic a = OperandTyper(sig, dates, places).run();
    AmountTyper(sig, dates, places).run();
    return a;
}

// Translates one ordinary statement (no transaction word, no IF). With
// `parameters`, the literals that can be bound become "?" and are listed there.
// Writes one statement's significant tokens in the engine's SQL, token by
// token; each kind of clause the translation changes has its own method,
// which answers whether it wrote the token (and any it took after it).
class PlainWriter
{
public:
    PlainWriter(const std::vector<Sig> &sig, const DateColumns &dates, std::vector<DialectParameter> *parameters)
        : sig(sig)
        , parameters(parameters)
        , first(sig.front().tok->upper())
        , tableDdl((first == "CREATE" || first == "ALTER") && sig.size() > 1 && sig[1].tok->is("TABLE"))
        , places(datePlaces(sig, dates))
        , sums(tableDdl ? Arithmetic{std::vector<bool>(sig.size(), false), {}} : arithmetic(sig, dates, places))
        , boundAt(parameters ? valueLiterals(sig) : std::vector<bool>(sig.size(), false))
        , dates(dates)
        , match(matchingParens(sig))
    {
        if (!tableDdl)
            scalarSubqueries();
    }

    QString write()
    {
        // TRUNCATE TABLE t is DELETE FROM t.
        if (first == "TRUNCATE") {
            if (sig.size() < 3 || !sig[1].tok->is("TABLE"))
                refuse(QStringLiteral("this TRUNCATE statement"));
            out = QStringLiteral("DELETE FROM");
            i = 2;
        }
        finished = i;
        for (; i < sig.size(); ++i) {
            const Token &t = *sig[i].tok;
            finishBefore(i);
            if (const auto r = replaced.constFind(i); r != replaced.constEnd()) {
                out += r->second;
                i = r->first - 1;
                continue;
            }
            spaced = sig[i].spaced || carrySpace;
            carrySpace = false;
            if (!places.open[i].isEmpty()) {
                put(places.open[i]);
                spaced = false;
            }
            if (owner(t))
                continue;
            if (t.kind == Token::Word) {
                word(t);
                continue;
            }
            if (boundAt[i]) {
                parameter(t);
                continue;
            }
            if (sqlite_numbers::numeric(places.limit[i])) {
                put(numberInto(t, places.limit[i]));
                continue;
            }
            if (places.limit[i].kind != sqlite_checks::Limit::Kind::None)
                checkLimit(t, places.limit[i]);
            if (t.kind == Token::String) {
                string(t);
                continue;
            }
            if (t.kind == Token::Punct) {
                punct(t);
                continue;
            }
            put(text(t));
        }
        finishBefore(sig.size());
        spaced = true;
        if (pendingLimit[0])
            put(QStringLiteral("LIMIT ") + *pendingLimit[0]);
        return out;
    }

private:
    const Token *next() const { return i + 1 < sig.size() ? sig[i + 1].tok : nullptr; }
    const Token *prev() const { return i > 0 ? sig[i - 1].tok : nullptr; }

    // Pieces keep the blanks of the original; words the translation adds get
    // one. Two words never touch: a keyword written right after a literal
    // ('a'OR) stays apart from the COLLATE clause the literal gets.
    void put(const QString &piece)
    {
        if (!out.isEmpty() && !out.endsWith(' ')
            && (spaced || (!piece.isEmpty() && isWordChar(out.back()) && isWordChar(piece.front()))))
            out += ' ';
        out += piece;
        spaced = true;
    }

    // What follows a token: the end of a value turned into a date-time.
    void finishBefore(size_t k)
    {
        for (; finished < k; ++finished)
            out += places.close[finished];
    }

    // Owners: dbo.T names the table of this database.
    bool owner(const Token &t)
    {
        if ((t.kind != Token::Word && t.kind != Token::QuotedName)
            || t.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0 || !next() || !next()->punct('.'))
            return false;
        ++i;
        carrySpace = spaced;
        return true;
    }

    void word(const Token &t)
    {
        const QString up = t.upper();
        if (up.startsWith('@'))
            refuse(QStringLiteral("variables (%1)").arg(t.text));
        if (function(up) || up == "CLUSTERED" || up == "NONCLUSTERED")
            return;
        if (up == "IDENTITY")
            refuse(QStringLiteral("IDENTITY columns"));
        if (tableHint(up) || top(up) || deleteStatement(up) || alterAdd(up) || textColumnType(t, up))
            return;
        put(t.text);
    }

    // A call of a function the engine names otherwise, or one it lacks.
    bool function(const QString &up)
    {
        if (!next() || !next()->punct('('))
            return false;
        if (up == "CONVERT" || up == "DATEADD" || up == "DATEDIFF" || up == "DATEPART" || up == "DATENAME"
            || up == "REPLICATE" || up == "STR" || up == "PATINDEX")
            refuse(QStringLiteral("the function %1").arg(up));
        static const QSet<QString> textFunctions
            = {"ISNULL", "LEFT", "RIGHT", "LTRIM", "RTRIM", "SUBSTRING", "UPPER", "LOWER", "REPLACE"};
        if (!tableDdl && textFunctions.contains(up))
            collateNextCall = !(up == "ISNULL" && typedIsNull());
        if (!tableDdl && up == "COALESCE")
            typedIsNull(true);
        if (!tableDdl && (up == "CAST" || up == "AVG"))
            return up == "CAST" ? cast() : average();
        if (up == "SUM" && !sumsDistinct(sig, i))
            put(places.sumDecimals[i] >= 0 ? QStringLiteral("sqlsrv_sum%1").arg(places.sumDecimals[i])
                                           : QStringLiteral("sqlsrv_sum"));
        else if (up == "ISNULL")
            put(QStringLiteral("IFNULL"));
        else if (up == "LEFT")
            put(QStringLiteral("sqlsrv_left"));
        else if (up == "RIGHT")
            put(QStringLiteral("sqlsrv_right"));
        else
            return false;
        return true;
    }

    // A subquery used as a value gives at most one row, or fails with the
    // server's error 512: its value goes through sqlsrv_single with the count
    // of its rows. One that cannot give more (TOP 1, a lone aggregate) goes as
    // it is; IN, EXISTS and a derived table are no values.
    void scalarSubqueries()
    {
        static const QSet<QString> notValues
            = {"IN", "EXISTS", "ANY", "ALL", "SOME", "FROM", "JOIN", "AS", "UNION", "EXCEPT", "INTERSECT"};
        static const QSet<QString> clauses = {"SELECT", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "SET", "ON"};
        std::vector<QString> clause(1); // depth by depth: the clause it is in
        for (size_t k = 0; k + 1 < sig.size(); ++k) {
            const Token &t = *sig[k].tok;
            if (t.kind == Token::Word && clauses.contains(t.upper()))
                clause.back() = t.upper();
            if (t.punct(')') && clause.size() > 1)
                clause.pop_back();
            if (!t.punct('('))
                continue;
            clause.emplace_back();
            if (!sig[k + 1].tok->is("SELECT") || k == 0 || match[k] >= sig.size())
                continue;
            const Token &before = *sig[k - 1].tok;
            if ((before.kind == Token::Word && notValues.contains(before.upper()))
                || (before.punct(',') && clause[clause.size() - 2] == "FROM"))
                continue;
            single(k + 1, match[k]);
        }
    }

    // The select list of the subquery from `select` to `close`.
    void single(size_t select, size_t close)
    {
        const int depth = sig[select].depth;
        size_t j = select + 1;
        if (j < close && sig[j].tok->is("DISTINCT"))
            refuse(QStringLiteral("SELECT DISTINCT in a subquery used as a value"));
        if (j < close && sig[j].tok->is("ALL"))
            ++j;
        if (j + 1 < close && sig[j].tok->is("TOP")) {
            const bool wrapped = sig[j + 1].tok->punct('(');
            const size_t n = j + (wrapped ? 2 : 1);
            if (n < close && sig[n].tok->text == "1")
                return;
            j = wrapped ? match[j + 1] + 1 : j + 2;
        }
        size_t end = j;
        bool grouped = false;
        for (size_t k = j; k < close; ++k) {
            if (sig[k].depth != depth)
                continue;
            const Token &t = *sig[k].tok;
            if (t.is("UNION") || t.is("EXCEPT") || t.is("INTERSECT"))
                refuse(QStringLiteral("UNION in a subquery used as a value"));
            grouped = grouped || t.is("GROUP");
            if (end == j && (t.is("FROM") || t.punct(',')))
                end = k;
        }
        if (end == j)
            end = close;
        size_t last = end - 1;
        // Its alias, with AS or without.
        for (size_t k = j + 1; k < end; ++k)
            if (sig[k].depth == depth && sig[k].tok->is("AS"))
                last = k - 1;
        if (last == end - 1 && last > j && sig[last].tok->kind == Token::Word && !sig[last].tok->is("END")
            && (isName(*sig[last - 1].tok) || sig[last - 1].tok->punct(')')))
            --last;
        if (last < j || sig[j].tok->punct('*') || sig[last].tok->punct('*'))
            refuse(QStringLiteral("* in a subquery used as a value"));
        static const QSet<QString> aggregates = {"MAX", "MIN", "SUM", "COUNT", "AVG"};
        if (!grouped && last > j + 1 && aggregates.contains(sig[j].tok->upper()) && sig[j + 1].tok->punct('(')
            && match[j + 1] == last)
            return;
        places.open[j].prepend(QStringLiteral("sqlsrv_single("));
        places.close[last] += QStringLiteral(", COUNT(*) OVER ())");
    }

    QString typeOf(size_t s, size_t e)
    {
        if (tables.isEmpty())
            tables = statementTables(sig, dates);
        return declaredType(sig, match, s, e, [&](const QString &table, const QString &column) {
            return statementColumnType(dates, tables, table, column);
        });
    }

    // CAST(value AS type) as the server converts, or refused.
    bool cast()
    {
        const size_t open = i + 1, close = match[open];
        size_t as = open + 1;
        while (as < close && !(sig[as].depth == sig[open].depth + 1 && sig[as].tok->is("AS")))
            ++as;
        QString written;
        for (size_t k = as + 1; k < close; ++k)
            written += sig[k].tok->text;
        const QString target = as < close ? sqlite_typed::castTarget(written) : QString();
        if (target.isEmpty())
            refuse(QStringLiteral("CAST to %1").arg(written));
        if (target == "DATETIME") {
            put(QStringLiteral("sqlsrv_datetime"));
            replaced.insert(as, {close, QString()});
        } else {
            put(QStringLiteral("sqlsrv_cast"));
            replaced.insert(as, {close, QStringLiteral(", '%1', '%2'").arg(target, typeOf(open + 1, as - 1))});
        }
        return true;
    }

    // AVG keeps its argument's type: a whole number's is cut, an amount's rounded.
    bool average()
    {
        const size_t open = i + 1, close = match[open];
        size_t from = open + 1;
        const bool distinct = from < close && sig[from].tok->is("DISTINCT");
        if (from < close && (distinct || sig[from].tok->is("ALL")))
            ++from;
        const QString type = typeOf(from, close - 1);
        switch (sqlite_values::describeType(type)) {
        case ColumnKind::Integer:
            put(QStringLiteral("sqlsrv_avg_int"));
            return true;
        case ColumnKind::Real:
            return false;
        case ColumnKind::Money:
            if (type.contains(QLatin1String("MONEY"))) {
                put(QStringLiteral("sqlsrv_avg_money"));
                return true;
            }
            if (distinct)
                break;
            put(QStringLiteral("sqlsrv_avg_decimal"));
            places.close[close - 1] += QStringLiteral(", %1").arg(sqlite_checks::limitOf(type).scale);
            return true;
        default:
            break;
        }
        refuse(QStringLiteral("AVG of a value whose type it cannot tell"));
    }

    // ISNULL(value, other) takes the type of its value: the other converted
    // to it. COALESCE(date, ...) converts the others to dates. Whether the
    // value is a date.
    bool typedIsNull(bool coalesce = false)
    {
        const size_t open = i + 1, close = match[open];
        size_t comma = open + 1;
        while (comma < close && !(sig[comma].depth == sig[open].depth + 1 && sig[comma].tok->punct(',')))
            ++comma;
        if (comma + 1 >= close || close >= sig.size())
            return false;
        const QString type = typeOf(open + 1, comma - 1);
        const bool date = sqlite_values::describeType(type) == ColumnKind::Date;
        if (coalesce) {
            for (size_t k = comma + 1; date && k < close; ++k)
                if (sig[k].depth == sig[open].depth + 1 && (k == comma + 1 || sig[k - 1].tok->punct(','))) {
                    places.open[k].prepend(QStringLiteral("sqlsrv_datetime("));
                    size_t end = k;
                    while (end + 1 < close
                           && !(sig[end + 1].depth == sig[open].depth + 1 && sig[end + 1].tok->punct(',')))
                        ++end;
                    places.close[end] += ')';
                }
            return date;
        }
        if (comma + 2 == close && sig[comma + 1].tok->is("NULL"))
            return date;
        // A text of unknown length (a function's result) is not cut.
        const bool sized = sqlite_values::describeType(type) != ColumnKind::Text || type.contains('(');
        const QString target = date || !sized ? QString() : sqlite_typed::castTarget(type);
        if (date) {
            places.open[comma + 1].prepend(QStringLiteral("sqlsrv_datetime("));
            places.close[close - 1] += ')';
        } else if (!target.isEmpty()) {
            places.open[comma + 1].prepend(QStringLiteral("sqlsrv_cast("));
            places.close[close - 1] += QStringLiteral(", '%1', '%2')").arg(target, typeOf(comma + 1, close - 1));
        }
        return date;
    }

    // Locking hints go: a transaction here holds the whole file's write lock
    // from its start (BEGIN IMMEDIATE).
    bool tableHint(const QString &up)
    {
        if (up != "WITH" || !next() || !next()->punct('('))
            return false;
        static const QSet<QString> locks
            = {"UPDLOCK", "ROWLOCK", "HOLDLOCK", "NOLOCK", "XLOCK", "PAGLOCK", "TABLOCK", "TABLOCKX", "READUNCOMMITTED"};
        size_t j = i + 2;
        while (j < sig.size() && (locks.contains(sig[j].tok->upper()) || sig[j].tok->punct(',')))
            ++j;
        if (j == i + 2 || j >= sig.size() || !sig[j].tok->punct(')'))
            refuse(QStringLiteral("table hints (WITH (...))"));
        i = j;
        return true;
    }

    // TOP n becomes the LIMIT of its SELECT, written where that ends.
    bool top(const QString &up)
    {
        if (up != "TOP" || !prev() || !(prev()->is("SELECT") || prev()->is("DISTINCT") || prev()->is("ALL")))
            return false;
        const Token *n = next();
        QString count;
        if (n && n->kind == Token::Number) {
            count = n->text;
            i += 1;
        } else if (n && n->punct('(') && i + 3 < sig.size() && sig[i + 2].tok->kind == Token::Number
                   && sig[i + 3].tok->punct(')')) {
            count = sig[i + 2].tok->text;
            i += 3;
        } else {
            refuse(QStringLiteral("TOP without a number"));
        }
        bool whole = false;
        count.toLongLong(&whole);
        if (!whole)
            refuse(QStringLiteral("TOP %1").arg(count));
        if (i + 1 < sig.size() && (sig[i + 1].tok->is("PERCENT") || sig[i + 1].tok->is("WITH")))
            refuse(QStringLiteral("TOP ... %1").arg(sig[i + 1].tok->upper()));
        pendingLimit[size_t(depth)] = count;
        return true;
    }

    // DELETE t is DELETE FROM t.
    bool deleteStatement(const QString &up)
    {
        if (up != "DELETE" || i != 0)
            return false;
        put(QStringLiteral("DELETE"));
        if (next() && !next()->is("FROM")) {
            // DELETE t FROM t JOIN ... has no SQLite form.
            size_t j = i + 2;
            while (j + 1 < sig.size() && sig[j].tok->punct('.'))
                j += 2;
            if (j < sig.size() && sig[j].tok->is("FROM"))
                refuse(QStringLiteral("DELETE with a FROM clause of its own"));
            put(QStringLiteral("FROM"));
        }
        return true;
    }

    // ALTER TABLE t ADD c is ADD COLUMN, one column at a time.
    bool alterAdd(const QString &up)
    {
        if (first != "ALTER" || up != "ADD" || !tableDdl)
            return false;
        for (size_t j = i + 1; j < sig.size(); ++j)
            if (sig[j].depth == 0 && sig[j].tok->punct(','))
                refuse(QStringLiteral("ALTER TABLE ... ADD of several columns"));
        const Token *n = next();
        if (n && (n->is("CONSTRAINT") || n->is("PRIMARY") || n->is("UNIQUE") || n->is("FOREIGN") || n->is("CHECK")))
            refuse(QStringLiteral("ALTER TABLE ... ADD of a table constraint"));
        put(QStringLiteral("ADD COLUMN"));
        if (n && n->is("COLUMN"))
            ++i;
        return true;
    }

    // A text column's type, with its size, gets the text collation.
    bool textColumnType(const Token &t, const QString &up)
    {
        const Token *p = prev();
        if (!tableDdl || !textTypes().contains(up) || !p || (p->kind != Token::Word && p->kind != Token::QuotedName)
            || i < 2
            || !(sig[i - 2].tok->punct('(') || sig[i - 2].tok->punct(',') || sig[i - 2].tok->is("ADD")
                 || sig[i - 2].tok->is("COLUMN")))
            return false;
        put(t.text);
        if (next() && next()->punct('(')) {
            size_t j = i + 1;
            QString size;
            while (j < sig.size() && !sig[j].tok->punct(')'))
                size += sig[j++].tok->text;
            out += size + ')';
            i = j;
        }
        put(QStringLiteral("COLLATE %1").arg(QLatin1String(kTextCollation)));
        return true;
    }

    // A value literal, taken as a parameter.
    void parameter(const Token &t)
    {
        using As = DialectParameter::As;
        const As as = t.kind == Token::Number ? As::Number : places.literal[i] ? As::Date : As::Text;
        parameters->push_back({t.literal, as, places.limit[i]});
        put(as == As::Text ? QStringLiteral("? COLLATE ") + QLatin1String(kTextCollation) : QStringLiteral("?"));
    }

    void string(const Token &t)
    {
        if (places.literal[i])
            put(quoteString(storedDate(t.text)));
        else if (tableDdl)
            put(quoteString(t.text));
        else
            put(quoteString(sqlite_checks::kept(t.text, places.limit[i]).toString()) + QStringLiteral(" COLLATE ")
                + QLatin1String(kTextCollation));
    }

    void punct(const Token &t)
    {
        if (t.text == "+" && sums.joins[i]) {
            put(QStringLiteral("||"));
        } else if (t.text == "(") {
            put(QStringLiteral("("));
            ++depth;
            pendingLimit.resize(size_t(depth) + 1);
            pendingLimit[size_t(depth)].reset();
            collateAfter.resize(size_t(depth) + 1);
            collateAfter[size_t(depth)] = collateNextCall;
            collateNextCall = false;
        } else if (t.text == ")") {
            if (depth > 0 && pendingLimit[size_t(depth)]) {
                spaced = true;
                put(QStringLiteral("LIMIT ") + *pendingLimit[size_t(depth)]);
            }
            out += ')';
            if (depth > 0) {
                if (collateAfter[size_t(depth)])
                    out += QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
                --depth;
            }
        } else if (t.text == "." || t.text == ",") {
            out += t.text;
        } else {
            if (t.text == "!<" || t.text == "!>")
                refuse(t.text);
            put(t.text);
        }
    }

    const std::vector<Sig> &sig;
    std::vector<DialectParameter> *parameters;
    const QString first;
    const bool tableDdl;
    DatePlaces places;
    const Arithmetic sums;
    const std::vector<bool> boundAt;
    const DateColumns &dates;
    const std::vector<size_t> match;
    QSet<QString> tables;
    // Tokens written otherwise: from the key's up to the value's first, the value's text.
    QHash<size_t, std::pair<size_t, QString>> replaced;
    QString out;
    bool spaced = false;
    bool carrySpace = false; // the blank in front of a dropped "dbo."
    std::vector<std::optional<QString>> pendingLimit = std::vector<std::optional<QString>>(1);
    // Text functions lose the column's collation: their result gets it back,
    // so trimmed or cut values still compare as the server compares them.
    std::vector<bool> collateAfter = std::vector<bool>(1, false);
    bool collateNextCall = false;
    int depth = 0;
    size_t i = 0;
    size_t finished = 0;
};

QString translatePlain(const std::vector<Sig> &sig,
                       const DateColumns &dates,
                       std::vector<DialectParameter> *parameters = nullptr)
{
    return PlainWriter(sig, dates, parameters).write();
}

std::optional<DialectStatement> translateStatement(const Tokens &toks, const DateColumns &dates, bool bind = false)
{
    const std::vector<Sig> sig = significant(toks);
    if (sig.empty())
        return std::nullopt;
    const QString first = sig.front().tok->upper();
    DialectStatement st;

    auto transactionTail = [&](size_t from) {
        size_t i = from;
        if (i < sig.size() && (sig[i].tok->is("TRAN") || sig[i].tok->is("TRANSACTION") || sig[i].tok->is("WORK")))
            ++i;
        if (i < sig.size() && (sig[i].tok->kind == Token::Word || sig[i].tok->kind == Token::QuotedName))
            ++i; // a transaction name
        return i == sig.size();
    };

    if (first == "SET") {
        const QString what = sig.size() > 1 ? sig[1].tok->upper() : QString();
        const QString value = sig.size() > 2 ? sig[2].tok->upper() : QString();
        if (sig.size() == 3 && what == "NOCOUNT" && (value == "ON" || value == "OFF"))
            return std::nullopt;
        if (sig.size() == 3 && what == "DATEFORMAT" && value == "DMY")
            return std::nullopt;
        refuse(QStringLiteral("SET %1").arg(what));
    }
    if (first == "BEGIN") {
        if (sig.size() < 2 || !(sig[1].tok->is("TRAN") || sig[1].tok->is("TRANSACTION")) || !transactionTail(1))
            refuse(QStringLiteral("BEGIN ... END blocks"));
        st.kind = DialectStatement::Kind::Begin;
        return st;
    }
    if (first == "COMMIT" || first == "ROLLBACK") {
        if (!transactionTail(1))
            refuse(first + QStringLiteral(" with these words"));
        st.kind = first == "COMMIT" ? DialectStatement::Kind::Commit : DialectStatement::Kind::Rollback;
        return st;
    }
    if (first == "EXEC" || first == "EXECUTE" || first == "DECLARE" || first == "PRINT" || first == "GRANT")
        refuse(first);
    // The engine's own statements would write other files or change how this one is kept.
    if (first == "ATTACH" || first == "DETACH" || first == "VACUUM" || first == "PRAGMA")
        refuse(first);
    st.sql = translatePlain(sig, dates, bind ? &st.parameters : nullptr);
    return st;
}

// A piece of a batch translated by its trees: an IF governs its one
// statement (or block) and its ELSE; the statements after it run after it.
std::optional<DialectStatement> translatePiece(const Piece &piece, const DateColumns &dates, bool bind = false)
{
    const auto slice = [&](const sqlast::Node &n) {
        Tokens out;
        for (const Token &t : piece.tokens)
            if (t.at >= n.at && t.at < n.end)
                out.push_back(t);
        return out;
    };
    using K = sqlast::Node::Kind;
    std::function<std::optional<DialectStatement>(const sqlast::Node &)> tree;
    const auto into = [&](const sqlast::Node &n, std::vector<DialectStatement> &to) {
        for (const sqlast::Node &one : n.kind == K::Block ? n.kids : std::vector<sqlast::Node>{n})
            if (std::optional<DialectStatement> st = tree(one))
                to.push_back(std::move(*st));
    };
    tree = [&](const sqlast::Node &n) -> std::optional<DialectStatement> {
        DialectStatement st;
        if (n.kind == K::Block) {
            st.kind = DialectStatement::Kind::Block;
            into(n, st.body);
            return st;
        }
        if (n.kind != K::If)
            return translateStatement(slice(n), dates, bind);
        const sqlast::Node *guard = &n.kids[0];
        st.negate = guard->kind == K::Unary && guard->text == QLatin1String("NOT");
        if (st.negate)
            guard = &guard->kids[0];
        if (guard->kind != K::Exists)
            refuse(QStringLiteral("IF without EXISTS (query)"));
        st.kind = DialectStatement::Kind::IfExists;
        st.condition = QStringLiteral("SELECT EXISTS (")
                       + translatePlain(significant(slice(guard->kids[0])),
                                        dates,
                                        bind ? &st.conditionParameters : nullptr)
                       + ')';
        into(n.kids[1], st.body);
        if (n.kids.size() > 2)
            into(n.kids[2].kids[0], st.orElse);
        return st;
    };
    if (piece.trees.empty())
        return std::nullopt;
    if (piece.trees.front().kind == K::Block)
        refuse(QStringLiteral("BEGIN ... END blocks but as the statement of an IF or its ELSE"));
    if (piece.trees.size() == 1 && piece.trees.front().kind != K::If)
        return translateStatement(piece.tokens, dates, bind);
    if (piece.trees.size() == 1)
        return tree(piece.trees.front());
    DialectStatement block;
    block.kind = DialectStatement::Kind::Block;
    for (const sqlast::Node &n : piece.trees)
        if (std::optional<DialectStatement> st = tree(n))
            block.body.push_back(std::move(*st));
    return block;
}

} // namespace

sqlite_checks::Limit DateColumns::limit(const QString &table, const QString &column) const
{
    const auto own = limits.constFind(table);
    return own == limits.constEnd() ? sqlite_checks::Limit() : own->value(column);
}

QString DateColumns::type(const QString &table, const QString &column) const
{
    const auto own = types.constFind(table);
    if (own != types.constEnd())
        return own->value(column);
    QString found;
    for (const QHash<QString, QString> &columns : types) {
        const auto c = columns.constFind(column);
        if (c == columns.constEnd())
            continue;
        if (!found.isEmpty() && sqlite_values::describeType(found) != sqlite_values::describeType(*c))
            return {};
        found = *c;
    }
    return found;
}

bool DateColumns::has(const QString &table, const QString &column) const
{
    const auto own = byTable.constFind(table);
    if (own != byTable.constEnd())
        return own->contains(column);
    for (const QSet<QString> &columns : byTable)
        if (columns.contains(column))
            return true;
    return false;
}

std::vector<DialectStatement> SqliteDialect::translateBatch(const QString &batch, const DateColumns &given)
{
    std::vector<DialectStatement> out;
    DateColumns dates = given;
    for (const Piece &statement : read(batch)) {
        if (std::optional<DialectStatement> st = translatePiece(statement, dates))
            out.push_back(std::move(*st));
        learnSchema(significant(statement.tokens), dates);
    }
    return out;
}

namespace {

// Writes a batch's shape from its lexemes, in order: the text between
// literals goes to the key in one piece. A literal's text is the batch's
// own characters, not a copy, unless its quotes are doubled.
class ShapeWriter
{
public:
    explicit ShapeWriter(const QString &batch)
        : m_s(batch.constData())
        , m_size(batch.size())
    {
        // Written in place: a blank is never longer than its literal, so the
        // key is never longer than the batch.
        m_out.key.resize(batch.size());
        m_key = m_out.key.data();
    }
    void add(const Lexeme &l)
    {
        if (l.kind == Token::String)
            string(l);
        else if (l.kind == Token::Number)
            number(l);
    }
    BatchShape finish()
    {
        copy(m_size);
        m_out.key.truncate(m_written);
        return std::move(m_out);
    }

private:
    void string(const Lexeme &l)
    {
        const qsizetype open = m_s[l.at] == '\'' ? l.at : l.at + 1;
        if (l.doubled)
            m_out.literals.push_back(
                {QString(m_s + open + 1, l.end - open - 2).replace(QLatin1String("''"), QLatin1String("'")), true});
        else
            m_out.literals.push_back({QString::fromRawData(m_s + open + 1, l.end - open - 2), true});
        literal(open, l.end, u"''");
    }
    void number(const Lexeme &l)
    {
        m_out.literals.push_back({QString::fromRawData(m_s + l.at, l.end - l.at), false});
        literal(l.at, l.end, u"0");
    }
    // The batch's text up to `to` not yet in the key.
    void copy(qsizetype to)
    {
        std::copy(m_s + m_pending, m_s + to, m_key + m_written);
        m_written += to - m_pending;
    }
    template<size_t N>
    void literal(qsizetype from, qsizetype to, const char16_t (&blank)[N])
    {
        copy(from);
        for (size_t k = 0; k + 1 < N; ++k)
            m_key[m_written++] = QChar(blank[k]);
        m_out.places.push_back({from, to, m_written});
        m_pending = to;
    }
    const QChar *m_s;
    qsizetype m_size;
    QChar *m_key;
    qsizetype m_written = 0; // the key's length so far
    qsizetype m_pending = 0; // start of the text not yet in the key
    BatchShape m_out;
};

// Where a statement of splitBatch() is, from its first significant lexeme to past its last.
std::pair<qsizetype, qsizetype> extent(const Lexemes &statement)
{
    const auto significant = [](const Lexeme &l) { return l.significant(); };
    const auto first = std::find_if(statement.begin(), statement.end(), significant);
    const auto last = std::find_if(statement.rbegin(), statement.rend(), significant);
    return {first->at, last->end};
}

} // namespace

BatchShape SqliteDialect::shape(const QString &batch)
{
    // Reads the text as lex() does, without building tokens.
    ShapeWriter writer(batch);
    try {
        Lexer lexer(batch);
        for (Lexeme l{Token::Space}; lexer.next(l);)
            writer.add(l);
    } catch (const DialectError &) {
        return {}; // an unclosed quote or comment
    }
    return writer.finish();
}

BatchReading SqliteDialect::shapeAndStatements(const QString &batch)
{
    // The statements' lexemes hold every literal of the batch: what lies
    // between statements is blanks, comments, ";" and GO.
    ShapeWriter writer(batch);
    BatchReading out;
    out.statements.reusable = true;
    try {
        splitBatch(batch, [&](const Lexemes &statement) {
            for (const Lexeme &l : statement)
                writer.add(l);
            out.statements.reusable = out.statements.reusable && definesNothing(batch, statement);
            out.statements.at.push_back(extent(statement));
        });
    } catch (const DialectError &) {
        return {}; // an unclosed quote or comment
    }
    out.shape = writer.finish();
    return out;
}

namespace {

ReusableBatch translateForReuse(const std::vector<Piece> &statements, bool reusable, const DateColumns &given)
{
    ReusableBatch out;
    for (const Piece &statement : statements)
        for (const Token &t : statement.tokens)
            if (t.literal >= 0)
                out.literals.push_back({t.text, t.kind == Token::String});
    out.reusable = reusable;
    DateColumns dates = given;
    for (const Piece &statement : statements) {
        if (std::optional<DialectStatement> st = translatePiece(statement, dates, out.reusable))
            out.statements.push_back(std::move(*st));
        learnSchema(significant(statement.tokens), dates);
    }
    out.bound.assign(out.literals.size(), false);
    std::function<void(const DialectStatement &)> mark = [&](const DialectStatement &st) {
        for (const DialectParameter &p : st.parameters)
            out.bound[size_t(p.literal)] = true;
        for (const DialectParameter &p : st.conditionParameters)
            out.bound[size_t(p.literal)] = true;
        for (const DialectStatement &b : st.body)
            mark(b);
        for (const DialectStatement &b : st.orElse)
            mark(b);
    };
    for (const DialectStatement &st : out.statements)
        mark(st);
    return out;
}

} // namespace

BatchStatements SqliteDialect::statements(const QString &batch)
{
    BatchStatements out;
    out.reusable = true;
    splitBatch(batch, [&](const Lexemes &statement) {
        out.reusable = out.reusable && definesNothing(batch, statement);
        out.at.push_back(extent(statement));
    });
    return out;
}

ReusableBatch SqliteDialect::translateReusableStatement(const QString &statement, const DateColumns &dates)
{
    const Lexemes lexemes = lex(statement);
    int literals = 0;
    return translateForReuse({{tokensOf(statement, lexemes, literals), sqlparse::parse(statement, lexemes)}},
                             definesNothing(statement, lexemes),
                             dates);
}

} // namespace ado

#include "platform/ado/sqlite_dialect.h"

#include "platform/ado/sql_batch.h"
#include "platform/ado/sql_binder.h"
#include "platform/ado/sql_lexer.h"
#include "platform/ado/sql_parser.h"
#include "platform/ado/sqlite_printer.h"
#include "platform/ado/sqlite_values.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace ado {
namespace {

using Lexeme = SqlLexeme;
using Lexemes = std::vector<Lexeme>;
using Lexer = SqlLexer;
using sqlast::Node;
using Kind = sqlast::Node::Kind;
using sqlbatch::definesNothing;
using sqlbatch::splitBatch;

Lexemes lex(const QString &s)
{
    Lexemes out;
    Lexer lexer(s);
    for (Lexeme l{Lexeme::Space}; lexer.next(l);)
        out.push_back(l);
    return out;
}

// A query's columns where the server describes them otherwise than the
// engine: an expression has no name, and an amount its type (a Currency
// holds money and decimals of up to four decimals; one with more reads as
// a Double, as it would without).
std::vector<DialectColumn> columnsOf(const Node &statement, const sqlbind::Binding &binding)
{
    const Node *query = &statement;
    if (query->kind == Kind::With && !query->kids.empty())
        query = &query->kids.back();
    if (query->kind != Kind::Select && query->kind != Kind::SetOp)
        return {};
    std::vector<DialectColumn> columns;
    for (const sqlbind::OutputColumn &o : binding.outputs(*query)) {
        DialectColumn c;
        c.unnamed = o.name.isEmpty();
        using Base = sqlbind::SqlType::Base;
        if (o.column.isEmpty()
            && (o.type.base == Base::Money || o.type.base == Base::SmallMoney
                || (o.type.base == Base::Decimal && o.type.scale <= 4)))
            c.amount = o.type.name();
        columns.push_back(c);
    }
    return columns;
}

// A statement of a batch as splitBatch cuts it: its lexemes, how many
// literals of the batch come before them, and its trees, which the parser
// read before anything of the batch runs.
struct Piece
{
    Lexemes lexemes;
    int firstLiteral = 0;
    std::vector<Node> trees;
};

int literalsOf(const Lexemes &lexemes)
{
    return int(std::count_if(lexemes.begin(), lexemes.end(), [](const Lexeme &l) {
        return l.kind == Lexeme::String || l.kind == Lexeme::Number;
    }));
}

std::vector<Piece> read(const QString &batch)
{
    std::vector<Piece> out;
    int literals = 0;
    splitBatch(batch, [&](const Lexemes &statement) {
        out.push_back({statement, literals, sqlparse::parse(batch, statement)});
        literals += literalsOf(statement);
    });
    return out;
}

using sqliteprint::refuse;

// What a statement creates, alters or drops, for the batch's later statements.
void learnSchema(const Node &n, DateColumns &dates)
{
    switch (n.kind) {
    case Kind::If:
        for (size_t i = 1; i < n.kids.size(); ++i)
            learnSchema(n.kids[i].kind == Kind::Else ? n.kids[i].kids.front() : n.kids[i], dates);
        return;
    case Kind::Block:
        for (const Node &k : n.kids)
            learnSchema(k, dates);
        return;
    default:
        sqlbind::learn(n, dates);
        return;
    }
}

// One statement's trees translated: an IF governs its one statement (or
// block) and its ELSE; the statements after it run after it. With `bind`,
// the literals that stand for values become parameters.
class PieceTranslator
{
public:
    PieceTranslator(const QString &text, const Piece &piece, const DateColumns &dates, bool bind)
        : m_source{text, piece.lexemes, piece.firstLiteral}
        , m_piece(piece)
        , m_dates(dates)
        , m_bind(bind)
    {}

    std::optional<DialectStatement> translate()
    {
        const std::vector<Node> &trees = m_piece.trees;
        if (trees.empty())
            return std::nullopt;
        if (trees.front().kind == Kind::Block)
            refuse(QStringLiteral("BEGIN ... END blocks but as the statement of an IF or its ELSE"));
        if (trees.size() == 1)
            return top(trees.front());
        DialectStatement block;
        block.kind = DialectStatement::Kind::Block;
        for (const Node &n : trees)
            if (std::optional<DialectStatement> st = top(n))
                block.body.push_back(std::move(*st));
        return block;
    }

private:
    std::optional<DialectStatement> top(const Node &n)
    {
        const sqlbind::Binding binding = sqlbind::bind(n, m_dates, m_source.text);
        return statement(n, binding);
    }

    std::optional<DialectStatement> statement(const Node &n, const sqlbind::Binding &binding)
    {
        DialectStatement st;
        switch (n.kind) {
        case Kind::Option: {
            // SET NOCOUNT and SET DATEFORMAT DMY vanish.
            const QString what = n.name.front(), value = n.text.toUpper();
            if ((what == "NOCOUNT" && (value == "ON" || value == "OFF")) || (what == "DATEFORMAT" && value == "DMY"))
                return std::nullopt;
            refuse(QStringLiteral("SET %1").arg(what));
        }
        case Kind::Begin:
            st.kind = DialectStatement::Kind::Begin;
            return st;
        case Kind::Commit:
            st.kind = DialectStatement::Kind::Commit;
            return st;
        case Kind::Rollback:
            st.kind = DialectStatement::Kind::Rollback;
            return st;
        case Kind::Block:
            st.kind = DialectStatement::Kind::Block;
            into(n, binding, st.body);
            return st;
        case Kind::If:
            return ifExists(n, binding);
        default:
            st.sql = sqliteprint::print(m_source, n, binding, m_bind ? &st.parameters : nullptr);
            st.columns = columnsOf(n, binding);
            return st;
        }
    }

    void into(const Node &n, const sqlbind::Binding &binding, std::vector<DialectStatement> &to)
    {
        // The binding knows the tree's own nodes: never a copy of one.
        const auto one = [&](const Node &statementNode) {
            if (std::optional<DialectStatement> st = statement(statementNode, binding))
                to.push_back(std::move(*st));
        };
        if (n.kind != Kind::Block)
            return one(n);
        for (const Node &k : n.kids)
            one(k);
    }

    DialectStatement ifExists(const Node &n, const sqlbind::Binding &binding)
    {
        DialectStatement st;
        const Node *guard = &n.kids[0];
        st.negate = guard->kind == Kind::Unary && guard->text == QLatin1String("NOT");
        if (st.negate)
            guard = &guard->kids[0];
        if (guard->kind != Kind::Exists)
            refuse(QStringLiteral("IF without EXISTS (query)"));
        st.kind = DialectStatement::Kind::IfExists;
        st.condition
            = QStringLiteral("SELECT EXISTS (")
              + sqliteprint::print(m_source, guard->kids[0], binding, m_bind ? &st.conditionParameters : nullptr) + ')';
        into(n.kids[1], binding, st.body);
        if (n.kids.size() > 2)
            into(n.kids[2].kids[0], binding, st.orElse);
        return st;
    }

    sqliteprint::Source m_source;
    const Piece &m_piece;
    const DateColumns &m_dates;
    const bool m_bind;
};

std::optional<DialectStatement> translatePiece(const QString &text,
                                               const Piece &piece,
                                               const DateColumns &dates,
                                               bool bind = false)
{
    return PieceTranslator(text, piece, dates, bind).translate();
}

void learnSchema(const Piece &piece, DateColumns &dates)
{
    for (const Node &n : piece.trees)
        learnSchema(n, dates);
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
        if (std::optional<DialectStatement> st = translatePiece(batch, statement, dates))
            out.push_back(std::move(*st));
        learnSchema(statement, dates);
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
        if (l.kind == Lexeme::String)
            string(l);
        else if (l.kind == Lexeme::Number)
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
        for (Lexeme l{Lexeme::Space}; lexer.next(l);)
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
    Piece piece{lex(statement), 0, {}};
    ReusableBatch out;
    for (const Lexeme &l : piece.lexemes) {
        const QStringView w = QStringView(statement).mid(l.at, l.end - l.at);
        if (l.kind == Lexeme::Number) {
            out.literals.push_back({w.toString(), false});
        } else if (l.kind == Lexeme::String) {
            const qsizetype open = w.front() == '\'' ? 1 : 2;
            out.literals.push_back({sqllex::undoubled(w.mid(open, w.size() - open - 1), l.doubled, "''"), true});
        }
    }
    piece.trees = sqlparse::parse(statement, piece.lexemes);
    out.reusable = definesNothing(statement, piece.lexemes);
    if (std::optional<DialectStatement> st = translatePiece(statement, piece, dates, out.reusable))
        out.statements.push_back(std::move(*st));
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

} // namespace ado

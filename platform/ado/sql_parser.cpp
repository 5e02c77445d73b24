#include "platform/ado/sql_parser.h"

#include "platform/ado/sql_batch.h"
#include "platform/ado/sql_reader.h"

#include <algorithm>
#include <iterator>

namespace ado::sqlparse {
namespace {

// SQL Server's reserved words that this reader meets: none is a name or an
// alias unless quoted, and the server names them so in its error 102.
constexpr const char *kReserved[] = {
    "ADD",         "ALL",      "ALTER",    "AND",      "ANY",    "AS",       "ASC",        "BEGIN",   "BETWEEN",
    "BY",          "CASE",     "CHECK",    "COLLATE",  "COLUMN", "COMMIT",   "CONSTRAINT", "CONVERT", "CREATE",
    "CROSS",       "DECLARE",  "DEFAULT",  "DELETE",   "DESC",   "DISTINCT", "DROP",       "ELSE",    "END",
    "ESCAPE",      "EXCEPT",   "EXEC",     "EXECUTE",  "EXISTS", "FOREIGN",  "FROM",       "FULL",    "GOTO",
    "GRANT",       "GROUP",    "HAVING",   "IDENTITY", "IF",     "IN",       "INDEX",      "INNER",   "INSERT",
    "INTERSECT",   "INTO",     "IS",       "JOIN",     "KEY",    "LEFT",     "LIKE",       "NOT",     "NULL",
    "OF",          "ON",       "OPTION",   "OR",       "ORDER",  "OUTER",    "PERCENT",    "PRIMARY", "PRINT",
    "REFERENCES",  "RIGHT",    "ROLLBACK", "SELECT",   "SET",    "TABLE",    "THEN",       "TOP",     "TRAN",
    "TRANSACTION", "TRUNCATE", "UNION",    "UNIQUE",   "UPDATE", "VALUES",   "VIEW",       "WHEN",    "WHERE",
    "WITH",
};

bool spelled(QStringView written, const char *word)
{
    const QLatin1String w(word);
    return written.size() == w.size() && sqlbatch::spells(written.data(), w);
}

// Where a node starts with the parentheses that group it.
qsizetype startOf(const Node &n)
{
    return n.opened >= 0 ? n.opened : n.at;
}

} // namespace

Reader::Deeper::Deeper(Reader &r, int levels)
    : m_r(r)
    , m_levels(levels)
{
    m_r.m_depth += levels;
    if (m_r.m_depth > kDeepest) {
        m_r.m_depth -= levels;
        m_r.tooDeep();
    }
}

void Reader::tooDeep() const
{
    throw DialectError(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query "
                                      "or break it up into smaller queries."),
                       DB_E_ERRORSINCOMMAND,
                       QStringLiteral("42000"),
                       191);
}

Reader::Reader(const QString &text, const std::vector<SqlLexeme> &lexemes)
    : m_s(text)
{
    std::copy_if(lexemes.begin(), lexemes.end(), std::back_inserter(m_toks), [](const SqlLexeme &l) {
        return l.significant();
    });
    // Asked of a lexeme many times: a mark's characters and a word's being
    // reserved are read once.
    m_reserved.resize(m_toks.size());
    m_marks.resize(m_toks.size());
    for (size_t i = 0; i < m_toks.size(); ++i)
        if (m_toks[i].kind == SqlLexeme::Punct) {
            const QStringView w = written(i);
            m_marks[i] = w[0].unicode() | (w.size() > 1 ? std::uint32_t(w[1].unicode()) << 16 : 0);
        } else if (m_toks[i].kind == SqlLexeme::Word) {
            const QStringView w = written(i);
            m_reserved[i] = std::any_of(std::begin(kReserved), std::end(kReserved), [&](const char *k) {
                return spelled(w, k);
            });
        }
}

QStringView Reader::written(size_t i) const
{
    return QStringView(m_s).mid(m_toks[i].at, m_toks[i].end - m_toks[i].at);
}

bool Reader::isWord(const char *word, size_t ahead) const
{
    const size_t i = m_i + ahead;
    return i < m_toks.size() && m_toks[i].kind == SqlLexeme::Word && spelled(written(i), word);
}

bool Reader::isPunct(const char *mark, size_t ahead) const
{
    const size_t i = m_i + ahead;
    const std::uint32_t packed = std::uint8_t(mark[0]) | (mark[0] ? std::uint32_t(std::uint8_t(mark[1])) << 16 : 0);
    return i < m_toks.size() && m_marks[i] == packed;
}

bool Reader::isReserved(size_t i) const
{
    return i < m_toks.size() && m_reserved[i];
}

bool Reader::accept(const char *word)
{
    if (!isWord(word))
        return false;
    ++m_i;
    return true;
}

bool Reader::acceptPunct(const char *mark)
{
    if (!isPunct(mark))
        return false;
    ++m_i;
    return true;
}

void Reader::expect(const char *word)
{
    if (!accept(word))
        fail();
}

void Reader::expectPunct(const char *mark)
{
    if (!acceptPunct(mark))
        fail();
}

void Reader::fail() const
{
    // At the end of the text the server names the last thing written.
    const size_t at = atEnd() ? m_toks.size() - 1 : m_i;
    if (m_toks.empty())
        throw DialectError(QStringLiteral("Incorrect syntax."), DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), 102);
    QString near;
    const SqlLexeme &t = m_toks[at];
    const QStringView w = written(at);
    if (t.kind == SqlLexeme::String) {
        const qsizetype open = w.front() == '\'' ? 1 : 2;
        near = sqllex::undoubled(w.mid(open, w.size() - open - 1), t.doubled, "''");
    } else if (t.kind == SqlLexeme::QuotedName && w.front() == '[') {
        near = sqllex::undoubled(w.mid(1, w.size() - 2), t.doubled, "]]");
    } else {
        near = w.toString();
    }
    const QString message = isReserved(at) ? QStringLiteral("Incorrect syntax near the keyword '%1'.")
                                           : QStringLiteral("Incorrect syntax near '%1'.");
    throw DialectError(message.arg(near), DB_E_ERRORSINCOMMAND, QStringLiteral("42000"), 102);
}

void Reader::unsupported(const QString &what) const
{
    throw DialectError(QStringLiteral("The embedded database does not support %1.").arg(what));
}

Node Reader::open(Kind kind) const
{
    Node n;
    n.kind = kind;
    n.at = atEnd() ? lastEnd() : m_toks[m_i].at;
    return n;
}

Node &Reader::close(Node &n) const
{
    n.end = std::max(n.at, lastEnd());
    return n;
}

Node Reader::closed(Node n) const
{
    close(n);
    return n;
}

// Names ----------------------------------------------------------------------

bool Reader::atName(size_t ahead) const
{
    const size_t i = m_i + ahead;
    if (i >= m_toks.size())
        return false;
    if (m_toks[i].kind == SqlLexeme::QuotedName)
        return true;
    return m_toks[i].kind == SqlLexeme::Word && !isReserved(i) && written(i).front() != '@';
}

QString Reader::nameText()
{
    if (!atName())
        fail();
    const SqlLexeme &t = m_toks[m_i];
    const QStringView w = written(m_i++);
    if (t.kind == SqlLexeme::Word)
        return w.toString();
    return sqllex::undoubled(w.mid(1, w.size() - 2), t.doubled, w.front() == '[' ? "]]" : "\"\"");
}

QStringList Reader::dotted()
{
    QStringList parts{nameText()};
    while (isPunct(".") && atName(1)) {
        ++m_i;
        parts.push_back(nameText());
    }
    return parts;
}

QString Reader::alias(bool quoted)
{
    const bool as = accept("AS");
    if (as || quoted) {
        if (!atEnd() && m_toks[m_i].kind == SqlLexeme::String) {
            const QStringView w = written(m_i++);
            const qsizetype open = w.front() == '\'' ? 1 : 2;
            return sqllex::undoubled(w.mid(open, w.size() - open - 1), m_toks[m_i - 1].doubled, "''");
        }
        if (as)
            return nameText();
    }
    return atName() ? nameText() : QString();
}

// Expressions ----------------------------------------------------------------

Node Reader::expression()
{
    Deeper deeper(*this);
    return orExpr();
}

Node Reader::orExpr()
{
    return terms(Kind::Or, "OR", &Reader::andExpr);
}

Node Reader::andExpr()
{
    return terms(Kind::And, "AND", &Reader::notExpr);
}

// OR and AND as one node over all their terms: a long list stays shallow.
Node Reader::terms(Kind kind, const char *word, Node (Reader::*next)())
{
    Node first = (this->*next)();
    if (!isWord(word))
        return first;
    Node n = open(kind);
    n.at = startOf(first);
    n.kids.push_back(std::move(first));
    while (accept(word))
        n.kids.push_back((this->*next)());
    return close(n);
}

Node Reader::notExpr()
{
    if (!isWord("NOT"))
        return predicate();
    Deeper deeper(*this);
    Node n = open(Kind::Unary);
    n.text = written(m_i++).toString().toUpper();
    n.kids.push_back(notExpr());
    return close(n);
}

Node Reader::predicate()
{
    if (isWord("EXISTS")) {
        Node n = open(Kind::Exists);
        ++m_i;
        expectPunct("(");
        n.kids.push_back(query());
        expectPunct(")");
        return close(n);
    }
    Node left = additive();
    auto around = [&](Kind kind, QString text) {
        Node n = open(kind);
        n.at = startOf(left);
        n.text = std::move(text);
        n.kids.push_back(std::move(left));
        return n;
    };
    static const char *const comparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
    for (const char *op : comparisons)
        if (acceptPunct(op)) {
            Node n = around(Kind::Binary, QString::fromLatin1(op));
            n.kids.push_back(additive());
            return close(n);
        }
    if (accept("IS")) {
        // IS NULL, and IS between two values as the schema's views write it.
        Node n = around(Kind::Binary, accept("NOT") ? QStringLiteral("IS NOT") : QStringLiteral("IS"));
        n.kids.push_back(additive());
        return close(n);
    }
    const bool negated = isWord("NOT") && (isWord("LIKE", 1) || isWord("IN", 1) || isWord("BETWEEN", 1));
    if (negated)
        ++m_i;
    const QString no = negated ? QStringLiteral("NOT ") : QString();
    if (accept("LIKE")) {
        Node n = around(Kind::Like, no + QStringLiteral("LIKE"));
        n.kids.push_back(additive());
        if (accept("ESCAPE"))
            n.kids.push_back(additive());
        return close(n);
    }
    if (accept("BETWEEN")) {
        Node n = around(Kind::Between, no + QStringLiteral("BETWEEN"));
        n.kids.push_back(additive());
        expect("AND");
        n.kids.push_back(additive());
        return close(n);
    }
    if (accept("IN")) {
        Node n = around(Kind::In, no + QStringLiteral("IN"));
        expectPunct("(");
        Deeper deeper(*this);
        if (isWord("SELECT") || (isPunct("(") && isWord("SELECT", 1))) {
            n.kids.push_back(query());
        } else {
            do
                n.kids.push_back(expression());
            while (acceptPunct(","));
        }
        expectPunct(")");
        return close(n);
    }
    return left;
}

Node Reader::additive()
{
    return chain({"+", "-", "&", "|", "^"}, &Reader::multiplicative);
}

Node Reader::multiplicative()
{
    return chain({"*", "/", "%"}, &Reader::unary);
}

Node Reader::chain(std::initializer_list<const char *> ops, Node (Reader::*next)())
{
    Node left = (this->*next)();
    const int depth = m_depth;
    for (;;) {
        const auto op = std::find_if(ops.begin(), ops.end(), [&](const char *o) { return isPunct(o); });
        if (op == ops.end())
            break;
        // A chain of operators is a tree as deep as it is long.
        if (++m_depth > kDeepest)
            tooDeep();
        Node n = open(Kind::Binary);
        ++m_i;
        n.at = startOf(left);
        n.text = QString::fromLatin1(*op);
        n.kids.push_back(std::move(left));
        n.kids.push_back((this->*next)());
        left = closed(std::move(n));
    }
    m_depth = depth;
    return left;
}

Node Reader::unary()
{
    for (const char *op : {"-", "+", "~"})
        if (isPunct(op)) {
            Deeper deeper(*this);
            Node n = open(Kind::Unary);
            ++m_i;
            n.text = QString::fromLatin1(op);
            n.kids.push_back(unary());
            return close(n);
        }
    return primary();
}

Node Reader::primary()
{
    if (atEnd())
        fail();
    const SqlLexeme &t = m_toks[m_i];
    const QStringView w = written(m_i);
    if (t.kind == SqlLexeme::Number) {
        Node n = open(Kind::Number);
        ++m_i;
        // 1e is the server's float 1, read by the lexer as a number and a word.
        if (isWord("E") && m_toks[m_i].at == t.end)
            ++m_i;
        close(n);
        n.text = m_s.mid(n.at, n.end - n.at);
        return n;
    }
    if (t.kind == SqlLexeme::String) {
        Node n = open(Kind::String);
        n.national = w.front() != '\'';
        const qsizetype quote = n.national ? 2 : 1;
        n.text = sqllex::undoubled(w.mid(quote, w.size() - quote - 1), t.doubled, "''");
        ++m_i;
        return close(n);
    }
    if (isPunct("("))
        return subqueryOrParens();
    if (t.kind == SqlLexeme::Word && w.front() == '@') {
        Node n = open(Kind::Variable);
        n.text = w.toString();
        ++m_i;
        return close(n);
    }
    if (isWord("NULL")) {
        Node n = open(Kind::Null);
        ++m_i;
        return close(n);
    }
    if (isWord("CASE"))
        return caseExpr();
    if (isWord("EXISTS"))
        return predicate();
    if ((isWord("CAST") || isWord("CONVERT")) && isPunct("(", 1)) {
        Deeper deeper(*this);
        Node n = open(Kind::Cast);
        n.text = w.toString().toUpper();
        m_i += 2;
        if (n.text == QLatin1String("CAST")) {
            Node value = expression();
            expect("AS");
            n.kids.push_back(type());
            n.kids.push_back(std::move(value));
        } else {
            n.kids.push_back(type());
            expectPunct(",");
            n.kids.push_back(expression());
            if (acceptPunct(","))
                n.kids.push_back(expression());
        }
        expectPunct(")");
        return close(n);
    }
    // LEFT and RIGHT are functions too.
    if ((isWord("LEFT") || isWord("RIGHT")) && isPunct("(", 1)) {
        const qsizetype at = t.at;
        ++m_i;
        return call(w.toString(), at);
    }
    if (!atName())
        fail();
    const qsizetype at = t.at;
    const QStringList parts = dotted();
    if (isPunct("("))
        return call(parts.join('.'), at);
    Node n = open(Kind::Column);
    n.at = at;
    n.name = parts;
    return close(n);
}

Node Reader::call(const QString &name, qsizetype at)
{
    Deeper deeper(*this);
    Node n = open(Kind::Call);
    n.at = at;
    n.text = name;
    expectPunct("(");
    if (acceptPunct("*")) {
        n.star = true;
    } else if (!isPunct(")")) {
        n.distinct = accept("DISTINCT");
        if (!n.distinct)
            accept("ALL");
        do
            n.kids.push_back(expression());
        while (acceptPunct(","));
    }
    expectPunct(")");
    return close(n);
}

Node Reader::caseExpr()
{
    Deeper deeper(*this);
    Node n = open(Kind::Case);
    expect("CASE");
    if (!isWord("WHEN")) {
        n.hasOperand = true;
        n.kids.push_back(expression());
    }
    if (!isWord("WHEN"))
        fail();
    while (isWord("WHEN")) {
        Node when = open(Kind::When);
        ++m_i;
        when.kids.push_back(expression());
        expect("THEN");
        when.kids.push_back(expression());
        n.kids.push_back(closed(std::move(when)));
    }
    if (isWord("ELSE")) {
        Node otherwise = open(Kind::Else);
        ++m_i;
        otherwise.kids.push_back(expression());
        n.kids.push_back(closed(std::move(otherwise)));
    }
    expect("END");
    return close(n);
}

Node Reader::type()
{
    Node n = open(Kind::Type);
    dotted();
    if (acceptPunct("(")) {
        if (!accept("MAX")) {
            if (atEnd() || kindAt(m_i) != SqlLexeme::Number)
                fail();
            ++m_i;
            if (acceptPunct(",")) {
                if (atEnd() || kindAt(m_i) != SqlLexeme::Number)
                    fail();
                ++m_i;
            }
        }
        expectPunct(")");
    }
    close(n);
    n.text = m_s.mid(n.at, n.end - n.at);
    return n;
}

Node Reader::subqueryOrParens()
{
    Deeper deeper(*this);
    const qsizetype at = m_toks[m_i].at;
    expectPunct("(");
    if (isWord("SELECT") || isWord("WITH") || (isPunct("(") && isWord("SELECT", 1))) {
        Node n = open(Kind::Subquery);
        n.at = at;
        n.kids.push_back(query());
        expectPunct(")");
        return close(n);
    }
    Node inner = expression();
    expectPunct(")");
    inner.opened = at;
    return inner;
}

std::vector<Node> parse(const QString &text, const std::vector<SqlLexeme> &lexemes)
{
    return Reader(text, lexemes).statements();
}

std::vector<Node> parse(const QString &text)
{
    std::vector<SqlLexeme> lexemes;
    SqlLexer lexer(text);
    for (SqlLexeme l{SqlLexeme::Space}; lexer.next(l);)
        lexemes.push_back(l);
    return parse(text, lexemes);
}

} // namespace ado::sqlparse

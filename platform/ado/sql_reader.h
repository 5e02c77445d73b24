#pragma once

// The recursive-descent reader behind sql_parser.h: expressions in
// sql_parser.cpp, queries in sql_queries.cpp, the other statements in
// sql_statements.cpp.

#include "platform/ado/sql_ast.h"
#include "platform/ado/sql_lexer.h"
#include "platform/ado/sql_parser.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ado::sqlparse {

using sqlast::Node;
using Kind = sqlast::Node::Kind;

class Reader
{
public:
    Reader(const QString &text, const std::vector<SqlLexeme> &lexemes);
    std::vector<Node> statements();

    // Expressions and queries.
    Node expression();
    Node query();

private:
    // Counts one level of nesting while it lives; 191 past kDeepest.
    class Deeper
    {
    public:
        explicit Deeper(Reader &r, int levels = 1);
        ~Deeper() { m_r.m_depth -= m_levels; }
        Deeper(const Deeper &) = delete;
        Deeper &operator=(const Deeper &) = delete;

    private:
        Reader &m_r;
        int m_levels;
    };

    // The lexemes.
    bool atEnd() const { return m_i >= m_toks.size(); }
    QStringView written(size_t i) const;
    QStringView current() const { return atEnd() ? QStringView() : written(m_i); }
    SqlLexeme::Kind kindAt(size_t i) const { return m_toks[i].kind; }
    bool isWord(const char *word, size_t ahead = 0) const;
    bool isPunct(const char *mark, size_t ahead = 0) const;
    bool isReserved(size_t i) const;
    bool accept(const char *word);
    bool acceptPunct(const char *mark);
    void expect(const char *word);
    void expectPunct(const char *mark);
    [[noreturn]] void fail() const;
    [[noreturn]] void tooDeep() const;
    [[noreturn]] void unsupported(const QString &what) const;
    qsizetype lastEnd() const { return m_i == 0 ? 0 : m_toks[m_i - 1].end; }
    Node open(Kind kind) const;
    Node &close(Node &n) const;
    Node closed(Node n) const;

    // Names.
    bool atName(size_t ahead = 0) const;
    QString nameText();
    QStringList dotted();
    // [AS] alias; of a select list's item also a quoted text ('alias').
    QString alias(bool quoted = false);

    // Expressions, by precedence.
    Node orExpr();
    Node andExpr();
    Node terms(Kind kind, const char *word, Node (Reader::*next)());
    Node notExpr();
    Node predicate();
    Node additive();
    Node multiplicative();
    Node chain(std::initializer_list<const char *> ops, Node (Reader::*next)());
    Node unary();
    Node primary();
    Node caseExpr();
    Node call(const QString &name, qsizetype at);
    Node type();
    Node subqueryOrParens();

    // Queries.
    Node queryTerm();
    Node select();
    Node top();
    Node items();
    Node from();
    Node source();
    Node sourcePrimary();
    void hints(Node &to);
    Node orderBy();
    Node clause(Kind kind);

    // Statements (sql_statements.cpp).
    Node statement();
    Node statementOrBlock();
    Node insert();
    Node update();
    Node deleteStatement();
    Node ifStatement();
    Node transaction(Kind kind);
    Node option();
    Node create();
    Node createTable(Node n);
    Node columnDef();
    bool constraint(Node &to);
    Node createIndex(Node n);
    Node createView(Node n);
    Node alter();
    Node drop();
    Node with();
    Node columnList();

    const QString &m_s;
    std::vector<SqlLexeme> m_toks;      // the significant ones
    std::vector<bool> m_reserved;       // of each, whether it is a reserved word
    std::vector<std::uint32_t> m_marks; // of each mark, its one or two characters
    size_t m_i = 0;
    int m_depth = 0;
};

} // namespace ado::sqlparse

#pragma once

// The writer behind sqlite_printer.h: text and expressions in
// sqlite_printer.cpp, queries, writes and definitions in
// sqlite_printer_statements.cpp.

#include "platform/ado/sqlite_printer.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace ado::sqliteprint {

using sqlast::Node;
using Kind = sqlast::Node::Kind;
using sqlbind::SqlType;
using sqlbind::Target;

// A text with the text collation, as the server compares texts.
QString collated(const QString &sql);

class Writer
{
public:
    Writer(const Source &source, const sqlbind::Binding &binding, std::vector<DialectParameter> *parameters);
    QString statement(const Node &n);

private:
    struct Token
    {
        SqlLexeme::Kind kind;
        qsizetype at, end;
        bool spaced;  // written with blanks (or a comment) in front
        bool doubled; // see SqlLexeme
        int literal;  // String or Number: its place among the batch's literals
    };

    // The text.
    size_t tokenAt(qsizetype at) const;
    QStringView written(const Token &t) const { return QStringView(m_s).mid(t.at, t.end - t.at); }
    bool isWord(size_t k, const char *word) const;
    bool isMark(size_t k, QChar mark) const;
    // A piece of the new text, with a blank in front when the text had one
    // there, or when two words would touch.
    void put(QStringView piece, bool spaced);
    // A piece written where the node at `at` starts, as its first token was.
    void putAt(QStringView piece, qsizetype at)
    {
        put(piece, tokenAt(at) < m_toks.size() && m_toks[tokenAt(at)].spaced);
    }
    // An opening ("f(") the next piece follows without a blank.
    void opening(const QString &piece, qsizetype at);
    void token(size_t &k);
    // The text's own tokens from `from` to `to`, as they are written.
    void copy(qsizetype from, qsizetype to);
    // A node: its own text between its children, each printed by `kid` (by
    // default as nodes are), in the order they are written.
    template<class Kid>
    void through(const Node &n, qsizetype from, Kid &&kid);
    void through(const Node &n);

    // Expressions (sqlite_printer.cpp).
    void node(const Node &n);
    // A value the engine may take as a parameter, when it is a literal.
    void value(const Node &n);
    void literal(const Node &n, const Target *target);
    bool boundAt(const Node &n) const;
    void operand(const Node &n, bool literals, bool bindable = true);
    void wrap(const Node &n, const QString &open, const QString &close);
    void binary(const Node &n);
    template<class Kid>
    void infix(const Node &n, const QString &op, Kid &&kid);
    void list(const Node &in);
    void call(const Node &n);
    void cast(const Node &n);
    void average(const Node &n, qsizetype from);
    void ifNull(const Node &n, qsizetype from, bool coalesce);
    void subquery(const Node &n);

    // Queries and statements (sqlite_printer_statements.cpp).
    void select(const Node &n);
    void table(const Node &n);
    // A table's hints go unwritten, from WITH to the closing ")"; refuses
    // those it cannot drop.
    void skipHints(const Node &n);
    void insert(const Node &n);
    void insertRows(const Node &n, const std::vector<Target> &columns);
    void update(const Node &n);
    void deleteStatement(const Node &n);
    void truncate(const Node &n);
    void columnDef(const Node &n);
    void alterTable(const Node &n);
    // A value written into a column: checked or converted for it.
    void into(const Node &v, const Target *target);
    static bool conversion(const Target &t, QString &open, QString &close);
    const Target *targetOf(const Node &v) const;

    const QString &m_s;
    const sqlbind::Binding &m_b;
    std::vector<DialectParameter> *m_parameters;
    std::vector<Token> m_toks;
    QString m_out;
    bool m_glued = false;                       // the next piece follows an opening without a blank
    bool m_carrySpace = false;                  // the blank in front of a dropped owner ("dbo.")
    bool m_ddl = false;                         // CREATE or ALTER TABLE: literals as written, no collations
    bool m_bindable = false;                    // a statement whose value literals can be parameters
    int m_selectList = 0;                       // inside a select list: literals there name columns
    const Node *m_slot = nullptr;               // the node being printed where a value goes
    const Node *m_single = nullptr;             // the query of a subquery used as a value
    qsizetype m_hintsFrom = -1, m_hintsTo = -1; // the hints of the table being written
};

template<class Kid>
void Writer::through(const Node &n, qsizetype from, Kid &&kid)
{
    qsizetype at = from;
    const auto one = [&](size_t i) {
        const Node &k = n.kids[i];
        if (k.at < at)
            return;
        copy(at, k.at);
        kid(k, i);
        at = k.end;
    };
    // CAST(value AS type) keeps its type first.
    const bool ordered = std::is_sorted(n.kids.begin(), n.kids.end(), [](const Node &a, const Node &b) {
        return a.at < b.at;
    });
    if (ordered) {
        for (size_t i = 0; i < n.kids.size(); ++i)
            one(i);
    } else {
        std::vector<size_t> order(n.kids.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return n.kids[a].at < n.kids[b].at; });
        for (size_t i : order)
            one(i);
    }
    copy(at, n.end);
}

} // namespace ado::sqliteprint

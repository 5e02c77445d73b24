#pragma once

// The binder behind sql_binder.h: one class, its statements, queries and
// names in sql_binder.cpp, its expressions and writes in
// sql_binder_expressions.cpp, what grouped queries read in
// sql_binder_grouping.cpp; the rules of types in sql_types.cpp.

#include "platform/ado/sql_binder.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace ado::sqlbind {

using sqlast::Node;
using Kind = Node::Kind;
using Base = SqlType::Base;

// One source of a FROM: a table of the database, or a derived table's or
// WITH's columns; or one the binder cannot see into (a function that gives
// a table, a table the schema lacks).
struct Source
{
    QString table;                                  // upper; empty for a derived table or WITH's query
    const QHash<QString, QString> *types = nullptr; // a table's declared types, by upper column
    std::vector<OutputColumn> columns;              // a derived table's or WITH's
    QHash<QString, int> byName;                     // of `columns`, upper; -1 when two have the name
    bool known = false;                             // every column it has is known
    QString written;                                // its alias, or the table as written: how the server names it
};

struct Scope
{
    std::vector<Source> sources;
    QHash<QString, int> byAlias; // upper alias, or the table's name when it has none
    const Scope *outer = nullptr;
    const std::vector<OutputColumn> *items = nullptr; // ORDER BY sees the select list's names
};

// What a name stands for.
struct Found
{
    SqlType type;
    QString table, column;
    bool found = false;
};

// Where a column was found: the query's scope and its source there.
struct Resolved
{
    const Scope *scope = nullptr;
    int source = -1;
};

inline const Node *child(const Node &n, Kind kind)
{
    for (const Node &k : n.kids)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// A refusal of the server's, with its state and number.
[[noreturn]] inline void refuse(const QString &message, const char *state, int number)
{
    throw DialectError(message, DB_E_ERRORSINCOMMAND, QString::fromLatin1(state), number);
}

[[noreturn]] inline void invalidColumn(const Node &c)
{
    refuse(QStringLiteral("Invalid column name '%1'.").arg(c.name.back()), "42S22", 207);
}

class Binder
{
public:
    Binder(Binding &out, const DateColumns &schema, const QString &text)
        : m_out(out)
        , m_schema(schema)
        , m_text(text)
    {}

    void statement(const Node &n);

private:
    // Queries -----------------------------------------------------------------
    std::vector<OutputColumn> query(const Node &n, const Scope *outer);
    std::vector<OutputColumn> select(const Node &n, const Scope *outer);
    std::vector<OutputColumn> setOp(const Node &n, const Scope *outer);
    // The expressions of a query's columns, branch by branch of a UNION, by position.
    void branchColumns(const Node &query, const std::function<void(const Node &, size_t)> &each) const;
    // Each branch's columns converted to the types the whole query gives.
    void convertOutputs(const Node &query, const std::vector<OutputColumn> &types);
    std::vector<OutputColumn> items(const Node &list, const Scope &scope);
    // The columns of T.* or *, in order; false when a source's are unknown.
    bool star(const Node &e, const Scope &scope, std::vector<OutputColumn> &outputs);
    // A source of FROM, and the sources a join holds, added to the scope.
    void source(const Node &n, Scope &scope);
    Source table(const Node &n);
    Source table(const QStringList &written);
    static void rename(std::vector<OutputColumn> &columns, const Node &names);
    void add(Scope &scope, const QString &alias, Source s);
    void with(const Node &n);

    // Grouping ----------------------------------------------------------------
    // A grouped query (GROUP BY, HAVING, or an aggregate of its own): every
    // column its select list, HAVING and ORDER BY read of its own sources is
    // grouped or inside an aggregate (8120).
    void grouping(const Node &select, const Scope &scope);
    // An expression as the server compares it with GROUP BY's: columns by
    // what they name, words without regard to case.
    QString groupKey(const Node &e) const;
    void grouped(const Node &e, const Scope &scope, const QSet<QString> &keys, const QString &clause) const;

    // Writes ------------------------------------------------------------------
    void insert(const Node &n);
    // UPDATE and DELETE: the table or alias they change, among their FROM's sources.
    void change(const Node &n);
    Target target(const Source &table, const QString &column) const;
    // A column written into: of its table, or refused.
    Target column(const Source &table, const Node &c);
    void write(const Node &value, const Target &target);

    // Expressions -------------------------------------------------------------
    SqlType typed(const Node &n, const SqlType &t);
    void convert(const Node &n, const SqlType &to);
    SqlType expression(const Node &n, const Scope &scope);
    SqlType binary(const Node &n, const Scope &scope);
    // IN and BETWEEN: every operand converted to the dominant type of all.
    void compared(const Node &n, const Scope &scope);
    SqlType caseType(const Node &n, const Scope &scope);
    SqlType callType(const Node &n, const Scope &scope);

    // Names -------------------------------------------------------------------
    SqlType columnType(const Node &n, const Scope &scope);
    Found resolve(const Node &n, const Scope &scope);
    static Found find(const Source &s, const QString &name);

    Binding &m_out;
    const DateColumns &m_schema;
    const QString &m_text;
    QHash<QString, std::vector<OutputColumn>> m_ctes;
    QString m_cte; // the WITH query being bound, as written
    QHash<const Node *, Resolved> m_resolved;
};

} // namespace ado::sqlbind

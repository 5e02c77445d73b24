#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The tree of one statement of SQL Server's syntax, as sql_parser.h reads
// it. One node type with a kind: each kind says below what its text, name
// and children hold, in order. Every node keeps where it is written.
namespace ado::sqlast {

struct Node
{
    enum class Kind {
        // Expressions
        String,   // text: the content, quotes undone; national: N'...'
        Number,   // text: as written
        Null,     //
        Variable, // text: @name
        Column,   // name: its parts (T.A is {T, A})
        Star,     // name: the table before .*, or none
        Unary,    // text: - + ~ NOT; [operand]
        Binary,   // text: the operator (+ = <> IS, IS NOT ...); [left, right]
        And,      // [operand, operand, ...]
        Or,       // [operand, operand, ...]
        Like,     // text: LIKE or NOT LIKE; [value, pattern, escape?]
        In,       // text: IN or NOT IN; [value, Query] or [value, item, item, ...]
        Between,  // text: BETWEEN or NOT BETWEEN; [value, low, high]
        Exists,   // [Query]
        Case,     // [operand?, When..., Else?]; operand: `hasOperand`
        When,     // [condition, result]
        Else,     // [result]
        Call,     // text: the function as written; [argument...]; distinct; star: COUNT(*)
        Cast,     // text: CAST or CONVERT; [Type, value, style?]
        Type,     // text: the type, as written, with its size (varchar(10))
        Subquery, // [Query]: a query that gives one value
        // Queries
        Select,  // distinct; [Top?, Items, From?, Where?, GroupBy?, Having?, OrderBy?]
        SetOp,   // text: UNION, UNION ALL, EXCEPT, INTERSECT; [query, query, OrderBy?]
        Top,     // text: PERCENT, WITH TIES or both, when written; [count]
        Items,   // [Item...]
        Item,    // text: its alias; [expression]
        From,    // [source...]: comma-separated
        Table,   // name; text: its alias; [Call?, Hint...]: the call of a function that gives a table
        Derived, // text: its alias; [Query]
        Join,    // text: INNER, LEFT, RIGHT, FULL, CROSS; [source, source, condition?]
        Hint,    // text: the hint as written (UPDLOCK, INDEX(IX))
        Where,   // [condition]
        GroupBy, // [expression...]
        Having,  // [condition]
        OrderBy, // [Order...]
        Order,   // text: ASC or DESC when written; [expression]
        // Statements
        Insert,      // name: the table; [Columns?, Values | query]
        Columns,     // [Column...]
        Values,      // [Row...]
        Row,         // [expression...]
        Update,      // name: the table or alias; [Hint..., Set, From?, Where?]
        Set,         // [Assign...]
        Assign,      // [Column | Variable, value]
        Delete,      // name: the table or alias; [Hint..., From?, Where?]
        If,          // [condition, statement, Else?] (the Else holds a statement)
        Block,       // BEGIN ... END: [statement...]
        Begin,       // BEGIN TRAN[SACTION]; text: its name
        Commit,      // text: its name
        Rollback,    // text: its name
        Option,      // SET option value; name: {the option}; text: its value
        Truncate,    // name
        CreateTable, // name; [ColumnDef | Constraint ...]
        ColumnDef,   // text: the column; [Type, Constraint...]
        Constraint,  // text: NULL, NOT NULL, DEFAULT, PRIMARY KEY, UNIQUE, CHECK, IDENTITY, COLLATE, REFERENCES,
                     // FOREIGN KEY; name: its own when written; [expression | Column...]
        CreateIndex, // text: UNIQUE when written; name: the index; [Table, Order..., Where?]
        CreateView,  // name; [Columns?, Query]
        AlterTable,  // name; text: ADD, DROP COLUMN, ALTER COLUMN, RENAME TO; [ColumnDef | Constraint | Column...]
        Drop,        // text: TABLE, VIEW, INDEX; name; [Table?]: DROP INDEX IX ON T
        With,        // [Cte..., statement]
        Cte,         // text: its name; [Columns?, Query]
    };
    Kind kind = Kind::Null;
    QString text;
    QStringList name;
    // Where it is written in the statement's text: from its first character to past its last.
    qsizetype at = 0, end = 0;
    // Where the parentheses that group it open, when it has some: a node
    // built on it as its left operand starts there, so that the text between
    // them is its own and stays balanced when it is printed anew.
    qsizetype opened = -1;
    bool national = false, distinct = false, star = false, hasOperand = false;
    std::vector<Node> kids;
};

// The tree as a compact S-expression: (select (items (item (col T A))) ...).
QString dump(const Node &node);

} // namespace ado::sqlast

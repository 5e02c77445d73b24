#include "platform/ado/sql_ast.h"

#include "platform/ado/sql_lexer.h"

#include <algorithm>

namespace ado::sqlast {
namespace {

using Kind = Node::Kind;

const char *kindName(Kind k)
{
    switch (k) {
    // clang-format off
    case Kind::String: return "str"; case Kind::Number: return "num"; case Kind::Null: return "null";
    case Kind::Variable: return "var"; case Kind::Column: return "col"; case Kind::Star: return "star";
    case Kind::Unary: return "unary"; case Kind::Binary: return "binary"; case Kind::And: return "and";
    case Kind::Or: return "or"; case Kind::Like: return "like"; case Kind::In: return "in";
    case Kind::Between: return "between"; case Kind::Exists: return "exists"; case Kind::Case: return "case";
    case Kind::When: return "when"; case Kind::Else: return "else"; case Kind::Call: return "call";
    case Kind::Cast: return "cast"; case Kind::Type: return "type"; case Kind::Subquery: return "subquery";
    case Kind::Select: return "select"; case Kind::SetOp: return "setop"; case Kind::Top: return "top";
    case Kind::Items: return "items"; case Kind::Item: return "item"; case Kind::From: return "from";
    case Kind::Table: return "table"; case Kind::Derived: return "derived"; case Kind::Join: return "join";
    case Kind::Hint: return "hint"; case Kind::Where: return "where"; case Kind::GroupBy: return "group-by";
    case Kind::Having: return "having"; case Kind::OrderBy: return "order-by"; case Kind::Order: return "order";
    case Kind::Insert: return "insert"; case Kind::Columns: return "columns"; case Kind::Values: return "values";
    case Kind::Row: return "row"; case Kind::Update: return "update"; case Kind::Set: return "set";
    case Kind::Assign: return "assign"; case Kind::Delete: return "delete"; case Kind::If: return "if";
    case Kind::Block: return "block"; case Kind::Begin: return "begin-tran"; case Kind::Commit: return "commit";
    case Kind::Rollback: return "rollback"; case Kind::Option: return "option"; case Kind::Truncate: return "truncate";
    case Kind::CreateTable: return "create-table"; case Kind::ColumnDef: return "column";
    case Kind::Constraint: return "constraint"; case Kind::CreateIndex: return "create-index";
    case Kind::CreateView: return "create-view"; case Kind::AlterTable: return "alter-table";
    case Kind::Drop: return "drop"; case Kind::With: return "with"; case Kind::Cte: return "cte";
        // clang-format on
    }
    return "?";
}

// A text as one word of the dump: bare when it is a plain word, else quoted.
QString word(const QString &t)
{
    const bool plain = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
        return sqllex::isWordChar(c) || c == '.' || c == '(' || c == ')' || c == ',';
    });
    return plain ? t : '"' + QString(t).replace('"', QLatin1String("\"\"")) + '"';
}

void print(const Node &n, QString &out)
{
    switch (n.kind) {
    case Kind::String:
        out += (n.national ? QStringLiteral("N'") : QStringLiteral("'"))
               + QString(n.text).replace('\'', QLatin1String("''")) + '\'';
        return;
    case Kind::Number:
    case Kind::Variable:
        out += n.text;
        return;
    case Kind::Null:
        out += QStringLiteral("NULL");
        return;
    case Kind::Column:
    case Kind::Star: {
        QStringList parts;
        for (const QString &p : n.name)
            parts.push_back(word(p));
        if (n.kind == Kind::Star)
            parts.push_back(QStringLiteral("*"));
        out += parts.join('.');
        return;
    }
    default:
        break;
    }
    out += '(';
    const bool operatorHead = n.kind == Kind::Unary || n.kind == Kind::Binary || n.kind == Kind::Like
                              || n.kind == Kind::In || n.kind == Kind::Between;
    out += operatorHead ? QString(n.text).toLower().replace(' ', '-') : QString::fromLatin1(kindName(n.kind));
    if (!n.name.isEmpty()) {
        QStringList parts;
        for (const QString &p : n.name)
            parts.push_back(word(p));
        out += ' ' + parts.join('.');
    }
    if (!operatorHead && !n.text.isEmpty())
        out += ' ' + word(n.text);
    if (n.distinct)
        out += QStringLiteral(" distinct");
    if (n.star)
        out += QStringLiteral(" *");
    for (const Node &k : n.kids) {
        out += ' ';
        print(k, out);
    }
    out += ')';
}

} // namespace

QString dump(const Node &node)
{
    QString out;
    print(node, out);
    return out;
}

} // namespace ado::sqlast

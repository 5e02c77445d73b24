// Grouped queries: what their select list, HAVING and ORDER BY may read.

#include "platform/ado/sql_binder_scope.h"
#include "platform/ado/sql_type_rules.h"

#include <algorithm>

namespace ado::sqlbind {

namespace {

const QString kSelectList = QStringLiteral("select list");
const QString kHaving = QStringLiteral("HAVING clause");
const QString kOrderBy = QStringLiteral("ORDER BY clause");

bool isAggregate(const Node &n)
{
    // A call named with its schema is a function of the database's own.
    return n.kind == Kind::Call && !n.text.contains(u'.') && rules::isAggregate(n.text.toUpper());
}

// An aggregate of the query itself, not of a query inside it.
bool aggregates(const Node &n)
{
    if (isAggregate(n))
        return true;
    if (n.kind == Kind::Select || n.kind == Kind::SetOp)
        return false;
    return std::any_of(n.kids.begin(), n.kids.end(), aggregates);
}

QString columnKey(const Scope *scope, int source, const QString &column)
{
    return QStringLiteral("%1:%2.%3").arg(quintptr(scope)).arg(source).arg(column.toUpper());
}

[[noreturn]] void ungrouped(const QString &column, const QString &clause)
{
    // The server quotes the column in double quotes in this one message.
    const QChar quote = clause == kOrderBy ? u'"' : u'\'';
    refuse(QStringLiteral("Column %1 is invalid in the %2 because it is not contained in either an aggregate "
                          "function or the GROUP BY clause.")
               .arg(quote + column + quote, clause),
           "42000",
           8120);
}

} // namespace

void Binder::grouping(const Node &select, const Scope &scope)
{
    const Node *group = child(select, Kind::GroupBy);
    const Node *having = child(select, Kind::Having);
    const Node *order = child(select, Kind::OrderBy);
    const Node &items = *child(select, Kind::Items);
    if (!group && !having && !aggregates(items) && !(order && aggregates(*order)))
        return;
    QSet<QString> keys;
    if (group)
        for (const Node &e : group->kids)
            keys.insert(groupKey(e));
    for (const Node &item : items.kids) {
        const Node &e = item.kids[0];
        if (e.kind != Kind::Star) {
            grouped(e, scope, keys, kSelectList);
            continue;
        }
        for (int i = 0; i < int(scope.sources.size()); ++i) {
            const Source &s = scope.sources[i];
            if (!e.name.isEmpty() && scope.byAlias.value(e.name.back().toUpper(), -1) != i)
                continue;
            QStringList columns = m_schema.order.value(s.table);
            if (s.table.isEmpty())
                for (const OutputColumn &c : s.columns)
                    columns << c.name;
            for (const QString &c : columns)
                if (!keys.contains(columnKey(&scope, i, c)))
                    ungrouped(s.written + u'.' + c, kSelectList);
        }
    }
    if (having)
        grouped(*having, scope, keys, kHaving);
    if (order)
        grouped(*order, scope, keys, kOrderBy);
}

QString Binder::groupKey(const Node &e) const
{
    if (e.kind == Kind::Column) {
        const auto r = m_resolved.constFind(&e);
        return r == m_resolved.constEnd() ? e.name.join(u'.').toUpper() : columnKey(r->scope, r->source, e.name.back());
    }
    QString key = QString::number(int(e.kind)) + u' ' + e.name.join(u'.').toUpper() + u' ';
    key += e.kind == Kind::String ? u'\'' + QString(e.text).replace(u'\'', QLatin1String("''")) + u'\''
                                  : e.text.toUpper();
    key += QStringLiteral(" %1%2%3(").arg(int(e.national)).arg(int(e.distinct)).arg(int(e.star));
    for (const Node &k : e.kids)
        key += groupKey(k) + u',';
    return key + u')';
}

void Binder::grouped(const Node &e, const Scope &scope, const QSet<QString> &keys, const QString &clause) const
{
    if (isAggregate(e) || (!keys.isEmpty() && keys.contains(groupKey(e))))
        return;
    if (e.kind == Kind::Column) {
        // A column of an outer query is one value in each group.
        const auto r = m_resolved.constFind(&e);
        if (r != m_resolved.constEnd() && r->scope == &scope)
            ungrouped(scope.sources[r->source].written + u'.' + e.name.back(), clause);
        return;
    }
    for (const Node &k : e.kids)
        grouped(k, scope, keys, clause);
}

} // namespace ado::sqlbind

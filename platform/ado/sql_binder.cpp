// Name resolution by scopes: statements, queries, their sources and the
// names they hold.

#include "platform/ado/sql_binder_scope.h"
#include "platform/ado/sqlite_values.h"

#include <QSet>

namespace ado::sqlbind {

namespace {

const std::vector<OutputColumn> kNoOutputs;

// Objects of the engine itself, of other databases, or temporary ones: the
// schema does not list them, yet they are no error.
bool outsideSchema(const QStringList &name)
{
    const QString last = name.back();
    return name.size() > 2 || last.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
           || last.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive) || last.startsWith(u'#')
           || (name.size() == 2 && name.front().compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0);
}

// A column of a table, declared or taken from a view's query; an empty type
// when it has none.
void declare(DateColumns &schema, const QString &table, const QString &column, const QString &type)
{
    QStringList &order = schema.order[table];
    if (!order.contains(column))
        order << column;
    if (sqlite_values::describeType(type) == ColumnKind::Date)
        schema.byTable[table].insert(column);
    else
        schema.byTable[table].remove(column);
    schema.types[table].insert(column, type.toUpper());
    if (const sqlite_checks::Limit limit = sqlite_checks::limitOf(type); limit.kind != sqlite_checks::Limit::Kind::None)
        schema.limits[table].insert(column, limit);
    else
        schema.limits[table].remove(column);
}

void forget(DateColumns &schema, const QString &table)
{
    schema.byTable.remove(table);
    schema.order.remove(table);
    schema.limits.remove(table);
    schema.types.remove(table);
}

void create(DateColumns &schema, const QString &table)
{
    forget(schema, table);
    schema.byTable.insert(table, {});
    schema.order.insert(table, {});
    schema.limits.insert(table, {});
    schema.types.insert(table, {});
}

} // namespace

void Binder::statement(const Node &n)
{
    switch (n.kind) {
    case Kind::Select:
    case Kind::SetOp:
        query(n, nullptr);
        break;
    case Kind::With:
        with(n);
        break;
    case Kind::Insert:
        insert(n);
        break;
    case Kind::Update:
    case Kind::Delete:
        change(n);
        break;
    case Kind::If:
        expression(n.kids[0], Scope());
        for (size_t i = 1; i < n.kids.size(); ++i)
            statement(n.kids[i].kind == Kind::Else ? n.kids[i].kids[0] : n.kids[i]);
        break;
    case Kind::Block:
        for (const Node &k : n.kids)
            statement(k);
        break;
    case Kind::CreateView:
        query(n.kids.back(), nullptr);
        break;
    default:
        break;
    }
}

std::vector<OutputColumn> Binder::query(const Node &n, const Scope *outer)
{
    std::vector<OutputColumn> outputs = n.kind == Kind::Select ? select(n, outer) : setOp(n, outer);
    m_out.m_outputs.insert(&n, outputs);
    return outputs;
}

std::vector<OutputColumn> Binder::select(const Node &n, const Scope *outer)
{
    Scope scope;
    scope.outer = outer;
    if (const Node *from = child(n, Kind::From))
        for (const Node &s : from->kids)
            source(s, scope);
    for (const Node &k : n.kids)
        if (k.kind == Kind::Where || k.kind == Kind::GroupBy || k.kind == Kind::Having || k.kind == Kind::Top)
            for (const Node &e : k.kids)
                expression(e, scope);
    std::vector<OutputColumn> outputs = items(*child(n, Kind::Items), scope);
    if (const Node *order = child(n, Kind::OrderBy)) {
        scope.items = &outputs;
        for (const Node &o : order->kids)
            expression(o.kids[0], scope);
    }
    grouping(n, scope);
    return outputs;
}

std::vector<OutputColumn> Binder::setOp(const Node &n, const Scope *outer)
{
    std::vector<OutputColumn> left = query(n.kids[0], outer);
    const std::vector<OutputColumn> right = query(n.kids[1], outer);
    if (!left.empty() && !right.empty()) {
        if (left.size() != right.size())
            refuse(QStringLiteral("All queries combined using a UNION, INTERSECT or EXCEPT operator must have an "
                                  "equal number of expressions in their target lists."),
                   "42000",
                   205);
        for (size_t i = 0; i < left.size(); ++i)
            left[i].type = dominant(left[i].type, right[i].type);
        convertOutputs(n, left);
    }
    if (n.kids.size() > 2) {
        Scope scope;
        scope.outer = outer;
        scope.items = &left;
        for (const Node &o : n.kids[2].kids)
            expression(o.kids[0], scope);
    }
    return left;
}

void Binder::branchColumns(const Node &query, const std::function<void(const Node &, size_t)> &each) const
{
    if (query.kind == Kind::SetOp) {
        branchColumns(query.kids[0], each);
        branchColumns(query.kids[1], each);
        return;
    }
    const std::vector<OutputColumn> &own = m_out.outputs(query);
    for (size_t i = 0; i < own.size(); ++i)
        if (own[i].expression)
            each(*own[i].expression, i);
}

void Binder::convertOutputs(const Node &query, const std::vector<OutputColumn> &types)
{
    branchColumns(query, [&](const Node &e, size_t i) {
        if (i < types.size())
            convert(e, types[i].type);
    });
}

std::vector<OutputColumn> Binder::items(const Node &list, const Scope &scope)
{
    std::vector<OutputColumn> outputs;
    bool complete = true;
    for (const Node &item : list.kids) {
        const Node &e = item.kids[0];
        if (e.kind == Kind::Star) {
            complete = star(e, scope, outputs) && complete;
            continue;
        }
        OutputColumn c{item.text, expression(e, scope), &e, {}, {}};
        if (e.kind == Kind::Column) {
            if (c.name.isEmpty())
                c.name = e.name.back();
            if (const auto *s = m_out.source(e))
                std::tie(c.table, c.column) = *s;
        }
        outputs.push_back(std::move(c));
    }
    return complete ? outputs : std::vector<OutputColumn>();
}

// The columns of T.* or *, in order; false when a source's are unknown.
bool Binder::star(const Node &e, const Scope &scope, std::vector<OutputColumn> &outputs)
{
    auto expand = [&](const Source &s) {
        if (!s.known)
            return false;
        if (s.table.isEmpty()) {
            // Written by the derived table's own items, not by this query's.
            for (OutputColumn c : s.columns) {
                c.expression = nullptr;
                outputs.push_back(std::move(c));
            }
            return true;
        }
        for (const QString &c : m_schema.order.value(s.table))
            outputs.push_back({c, SqlType::of(s.types->value(c)), nullptr, s.table, c});
        return true;
    };
    if (e.name.isEmpty()) {
        bool known = true;
        for (const Source &s : scope.sources)
            known = expand(s) && known;
        return known;
    }
    const int at = scope.byAlias.value(e.name.back().toUpper(), -1);
    if (at < 0) {
        if (m_schema.complete)
            refuse(QStringLiteral("The column prefix '%1' does not match with a table name or alias name used in "
                                  "the query.")
                       .arg(e.name.join(u'.')),
                   "42000",
                   107);
        return false;
    }
    return expand(scope.sources[at]);
}

// A source of FROM, and the sources a join holds, added to the scope.
void Binder::source(const Node &n, Scope &scope)
{
    switch (n.kind) {
    case Kind::Join:
        source(n.kids[0], scope);
        source(n.kids[1], scope);
        if (n.kids.size() > 2)
            expression(n.kids[2], scope);
        return;
    case Kind::Derived: {
        Source s;
        s.columns = query(n.kids.back(), scope.outer);
        if (n.kids.front().kind == Kind::Columns)
            rename(s.columns, n.kids.front());
        add(scope, n.text, std::move(s));
        return;
    }
    case Kind::Table: {
        Source s = table(n);
        s.written = n.text.isEmpty() ? n.name.join(u'.') : n.text;
        add(scope, n.text.isEmpty() ? n.name.back() : n.text, std::move(s));
        return;
    }
    default:
        return;
    }
}

Source Binder::table(const Node &n)
{
    // A function that gives a table.
    if (!n.kids.empty() && n.kids.front().kind == Kind::Call)
        return {};
    return table(n.name);
}

Source Binder::table(const QStringList &written)
{
    Source s;
    const QString name = written.back().toUpper();
    // SQLite runs it past the server's 100 levels, or without end.
    if (written.size() == 1 && !m_cte.isEmpty() && name == m_cte.toUpper())
        throw DialectError(
            QStringLiteral("The embedded database does not support a recursive WITH query ('%1').").arg(m_cte));
    if (written.size() == 1 && m_ctes.contains(name)) {
        s.columns = m_ctes.value(name);
        return s;
    }
    const auto types = m_schema.types.constFind(name);
    if (types != m_schema.types.constEnd() && !(written.size() == 2 && outsideSchema(written))) {
        s.table = name;
        s.types = &*types;
        s.known = true;
    } else if (m_schema.complete && !outsideSchema(written)) {
        refuse(QStringLiteral("Invalid object name '%1'.").arg(written.join(u'.')), "42S02", 208);
    }
    return s;
}

void Binder::rename(std::vector<OutputColumn> &columns, const Node &names)
{
    for (size_t i = 0; i < columns.size() && i < names.kids.size(); ++i)
        columns[i].name = names.kids[i].name.back();
}

void Binder::add(Scope &scope, const QString &alias, Source s)
{
    if (!s.table.isEmpty()) {
        s.known = true;
    } else if (!s.columns.empty()) {
        s.known = true;
        for (int i = 0; i < int(s.columns.size()); ++i) {
            const QString name = s.columns[i].name.toUpper();
            s.byName.insert(name, s.byName.contains(name) ? -1 : i);
        }
    }
    if (s.written.isEmpty())
        s.written = alias;
    scope.byAlias.insert(alias.toUpper(), int(scope.sources.size()));
    scope.sources.push_back(std::move(s));
}

void Binder::with(const Node &n)
{
    for (const Node &cte : n.kids) {
        if (cte.kind != Kind::Cte) {
            statement(cte);
            continue;
        }
        m_cte = cte.text;
        std::vector<OutputColumn> columns = query(cte.kids.back(), nullptr);
        m_cte.clear();
        if (cte.kids.front().kind == Kind::Columns)
            rename(columns, cte.kids.front());
        m_ctes.insert(cte.text.toUpper(), std::move(columns));
    }
}

SqlType Binder::columnType(const Node &n, const Scope &scope)
{
    const Found f = resolve(n, scope);
    if (!f.table.isEmpty())
        m_out.m_sources.insert(&n, {f.table, f.column});
    return f.type;
}

Found Binder::resolve(const Node &n, const Scope &scope)
{
    const QString name = n.name.back().toUpper();
    if (n.name.size() == 1) {
        if (scope.items)
            for (const OutputColumn &c : *scope.items)
                if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                    return {c.type, c.table, c.column, true};
        for (const Scope *s = &scope; s; s = s->outer) {
            Found found;
            int at = -1;
            bool maybe = false;
            for (int i = 0; i < int(s->sources.size()); ++i) {
                const Found f = find(s->sources[i], name);
                if (f.found && found.found)
                    refuse(QStringLiteral("Ambiguous column name '%1'.").arg(n.name.back()), "42000", 209);
                if (f.found) {
                    found = f;
                    at = i;
                }
                maybe = maybe || !s->sources[i].known;
            }
            if (found.found)
                m_resolved.insert(&n, {s, at});
            if (found.found || maybe)
                return found;
        }
        if (name == QLatin1String("CURRENT_TIMESTAMP")) {
            Found now;
            now.type = {Base::DateTime};
            return now;
        }
        if (m_schema.complete)
            invalidColumn(n);
        return {};
    }
    const QString qualifier = n.name[n.name.size() - 2].toUpper();
    for (const Scope *s = &scope; s; s = s->outer) {
        const int at = s->byAlias.value(qualifier, -1);
        if (at < 0)
            continue;
        const Found f = find(s->sources[at], name);
        if (!f.found && s->sources[at].known && m_schema.complete)
            invalidColumn(n);
        if (f.found)
            m_resolved.insert(&n, {s, at});
        return f;
    }
    if (m_schema.complete)
        refuse(QStringLiteral("The multi-part identifier \"%1\" could not be bound.").arg(n.name.join(u'.')),
               "42000",
               4104);
    return {};
}

Found Binder::find(const Source &s, const QString &name)
{
    if (s.types) {
        const auto t = s.types->constFind(name);
        if (t != s.types->constEnd())
            return {SqlType::of(*t), s.table, name, true};
        // The engine's own key of every row, which the system's views and orders read.
        static const QSet<QString> rowKey = {"ROWID", "_ROWID_", "OID"};
        return rowKey.contains(name) ? Found{{Base::BigInt}, s.table, name, true} : Found();
    }
    const int at = s.byName.value(name, -2);
    if (at == -1)
        refuse(QStringLiteral("Ambiguous column name '%1'.").arg(name), "42000", 209);
    if (at < 0)
        return {};
    // Not a column of the database, whatever it reads.
    return {s.columns[at].type, {}, {}, true};
}

SqlType Binding::type(const Node &expression) const
{
    return m_types.value(&expression);
}

SqlType Binding::as(const Node &expression) const
{
    const auto a = m_as.constFind(&expression);
    return a == m_as.constEnd() ? type(expression) : *a;
}

const std::pair<QString, QString> *Binding::source(const Node &column) const
{
    const auto s = m_sources.constFind(&column);
    return s == m_sources.constEnd() ? nullptr : &*s;
}

const Target *Binding::target(const Node &value) const
{
    const auto t = m_targets.constFind(&value);
    return t == m_targets.constEnd() ? nullptr : &*t;
}

std::vector<Target> Binding::columns(const Node &insert) const
{
    return m_columns.value(&insert);
}

const std::vector<OutputColumn> &Binding::outputs(const Node &query) const
{
    const auto o = m_outputs.constFind(&query);
    return o == m_outputs.constEnd() ? kNoOutputs : *o;
}

Binding bind(const Node &statement, const DateColumns &schema, const QString &text)
{
    Binding b;
    Binder(b, schema, text).statement(statement);
    return b;
}

void learn(const Node &statement, DateColumns &schema)
{
    if (statement.name.isEmpty())
        return;
    const QString table = statement.name.back().toUpper();
    switch (statement.kind) {
    case Kind::CreateTable:
        create(schema, table);
        for (const Node &c : statement.kids)
            if (c.kind == Kind::ColumnDef)
                declare(schema, table, c.text.toUpper(), c.kids[0].text);
        return;
    case Kind::CreateView: {
        // Bound before it is created: a view does not read itself.
        const Binding b = bind(statement, schema);
        const Node *names = child(statement, Kind::Columns);
        std::vector<OutputColumn> columns = b.outputs(statement.kids.back());
        create(schema, table);
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString name = names && i < names->kids.size() ? names->kids[i].name.back() : columns[i].name;
            // The engine declares a view's column by the column it reads, and no type for any other.
            const QString type = columns[i].table.isEmpty()
                                     ? QString()
                                     : schema.types.value(columns[i].table).value(columns[i].column);
            declare(schema, table, name.toUpper(), type);
        }
        return;
    }
    case Kind::Drop:
        if (statement.text != QLatin1String("INDEX"))
            forget(schema, table);
        return;
    case Kind::AlterTable:
        if (!schema.types.contains(table))
            return;
        if (statement.text == QLatin1String("DROP COLUMN")) {
            const QString column = statement.kids[0].name.back().toUpper();
            schema.byTable[table].remove(column);
            schema.limits[table].remove(column);
            schema.types[table].remove(column);
            schema.order[table].removeAll(column);
        } else if (statement.text == QLatin1String("RENAME TO")) {
            const QString to = statement.kids[0].name.back().toUpper();
            schema.byTable.insert(to, schema.byTable.take(table));
            schema.order.insert(to, schema.order.take(table));
            schema.limits.insert(to, schema.limits.take(table));
            schema.types.insert(to, schema.types.take(table));
        } else {
            for (const Node &c : statement.kids)
                if (c.kind == Kind::ColumnDef)
                    declare(schema, table, c.text.toUpper(), c.kids[0].text);
        }
        return;
    default:
        return;
    }
}

} // namespace ado::sqlbind

#include "platform/ado/sql_type_rules.h"
#include "platform/ado/sqlite_numbers.h"
#include "platform/ado/sqlite_printer_writer.h"

namespace ado::sqliteprint {

// Queries ---------------------------------------------------------------------

void Writer::select(const Node &n)
{
    const Node *single = m_single == &n ? &n : nullptr;
    m_single = nullptr;
    QString limit;
    const Node *items = nullptr;
    for (const Node &k : n.kids) {
        if (k.kind == Kind::Items)
            items = &k;
        if (k.kind != Kind::Top)
            continue;
        // TOP n becomes the LIMIT of its SELECT.
        if (!k.text.isEmpty())
            refuse(QStringLiteral("TOP ... %1").arg(k.text));
        const Node &count = k.kids[0];
        bool whole = false;
        if (count.kind == Kind::Number)
            count.text.toLongLong(&whole);
        if (count.kind != Kind::Number)
            refuse(QStringLiteral("TOP without a number"));
        if (!whole)
            refuse(QStringLiteral("TOP %1").arg(count.text));
        limit = count.text;
    }
    bool grouped = false;
    for (const Node &k : n.kids)
        grouped = grouped || k.kind == Kind::GroupBy;
    // A subquery's value: its one item, unless it cannot give more than one row.
    const Node *wrapped = nullptr;
    if (single && items && limit != QLatin1String("1")) {
        const Node &item = items->kids.front();
        const Node &e = item.kids.front();
        if (e.kind == Kind::Star)
            refuse(QStringLiteral("* in a subquery used as a value"));
        if (grouped || e.kind != Kind::Call || !sqlbind::rules::isAggregate(e.text.toUpper()))
            wrapped = &e;
    }
    through(n, n.at, [&](const Node &k, size_t) {
        if (k.kind == Kind::Top)
            return;
        if (k.kind != Kind::Items)
            return node(k);
        ++m_selectList;
        through(k, k.at, [&](const Node &item, size_t) {
            through(item, item.at, [&](const Node &e, size_t) {
                if (&e != wrapped)
                    return into(e, targetOf(e));
                opening(QStringLiteral("sqlsrv_single("), e.at);
                node(e);
                m_out += QStringLiteral(", COUNT(*) OVER ())");
            });
        });
        --m_selectList;
    });
    if (!limit.isEmpty())
        put(QStringLiteral("LIMIT ") + limit, true);
}

void Writer::skipHints(const Node &n)
{
    const Node *first = nullptr, *last = nullptr;
    static const QStringList locks
        = {"UPDLOCK", "ROWLOCK", "HOLDLOCK", "NOLOCK", "XLOCK", "PAGLOCK", "TABLOCK", "TABLOCKX", "READUNCOMMITTED"};
    for (const Node &k : n.kids) {
        if (k.kind != Kind::Hint)
            continue;
        // Locking hints go: a transaction here holds the whole file's write
        // lock from its start (BEGIN IMMEDIATE).
        if (!locks.contains(k.text.toUpper()))
            refuse(QStringLiteral("table hints (WITH (...))"));
        first = first ? first : &k;
        last = &k;
    }
    if (!first)
        return;
    size_t open = tokenAt(first->at) - 1;
    if (open >= 1 && isWord(open - 1, "WITH"))
        --open;
    const size_t close = tokenAt(last->end);
    m_hintsFrom = m_toks[open].at;
    m_hintsTo = close < m_toks.size() ? m_toks[close].end : n.end;
}

void Writer::table(const Node &n)
{
    // The engine's own pragma_... functions read its schema; no other function gives a table.
    for (const Node &k : n.kids)
        if (k.kind == Kind::Call && !k.text.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive))
            refuse(QStringLiteral("functions that give a table (%1)").arg(k.text));
    skipHints(n);
    // Those functions are the engine's own, written as they are.
    through(n, n.at, [this](const Node &k, size_t) { k.kind == Kind::Call ? through(k) : node(k); });
}

// Writes ----------------------------------------------------------------------

const Target *Writer::targetOf(const Node &v) const
{
    return m_b.target(v);
}

bool Writer::conversion(const Target &t, QString &open, QString &close)
{
    using LimitKind = sqlite_checks::Limit::Kind;
    const sqlite_checks::Limit &limit = t.limit;
    if (SqlType::of(t.declared).isDate()) {
        open = QStringLiteral("sqlsrv_datetime(");
        close = QStringLiteral(")");
    } else if (limit.kind == LimitKind::None) {
        return false;
    } else if (limit.kind == LimitKind::Text) {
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

void Writer::into(const Node &v, const Target *target)
{
    if (!target || v.kind == Kind::Null)
        return value(v);
    const bool date = SqlType::of(target->declared).isDate();
    if (v.kind == Kind::String || (v.kind == Kind::Number && !date)) {
        m_slot = &v;
        literal(v, target);
        m_slot = nullptr;
        return;
    }
    QString open, close;
    if (!conversion(*target, open, close))
        return value(v);
    opening(open, v.at);
    value(v);
    m_out += close;
}

void Writer::insert(const Node &n)
{
    const Node *query = nullptr;
    for (const Node &k : n.kids)
        if (k.kind != Kind::Columns && k.kind != Kind::Values)
            query = &k;
    const std::vector<Target> columns = m_b.columns(n);
    through(n, n.at, [&](const Node &k, size_t) {
        if (k.kind == Kind::Values)
            return insertRows(k, columns);
        if (&k != query)
            return node(k);
        // INSERT ... SELECT * (or t.*): its rows come through a WITH of as
        // many columns as the insert takes, each converted or checked for
        // its column.
        bool star = false;
        if (k.kind == Kind::Select)
            for (const Node &part : k.kids)
                if (part.kind == Kind::Items)
                    for (const Node &item : part.kids)
                        star = star || item.kids.front().kind == Kind::Star;
        if (!star)
            return node(k);
        QStringList names, items;
        bool any = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            const QString name = QStringLiteral("c%1").arg(c + 1);
            names << name;
            QString open, close;
            any = conversion(columns[c], open, close) || any;
            items << open + name + close;
        }
        if (!any)
            return node(k);
        opening(QStringLiteral("WITH sqlsrv_rows(%1) AS (").arg(names.join(QLatin1String(", "))), k.at);
        node(k);
        m_out += QStringLiteral(") SELECT %1 FROM sqlsrv_rows").arg(items.join(QLatin1String(", ")));
    });
}

// VALUES (...), (...): each item written into its column; one in
// parentheses of its own is no plain item and takes no parameter.
void Writer::insertRows(const Node &values, const std::vector<Target> &columns)
{
    through(values, values.at, [&](const Node &row, size_t) {
        const size_t paren = tokenAt(row.at);
        through(row, row.at, [&](const Node &v, size_t i) {
            const Target *target = targetOf(v);
            if (!target && i < columns.size())
                target = &columns[i];
            const size_t at = tokenAt(v.at);
            const bool plain = at >= 1 && (i == 0 ? at - 1 == paren : isMark(at - 1, ','));
            if (plain)
                return into(v, target);
            QString open, close;
            if (target && conversion(*target, open, close))
                return wrap(v, open, close);
            node(v);
        });
    });
}

void Writer::update(const Node &n)
{
    skipHints(n);
    through(n, n.at, [&](const Node &k, size_t) {
        if (k.kind != Kind::Set)
            return node(k);
        through(k, k.at, [&](const Node &assign, size_t) {
            through(assign, assign.at, [&](const Node &part, size_t i) {
                i == 0 ? node(part) : into(part, targetOf(part));
            });
        });
    });
}

void Writer::deleteStatement(const Node &n)
{
    for (const Node &k : n.kids)
        if (k.kind == Kind::From)
            refuse(QStringLiteral("DELETE with a FROM clause of its own"));
    // DELETE t is DELETE FROM t.
    const size_t name = tokenAt(n.at) + 1;
    putAt(QStringLiteral("DELETE"), n.at);
    if (!isWord(name, "FROM"))
        put(QStringLiteral("FROM"), true);
    skipHints(n);
    through(n, m_toks[name].at, [this](const Node &k, size_t) { node(k); });
}

// TRUNCATE TABLE t is DELETE FROM t.
void Writer::truncate(const Node &n)
{
    const size_t table = tokenAt(n.at) + 1;
    if (!isWord(table, "TABLE"))
        refuse(QStringLiteral("this TRUNCATE statement"));
    putAt(QStringLiteral("DELETE FROM"), n.at);
    copy(m_toks[table + 1].at, n.end);
}

// Definitions -----------------------------------------------------------------

// A text column's type, with its size, gets the text collation.
void Writer::columnDef(const Node &n)
{
    through(n, n.at, [this](const Node &k, size_t) {
        node(k);
        if (k.kind == Kind::Type && SqlType::of(k.text).isText())
            put(collated(QString()).trimmed(), true);
    });
}

// ALTER TABLE t ADD c is ADD COLUMN, one column at a time.
void Writer::alterTable(const Node &n)
{
    if (n.text != QLatin1String("ADD"))
        return through(n);
    if (n.kids.size() != 1)
        refuse(QStringLiteral("ALTER TABLE ... ADD of several columns"));
    if (n.kids[0].kind != Kind::ColumnDef)
        refuse(QStringLiteral("ALTER TABLE ... ADD of a table constraint"));
    size_t add = tokenAt(n.at);
    while (add < m_toks.size() && !isWord(add, "ADD"))
        ++add;
    copy(n.at, m_toks[add].at);
    put(QStringLiteral("ADD COLUMN"), m_toks[add].spaced);
    through(n, n.kids[0].at, [this](const Node &k, size_t) { node(k); });
}

} // namespace ado::sqliteprint

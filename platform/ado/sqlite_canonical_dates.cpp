#include "platform/ado/sqlite_canonical_dates.h"

#include "platform/ado/sqlite_datetime.h"
#include "platform/ado/sqlite_values.h"

#include <sqlite3.h>

#include <QStringList>

#include <functional>

// Why once, on open, and not a collation at each comparison: with one form on
// every road (the file, the literals, the bound values, what is written)
// bytes sort as instants, so a date column compares bytewise (the indexes on
// it serve a range) and GROUP BY, DISTINCT, joins and column-to-column
// comparisons see a bare day and its midnight as one value.
namespace ado::sqlite_upgrade {
namespace {

constexpr const char *kFunction = "anulacion_stored_date";

// The stored form of a text that names a date-time; anything else unchanged.
void storedDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        char out[sqlite_datetime::kStoredLengthWithMilliseconds];
        const int n = sqlite_datetime::comparable(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                                  sqlite3_value_bytes(v),
                                                  out);
        if (n > 0) {
            sqlite3_result_text(ctx, out, n, SQLITE_TRANSIENT);
            return;
        }
    }
    sqlite3_result_value(ctx, v);
}

QString quoted(const QString &name)
{
    QString q = name;
    q.replace('"', QLatin1String("\"\""));
    return '"' + q + '"';
}

QStringList column(sqlite3 *db, const QByteArray &sql, int at, const std::function<bool(sqlite3_stmt *)> &keep)
{
    QStringList out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            if (keep(st))
                out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, at)));
    sqlite3_finalize(st);
    return out;
}

} // namespace

bool canonicalDates(sqlite3 *db, QString &error)
{
    const QStringList tables
        = column(db,
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                 0,
                 [](sqlite3_stmt *) { return true; });
    if (sqlite3_create_function(db, kFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, storedDate, nullptr, nullptr)
        != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    bool ok = true;
    for (const QString &table : tables) {
        const QStringList dates
            = column(db, ("PRAGMA table_info(" + quoted(table) + ")").toUtf8(), 1, [](sqlite3_stmt *st) {
                  const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
                  return sqlite_values::describeType(type) == ColumnKind::Date;
              });
        if (dates.isEmpty())
            continue;
        // Only the tables and rows that change are written.
        QStringList sets, changes;
        for (const QString &c : dates) {
            const QString value = QStringLiteral("%1(%2)").arg(QLatin1String(kFunction), quoted(c));
            sets << quoted(c) + QStringLiteral(" = ") + value;
            changes << quoted(c) + QStringLiteral(" IS NOT ") + value + QStringLiteral(" COLLATE BINARY");
        }
        const QString where = changes.join(QStringLiteral(" OR "));
        if (column(db,
                   QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(quoted(table), where).toUtf8(),
                   0,
                   [](sqlite3_stmt *) { return true; })
                .isEmpty())
            continue;
        // The table's text indexes may still be in an earlier version's order
        // (a later step rebuilds them): rebuilt first, the engine finds each
        // entry the rewrite replaces.
        const QString sql = QStringLiteral("REINDEX %1; UPDATE %1 SET %2 WHERE %3")
                                .arg(quoted(table), sets.join(QStringLiteral(", ")), where);
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            ok = false;
            break;
        }
    }
    // The function is the step's own: statements of the program never see it.
    sqlite3_create_function(db, kFunction, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
    return ok;
}

} // namespace ado::sqlite_upgrade

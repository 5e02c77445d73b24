#include "platform/ado/sqlite_upgrade.h"

#include "platform/ado/sqlite_canonical_dates.h"
#include "platform/ado/sqlite_collation.h"

#include <QStringList>

#include <sqlite3.h>

#include <iterator>

namespace ado::sqlite_upgrade {
namespace {

struct Step
{
    int form; // the file's form once the step has run
    bool (*run)(sqlite3 *db, QString &error);
};

bool exec(sqlite3 *db, const char *sql, QString &error);

// Form 3: a bit holds 0 or 1, as the server stores any other number written
// into one (the system writes True as -1 and looks for 1).
bool bitsHoldZeroOrOne(sqlite3 *db, QString &error)
{
    QStringList updates;
    sqlite3_stmt *st = nullptr;
    // Tables only: a view's bit is its table's.
    const char *columns = "SELECT m.name, c.name FROM sqlite_master m, pragma_table_info(m.name) c "
                          "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' AND upper(c.type) LIKE 'BIT%'";
    if (sqlite3_prepare_v2(db, columns, -1, &st, nullptr) != SQLITE_OK)
        return false;
    auto quoted = [](const unsigned char *name) {
        return '"' + QString::fromUtf8(reinterpret_cast<const char *>(name)).replace('"', QLatin1String("\"\"")) + '"';
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString column = quoted(sqlite3_column_text(st, 1));
        updates << QStringLiteral(
                       "UPDATE %1 SET %2 = 1 WHERE %2 <> 0 AND %2 <> 1 AND typeof(%2) IN ('integer', 'real')")
                       .arg(quoted(sqlite3_column_text(st, 0)), column);
    }
    sqlite3_finalize(st);
    for (const QString &update : updates)
        if (!exec(db, update.toUtf8().constData(), error))
            return false;
    return true;
}

// In the order of their forms; a new step goes at the end with the next number.
constexpr Step kSteps[] = {
    {0, nullptr},
    // Every date column in the stored form (sqlite_canonical_dates.h).
    {1, canonicalDates},
    {2, sqlite_collation::reindexText},
    {3, bitsHoldZeroOrOne},
};

int formOf(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    int form = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        form = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return form;
}

bool exec(sqlite3 *db, const char *sql, QString &error)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

} // namespace

int currentForm()
{
    return std::prev(std::end(kSteps))->form;
}

bool bringUp(sqlite3 *db, QString &error)
{
    if (formOf(db) >= currentForm())
        return true;
    for (const Step &step : kSteps) {
        if (!step.run)
            continue;
        // Taken for writing before the form is read again: two programs opening
        // one old file run each step once between them.
        if (!exec(db, "BEGIN IMMEDIATE", error))
            return false;
        const int form = formOf(db);
        bool ok = form >= 0;
        if (ok && form < step.form) {
            ok = step.run(db, error)
                 && exec(db, QByteArray("PRAGMA user_version = " + QByteArray::number(step.form)).constData(), error);
        }
        if (!ok) {
            if (error.isEmpty())
                error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        if (!exec(db, "COMMIT", error)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return true;
}

} // namespace ado::sqlite_upgrade

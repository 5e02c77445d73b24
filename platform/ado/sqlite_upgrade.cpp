#include "platform/ado/sqlite_upgrade.h"

#include "platform/ado/sqlite_canonical_dates.h"
#include "platform/ado/sqlite_collation.h"

#include <sqlite3.h>

#include <iterator>

namespace ado::sqlite_upgrade {
namespace {

struct Step
{
    int form; // the file's form once the step has run
    bool (*run)(sqlite3 *db, QString &error);
};

// In the order of their forms; a new step goes at the end with the next number.
constexpr Step kSteps[] = {
    {0, nullptr},
    // Every date column in the stored form (sqlite_canonical_dates.h).
    {1, canonicalDates},
    {2, sqlite_collation::reindexText},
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

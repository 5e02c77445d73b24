#pragma once

#include <QString>

struct sqlite3;

namespace ado::sqlite_upgrade {

// Rewrites every value of a date column (declared datetime, smalldatetime,
// date...) that names a date-time in another form, as the bare day an
// earlier version wrote, in the stored form of sqlite_datetime.h. Values
// that name no date-time stay as they are. Runs inside the caller's
// transaction; false, with the engine's message in `error`, when a write fails.
bool canonicalDates(sqlite3 *db, QString &error);

} // namespace ado::sqlite_upgrade

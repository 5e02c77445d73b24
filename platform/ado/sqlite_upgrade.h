#pragma once

#include <QString>

struct sqlite3;

// A database file written by an earlier version of the program is brought to
// the current form once, when it is opened, so that every road reads one form
// (no statement has to allow for the older ones). The form is the file's
// PRAGMA user_version; each step runs in one transaction with its new number,
// so a step cut short leaves the file in the form before it.
namespace ado::sqlite_upgrade {

// The form a file has once every step has run.
int currentForm();

// Runs the steps the file still lacks. False, with the engine's message in
// `error`, when one cannot run (a lock that outlasts the time-out, a
// read-only file that needs a step); the file then stays as it was.
bool bringUp(sqlite3 *db, QString &error);

} // namespace ado::sqlite_upgrade

#pragma once

#include "platform/ado/sqlite_checks.h"

#include <QString>

#include <optional>

struct sqlite3;

// The server's typed conversions and aggregates where SQLite's own differ,
// as functions the translated statements call:
//
//   sqlsrv_cast(value, 'TYPE', 'SOURCE TYPE')  CAST(value AS TYPE), as the
//       server converts: whole numbers cut and checked against their range,
//       amounts rounded to their decimals, texts cut to their length.
//       SOURCE TYPE is the value's declared type, '' when unknown: a number
//       turns into text only when it is known to be whole or an amount.
//   sqlsrv_avg_int(value), sqlsrv_avg_money(value),
//   sqlsrv_avg_decimal(value, scale)  AVG of whole numbers (a whole number,
//       cut), of money (four decimals), of decimals (at least six).
//   sqlsrv_single(value, rows)  a scalar subquery's value, given the count
//       of its rows: the server's error 512 when there are more than one.
namespace ado::sqlite_typed {

void registerTypedFunctions(sqlite3 *db);

// A type CAST can take, as sqlsrv_cast names it (upper case, no blanks);
// empty when the engine does not convert to it. DATETIME goes to sqlsrv_datetime.
QString castTarget(const QString &written);

// The server's refusal whose words one of these functions handed back, or
// one of sqlite_checks::refusalOf; none for any other message.
std::optional<sqlite_checks::Refusal> refusalOf(const QString &message);

} // namespace ado::sqlite_typed

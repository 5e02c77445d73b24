#pragma once

struct sqlite3;

// The server's arithmetic, as the function the translated statements call:
//
//   sqlsrv_arith(left, right, 'op', 'type')  left op right (+ - * / %),
//       `type` the result's as the server types it (int, smallint, tinyint,
//       bigint, bit, money, smallmoney, decimal(p,s), float, real). Whole
//       numbers and money are computed exactly, money in units of its fourth
//       decimal (a product rounded, a quotient cut, as the server does); a
//       decimal is rounded to its scale; a float is the engine's double. A
//       result past its type's range is the server's 8115, a zero divisor
//       its 8134; an amount with decimals the engine cannot keep exactly is
//       refused. NULL with a NULL operand.
//
// The engine's own arithmetic would let an int grow past its range, divide
// amounts as doubles, give 3.33333333333333 for money divided by 3 and an
// infinity past a float's range.
namespace ado::sqlite_arithmetic {

void registerArithmetic(sqlite3 *db);

} // namespace ado::sqlite_arithmetic

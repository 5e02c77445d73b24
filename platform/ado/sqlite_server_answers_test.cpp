#include "platform/ado/ado.h"
#include "platform/ado/provider.h"
#include "tests/support/base_prueba.h"
#include "tests/support/impresion_qt.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The embedded engine answers as the server answers, or refuses, on both of
// its roads: a batch kept with its values bound, and one written out whole.
namespace {

using ado::Connection;

enum class Road { Kept, WrittenOut };

class ServerAnswers : public ::testing::TestWithParam<Road>
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = MakeFixtureDb(dir.path(), false, 8);
        cn.setCursorLocation(ado::adUseClient);
        cn.Open(db.connectionString);
        cn.Execute("CREATE TABLE X (K int NOT NULL PRIMARY KEY, S varchar(10) NULL, N int NULL, M money NULL, "
                   "D decimal(10,2) NULL, R float NULL, F datetime NULL)");
    }

    // A batch that defines something is never kept: its statements run as written out.
    QString onRoad(const QString &sql) const
    {
        return GetParam() == Road::Kept
                   ? sql
                   : QStringLiteral("IF EXISTS (SELECT * FROM X WHERE 1 = 0) DROP TABLE Y;\r") + sql;
    }

    // What the provider answers: the first column of each row, joined by
    // blanks, or the first error.
    struct Answer
    {
        QString values;
        int nativeError = 0; // 0 when it ran
        QString state;
        std::int32_t affected = -1;
    };
    Answer run(const QString &sql)
    {
        ado::Errors errors;
        ado::RowSet rows;
        Answer a;
        if (!cn.provider()->execute(onRoad(sql), errors, &a.affected, &rows)) {
            a.nativeError = errors.Count() > 0 ? errors.Item(0).NativeError : -1;
            a.state = errors.Count() > 0 ? errors.Item(0).SQLState : QString();
            return a;
        }
        QStringList values;
        for (size_t r = 0; r < rows.rowCount(); ++r)
            values << rows.value(r, 0).toString();
        a.values = values.join(' ');
        return a;
    }
    QString column(const QString &sql)
    {
        const Answer a = run(sql);
        EXPECT_EQ(a.nativeError, 0) << sql.toStdString();
        return a.values;
    }
    std::int32_t execute(const QString &sql)
    {
        const Answer a = run(sql);
        EXPECT_EQ(a.nativeError, 0) << sql.toStdString();
        return a.affected;
    }

    QTemporaryDir dir;
    FixtureDb db;
    Connection cn;
};

INSTANTIATE_TEST_SUITE_P(Roads, ServerAnswers, ::testing::Values(Road::Kept, Road::WrittenOut), [](const auto &info) {
    return info.param == Road::Kept ? "Kept" : "WrittenOut";
});

// Only INSERT, UPDATE and DELETE count rows; after them, nothing else does.
TEST_P(ServerAnswers, OnlyRowsWrittenAreAffected)
{
    cn.Execute("INSERT INTO X (K, N) VALUES (1, 7)\rINSERT INTO X (K, N) VALUES (2, 2)");
    const char *const others[] = {
        "CREATE INDEX IX_N ON X (N)",
        "CREATE TABLE Z (A int)",
        "ALTER TABLE Z ADD B int",
        "DROP TABLE Z",
        "BEGIN TRANSACTION\rCOMMIT TRANSACTION",
        "SELECT COUNT(*) FROM X",
        "UPDATE X SET N = 0 WHERE K = 3",
    };
    for (const char *sql : others) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(execute("UPDATE X SET S = 'a'"), 2);
        EXPECT_EQ(execute(sql), 0);
    }
    EXPECT_EQ(execute("UPDATE X SET S = 'b'\rCREATE INDEX IX_S ON X (S)"), 2);
}

// LIKE's sets and ranges, its escapes, without regard to case.
TEST_P(ServerAnswers, LikeReadsTheServersPatterns)
{
    const char *const rows[] = {"A12", "b-3", "9z", "[x]", "50%", "a_b", " Q", "Ñu"};
    for (int k = 0; k < int(std::size(rows)); ++k)
        cn.Execute(QString::fromUtf8("INSERT INTO X (K, S) VALUES (%1, '%2')").arg(k).arg(QString::fromUtf8(rows[k])));
    struct Caso
    {
        const char *nombre;
        const char *condicion;
        const char *filas; // the K of the rows found
    };
    const Caso casos[] = {
        {"a set of ranges", "LTRIM(S) LIKE '[0-9A-Z]%'", "0 1 2 4 5 6 7"},
        {"a marked letter after its own", "S LIKE '[m-o]%'", "7"},
        {"a marked letter not at its own", "S LIKE '[a-n]%'", "0 1 5"},
        {"a range folds case", "S LIKE '[a-c]%'", "0 1 5"},
        {"a set of letters", "S LIKE '_[1-]%'", "0 1"},
        {"none of a set", "S LIKE '[^a-z0-9]%'", "3 6"},
        {"a bracket as itself", "S LIKE '[[]%'", "3"},
        {"a percent as itself", "S LIKE '%[%]'", "4"},
        {"an underscore as itself", "S LIKE '%[_]%'", "5"},
        {"a closing bracket is plain", "S LIKE '%]'", "3"},
        {"an escape", "S LIKE '%!_%' ESCAPE '!'", "5"},
        {"an escape in a set", "S LIKE '[!^]%' ESCAPE '!'", ""},
        {"a set beyond ASCII", "S LIKE N'[ñ]%'", "7"},
        {"NOT LIKE", "S NOT LIKE '%[0-9]%'", "3 5 6 7"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(column(QString::fromUtf8("SELECT K FROM X WHERE %1 ORDER BY K").arg(QString::fromUtf8(c.condicion))),
                  QString::fromUtf8(c.filas));
    }
    // Where the server's collation orders the characters, the engine refuses.
    for (const char *refused : {"S LIKE '[a-'", "S LIKE '[!-/]%'", "N'Æ' LIKE '[a-z]'"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(run(QString::fromUtf8("SELECT K FROM X WHERE %1").arg(QString::fromUtf8(refused))).state, "42000");
    }
}

// What a case of a table gives: the first column of its rows, or the
// server's error (its number and SQL state).
struct Caso
{
    const char *nombre;
    const char *sql;
    const char *valor;
    int error = 0;
    const char *estado = "";
};

// `%1` in a case's statement stands for `part`.
void expectAnswers(ServerAnswers &t, const std::vector<Caso> &casos, const char *part = "");

// CAST converts as the server converts, or is refused.
TEST_P(ServerAnswers, CastConvertsAsTheServer)
{
    cn.Execute("INSERT INTO X (K, N, M, R, F) VALUES (1, 12, 5, 1.5, '20210113')");
    expectAnswers(*this,
                  {
                      // Dates read back day first.
                      {"a quoted day, day first", "SELECT CAST('05/01/2021' AS datetime)", "05/01/2021"},
                      {"a quoted day, past the 12th", "SELECT CAST('13/01/2021' AS datetime)", "13/01/2021"},
                      {"a date column compared with it",
                       "SELECT COUNT(*) FROM X WHERE F = CAST('13/1/2021' AS datetime)",
                       "1"},
                      {"no day", "SELECT CAST('abc' AS datetime)", "", 241, "22007"},
                      {"money keeps four decimals", "SELECT CAST(1.23456 AS money)", "1.2346"},
                      {"an int out of range", "SELECT CAST(2147483648 AS int)", "", 8115, "22003"},
                      {"a fraction cut", "SELECT CAST(2.7 AS int) + CAST(-2.7 AS int)", "0"},
                      {"a smallint out of range", "SELECT CAST(32768 AS smallint)", "", 8115, "22003"},
                      {"a tinyint below 0", "SELECT CAST(-1 AS tinyint)", "", 8115, "22003"},
                      {"a whole text", "SELECT CAST(' 12 ' AS int)", "12"},
                      {"a text with a point", "SELECT CAST('1.5' AS int)", "", 245, "22018"},
                      {"decimals rounded", "SELECT CAST(1.005 AS decimal(5,2))", "1.01"},
                      {"a decimal out of its precision", "SELECT CAST(123.4 AS decimal(4,2))", "", 8115, "22003"},
                      {"a bit", "SELECT CAST(2 AS bit) + CAST('false' AS bit)", "1"},
                      {"a text cut", "SELECT CAST('abcdef' AS varchar(3))", "abc"},
                      {"a char padded", "SELECT CAST('ab' AS char(4)) + '|'", "ab  |"},
                      {"an int too long for its text", "SELECT CAST(N AS varchar(1)) FROM X", "*"},
                      {"an int as text", "SELECT CAST(N AS varchar(5)) + 'x' FROM X", "12x"},
                      {"money as text", "SELECT CAST(M AS varchar(10)) FROM X", "5.00"},
                      {"a float as text", "SELECT CAST(R AS varchar(10)) FROM X", "", 1, "42000"},
                      {"a type it does not convert to", "SELECT CAST(K AS date) FROM X", "", 1, "42000"},
                      {"a date as days", "SELECT CAST(F AS int) FROM X", "", 1, "42000"},
                      {"a date as text", "SELECT CAST(F AS varchar(30)) FROM X", "", 1, "42000"},
                  });
}

// Arithmetic gives the server's type: whole numbers within their range,
// money in its four decimals (a product rounded, a quotient cut), decimals
// to their scale; or the server's error, or a refusal where the engine
// cannot give the server's digits.
TEST_P(ServerAnswers, ArithmeticKeepsTheServersTypes)
{
    cn.Execute("INSERT INTO X (K, N, M, D, R, S, F) VALUES (1, 2147483647, 10, 10, 2.5, '7', '20210113')\r"
               "INSERT INTO X (K, N, M, D) VALUES (2, 3, 18.4172, 0.5)");
    expectAnswers(
        *this,
        {
            {"an int past its range", "SELECT N + 1 FROM X WHERE K = 1", "", 8115, "22003"},
            {"an int times an int past its range", "SELECT N * 2 FROM X WHERE K = 1", "", 8115, "22003"},
            {"a bigint takes it", "SELECT N + CAST(1 AS bigint) FROM X WHERE K = 1", "2147483648"},
            {"an int divided, cut", "SELECT -7 / 2", "-3"},
            {"a tinyint past its range", "SELECT CAST(200 AS tinyint) + CAST(100 AS tinyint)", "", 8115, "22003"},
            {"money divided by an int, cut to four decimals", "SELECT M / 3 FROM X WHERE K = 1", "3.3333"},
            {"money divided by money, cut", "SELECT CAST(1 AS money) / M FROM X WHERE K = 2", "0.0542"},
            {"money times money, rounded", "SELECT M * CAST(1.1562 AS money) FROM X WHERE K = 2", "21.294"},
            {"money modulo", "SELECT M % 3 FROM X WHERE K = 2", "0.4172"},
            {"money past its range", "SELECT CAST(922337203685477 AS money) + M FROM X WHERE K = 1", "", 8115, "22003"},
            {"a decimal times a decimal", "SELECT D * 1.21 FROM X WHERE K = 1", "12.1"},
            {"a decimal divided, to its scale", "SELECT D / 3 FROM X WHERE K = 2", "0.1666666666667"},
            {"a decimal whose digits a double cannot give", "SELECT CAST(10 AS decimal(18,4)) / 3", "", 1, "42000"},
            {"a float divided", "SELECT R / 2 FROM X WHERE K = 1", "1.25"},
            {"a float past its range", "SELECT 1e308 * 10", "", 8115, "22003"},
            {"a text taken as a number", "SELECT S * 2 FROM X WHERE K = 1", "14"},
            {"a text that is none", "SELECT 'x' * 2", "", 245, "22018"},
            {"a left operand in parentheses inside a divisor", "SELECT N / ((N + 1) * 2) FROM X WHERE K = 2", "0"},
            {"operands in parentheses", "SELECT ((N)) - (1) FROM X WHERE K = 2", "2"},
            {"by zero", "SELECT M / 0 FROM X WHERE K = 1", "", 8134, "22012"},
            {"a modulo of floats", "SELECT R % 2 FROM X WHERE K = 1", "", 1, "42000"},
            {"a day taken from a date", "SELECT F - 1 FROM X WHERE K = 1", "", 1, "42000"},
        });
}

// A function runs only where the engine gives the server's answer: the
// engine's own functions and the server's it does not model are refused.
TEST_P(ServerAnswers, OnlyTheServersFunctionsRun)
{
    expectAnswers(*this,
                  {
                      {"the server's CHAR, of its code page", "SELECT CHAR(65) + CHAR(128) + CHAR(255)", "A€ÿ"},
                      {"CHAR past 255 is NULL, cut to CHAR's length", "SELECT ISNULL(CHAR(256), 'none')", "n"},
                      {"ROUND of two arguments", "SELECT ROUND(2.567, 1)", "2.6"},
                      {"ROUND to the left of the point", "SELECT ROUND(1234.5678, -2)", "1200"},
                      {"ROUND of an int, half away from zero", "SELECT ROUND(-1250, -2)", "-1300"},
                      {"ROUND of an int past its range", "SELECT ROUND(2147483647, -1)", "", 8115, "22003"},
                      {"ABS of the smallest int", "SELECT ABS(CAST(-2147483648 AS int))", "", 8115, "22003"},
                      {"the engine's own", "SELECT instr('abc', 'b')", "", 195, "42000"},
                      {"the engine's internal", "SELECT sqlsrv_number('1')", "", 195, "42000"},
                      {"an unknown name", "SELECT NOFUNC(1)", "", 195, "42000"},
                      {"REPLACE, which the engine would match by case", "SELECT REPLACE('ABC', 'b', 'x')", "", 1, "42000"},
                      {"LOG, the engine's of base 10", "SELECT LOG(10)", "", 1, "42000"},
                      {"ROUND cutting", "SELECT ROUND(2.567, 1, 1)", "", 1, "42000"},
                  });
}

// AVG keeps its argument's type; ISNULL takes its first argument's.
TEST_P(ServerAnswers, AvgAndIsNullKeepTheirTypes)
{
    cn.Execute("INSERT INTO X (K, N, M, D, R) VALUES (1, 7, 1.5, 1.25, 7)\r"
               "INSERT INTO X (K, N, M, D, R) VALUES (2, 2, 2, 2.5, 2)\r"
               "INSERT INTO X (K, N) VALUES (3, -7)\rINSERT INTO X (K, N) VALUES (4, -2)\r"
               "INSERT INTO X (K) VALUES (5)");
    expectAnswers(*this,
                  {
                      {"int, cut", "SELECT AVG(N) FROM X WHERE K <= 2", "4"},
                      {"int, cut towards 0", "SELECT AVG(N) FROM X WHERE K IN (3, 4)", "-4"},
                      {"int, distinct", "SELECT AVG(DISTINCT N) FROM X WHERE K <= 2", "4"},
                      {"money", "SELECT AVG(M) FROM X", "1.75"},
                      {"decimal", "SELECT AVG(D) FROM X", "1.875"},
                      {"float", "SELECT AVG(R) FROM X", "4.5"},
                      {"of a CASE of ints", "SELECT AVG(CASE WHEN K <= 2 THEN N END) FROM X", "4"},
                      {"ISNULL of an int", "SELECT ISNULL(N, 1.5) FROM X WHERE K = 5", "1"},
                      {"ISNULL of a text", "SELECT ISNULL(S, 'abcdefghijkl') FROM X WHERE K = 5", "abcdefghij"},
                      {"ISNULL of a text function, of its argument's length",
                       "SELECT ISNULL(LTRIM(S), 'abcdefghijklmnopqrstuvwxyz123456789') FROM X WHERE K = 5",
                       "abcdefghij"},
                      {"ISNULL of money", "SELECT ISNULL(M, 1.23456) FROM X WHERE K = 5", "1.2346"},
                      {"ISNULL of a date", "SELECT ISNULL(F, '13/01/2021') FROM X WHERE K = 5", "13/01/2021"},
                      {"ISNULL of an int, no number", "SELECT ISNULL(N, 'x') FROM X WHERE K = 5", "", 245, "22018"},
                      {"COALESCE of an int and a decimal", "SELECT COALESCE(N, 1.5) FROM X WHERE K = 5", "1.5"},
                      {"COALESCE of money and no number, refused as CAST refuses it",
                       "SELECT COALESCE(M, 'x') FROM X WHERE K = 5",
                       "",
                       1,
                       "42000"},
                      {"COALESCE converts a text before it",
                       "SELECT COALESCE('abc', N) FROM X WHERE K = 1",
                       "",
                       245,
                       "22018"},
                  });
}

// A subquery used as a value gives at most one row, or fails with the
// server's 512 and changes nothing; IN, EXISTS and derived tables take many.
TEST_P(ServerAnswers, ASubqueryUsedAsAValueGivesOneRowOrFails)
{
    cn.Execute("INSERT INTO X (K, S) VALUES (1, 'a1')\rINSERT INTO X (K, S) VALUES (2, 'a2')\r"
               "INSERT INTO X (K, S) VALUES (3, 'b')");
    const char *const twoRows = "(SELECT K FROM X WHERE S LIKE 'a%')";
    expectAnswers(*this,
                  {
                      {"after =", "UPDATE X SET S = 'z' WHERE K = %1", "", 512, "21000"},
                      {"in a SET", "UPDATE X SET N = %1", "", 512, "21000"},
                      {"in a select list", "SELECT %1", "", 512, "21000"},
                      {"as an argument", "SELECT ISNULL(%1, 0)", "", 512, "21000"},
                      {"with an alias", "SELECT (SELECT K AS Y FROM X WHERE S LIKE 'a%')", "", 512, "21000"},
                      {"grouped in two", "SELECT (SELECT COUNT(*) FROM X GROUP BY LEFT(S, 1))", "", 512, "21000"},
                      {"one row", "SELECT (SELECT K FROM X WHERE S LIKE 'b%')", "3"},
                      {"no row", "SELECT COUNT(*) FROM X WHERE K = (SELECT K FROM X WHERE S = 'c')", "0"},
                      {"TOP 1", "SELECT (SELECT TOP 1 K FROM X WHERE S LIKE 'a%' ORDER BY K DESC)", "2"},
                      {"an aggregate", "SELECT (SELECT MAX(K) FROM X WHERE S LIKE 'a%')", "2"},
                      {"grouped in one", "SELECT (SELECT COUNT(*) FROM X WHERE S LIKE 'a%' GROUP BY LEFT(S, 1))", "2"},
                      {"IN", "SELECT COUNT(*) FROM X WHERE K IN %1", "2"},
                      {"EXISTS", "SELECT COUNT(*) FROM X WHERE EXISTS %1", "3"},
                      {"a derived table", "SELECT COUNT(*) FROM %1 D", "2"},
                      {"a derived table after a comma", "SELECT COUNT(*) FROM X, %1 D", "6"},
                  },
                  twoRows);
    EXPECT_EQ(column("SELECT COUNT(*) FROM X WHERE S = 'z' OR N IS NOT NULL"), "0");
}

// A quoted date compared with a date-time that is no plain column compares
// as a date; with a value whose type the engine cannot tell, it is refused.
TEST_P(ServerAnswers, QuotedDatesCompareWithDateExpressionsAsDates)
{
    cn.Execute("INSERT INTO X (K, F) VALUES (1, '15/02/2024')\rINSERT INTO X (K, F) VALUES (2, '15/03/2024')\r"
               "INSERT INTO X (K) VALUES (3)");
    expectAnswers(*this,
                  {
                      {"ISNULL", "SELECT COUNT(*) FROM X WHERE ISNULL(F, '01/01/1900') < %1", "2"},
                      {"COALESCE", "SELECT COUNT(*) FROM X WHERE COALESCE(F, '01/01/1900') < %1", "2"},
                      {"in parentheses", "SELECT COUNT(*) FROM X WHERE (F) < %1", "1"},
                      {"a derived table's alias", "SELECT COUNT(*) FROM (SELECT F AS D FROM X) Z WHERE D < %1", "1"},
                      {"a WITH query's column", "WITH W AS (SELECT F FROM X) SELECT COUNT(*) FROM W WHERE W.F < %1", "1"},
                      {"HAVING MAX", "SELECT K FROM X GROUP BY K HAVING MAX(F) < %1", "1"},
                      {"the date first", "SELECT COUNT(*) FROM X WHERE %1 > (SELECT MIN(F) FROM X)", "3"},
                      {"no date", "SELECT COUNT(*) FROM X WHERE ISNULL(F, GETDATE()) < 'x'", "", 241, "22007"},
                      {"a CASE of dates", "SELECT COUNT(*) FROM X WHERE CASE WHEN K = 1 THEN F END < %1", "1"},
                  },
                  "'01/03/2024'");
}

// A grouped query reads only what it groups by or aggregates; a WITH query
// that reads itself is refused rather than run past the server's limit.
TEST_P(ServerAnswers, GroupedAndSelfReadingQueriesAnswerAsTheServerOrAreRefused)
{
    cn.Execute("INSERT INTO X (K, S, N) VALUES (1, 'a', 1)\rINSERT INTO X (K, S, N) VALUES (2, 'A', 2)\r"
               "INSERT INTO X (K, S, N) VALUES (3, 'b', 5)");
    expectAnswers(*this,
                  {
                      {"a column neither grouped nor aggregated", "SELECT S, N FROM X GROUP BY S", "", 8120, "42000"},
                      {"in HAVING", "SELECT S FROM X GROUP BY S HAVING N > 1", "", 8120, "42000"},
                      {"in ORDER BY", "SELECT S FROM X GROUP BY S ORDER BY N", "", 8120, "42000"},
                      {"beside an aggregate without GROUP BY", "SELECT K, COUNT(*) FROM X", "", 8120, "42000"},
                      {"grouped and aggregated",
                       "SELECT COUNT(*) FROM X GROUP BY s HAVING SUM(N) > 2 ORDER BY MIN(S)",
                       "2 1"},
                      {"an expression grouped", "SELECT UPPER(S) + 'x' FROM X GROUP BY upper( S ) ORDER BY 1", "Ax Bx"},
                      {"a WITH query that reads itself",
                       "WITH c(x) AS (SELECT 1 UNION ALL SELECT x FROM c WHERE x < 5) SELECT COUNT(*) FROM c",
                       "",
                       1,
                       "42000"},
                      {"SQLite's own RECURSIVE", "WITH RECURSIVE c(x) AS (SELECT 1) SELECT x FROM c", "", 102, "42000"},
                  });
}

void expectAnswers(ServerAnswers &t, const std::vector<Caso> &casos, const char *part)
{
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const ServerAnswers::Answer a = t.run(QString::fromUtf8(c.sql).replace("%1", QString::fromUtf8(part)));
        EXPECT_EQ(a.nativeError, c.error);
        EXPECT_EQ(a.state, QString::fromUtf8(c.estado));
        if (c.error == 0) {
            EXPECT_EQ(a.values, QString::fromUtf8(c.valor));
        }
    }
}

} // namespace

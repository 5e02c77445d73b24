#include "platform/ado/sql_parser.h"
#include "platform/ado/sql_batch.h"
#include "tests/support/base_prueba.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

namespace sqlparse = ado::sqlparse;

// The trees of a batch's statements, one dump a line.
QString trees(const QString &sql)
{
    QStringList out;
    ado::sqlbatch::splitBatch(sql, [&](const std::vector<ado::SqlLexeme> &statement) {
        for (const ado::sqlast::Node &n : sqlparse::parse(sql, statement))
            out.push_back(ado::sqlast::dump(n));
    });
    return out.join('\n');
}

// The refusal of a text: its native number and message; none when it parses.
std::pair<int, QString> refusal(const QString &sql)
{
    try {
        sqlparse::parse(sql);
    } catch (const ado::DialectError &e) {
        const ado::Error error = e.error(QStringLiteral("prueba"));
        EXPECT_EQ(error.SQLState, "42000");
        return {error.NativeError, error.Description};
    }
    return {0, QString()};
}

TEST(SqlParser, ReadsStatementsIntoTrees)
{
    struct Case
    {
        const char *nombre;
        const char *sql;
        const char *tree;
    };
    const Case cases[] = {
        {"precedence",
         "SELECT 1 + 2 * -3, A % 2 FROM T",
         "(select (items (item (+ 1 (* 2 (- 3)))) (item (% A 2))) (from (table T)))"},
        {"top, distinct, aliases and stars",
         "SELECT DISTINCT TOP 5 T.*, A AS X, [B C] Y, 'z' AS 'W', 1 'V', * FROM dbo.T",
         "(select distinct (top 5) (items (item T.*) (item X A) (item Y \"B C\") (item W 'z') (item V 1) (item *)) "
         "(from (table dbo.T)))"},
        {"and, or, not and predicates",
         "SELECT * FROM T WHERE NOT A = 1 AND B IS NOT NULL OR C NOT LIKE N'a%' ESCAPE '!' AND D NOT BETWEEN 1 AND 2",
         "(select (items (item *)) (from (table T)) (where (or (and (not (= A 1)) (is-not B NULL)) "
         "(and (not-like C N'a%' '!') (not-between D 1 2)))))"},
        {"in lists and subqueries",
         "SELECT A FROM T WHERE A IN (1, 2) AND B NOT IN (SELECT B FROM U) AND EXISTS "
         "(SELECT 1 FROM V WHERE V.K = T.K)",
         "(select (items (item A)) (from (table T)) (where (and (in A 1 2) (not-in B (select (items (item B)) "
         "(from (table U)))) (exists (select (items (item 1)) (from (table V)) (where (= V.K T.K)))))))"},
        {"joins, hints and derived tables",
         "SELECT * FROM T a WITH (UPDLOCK, ROWLOCK) INNER JOIN U b ON a.K = b.K LEFT OUTER JOIN (SELECT K FROM V) "
         "AS d ON d.K = a.K CROSS JOIN W, X, F(1) f",
         "(select (items (item *)) (from (join CROSS (join LEFT (join INNER (table T a (hint UPDLOCK) (hint ROWLOCK)) "
         "(table U b) (= a.K b.K)) (derived d (select (items (item K)) (from (table V)))) (= d.K a.K)) (table W)) "
         "(table X) (table F f (call F 1))))"},
        {"grouping, ordering and union",
         "SELECT A, COUNT(*), SUM(DISTINCT B) FROM T GROUP BY A HAVING COUNT(*) > 1 "
         "UNION ALL SELECT A, 0, 0 FROM U ORDER BY 1 DESC",
         "(setop \"UNION ALL\" (select (items (item A) (item (call COUNT *)) (item (call SUM distinct B))) (from "
         "(table T)) (group-by A) (having (> (call COUNT *) 1))) (select (items (item A) (item 0) (item 0)) (from "
         "(table U))) (order-by (order DESC 1)))"},
        {"case, cast, convert and functions",
         "SELECT CASE A WHEN 1 THEN 'x' ELSE LEFT(B, 2) END, CASE WHEN A IS NULL THEN 0 END, "
         "CAST(A AS varchar(10)), CONVERT(datetime, B, 103), ISNULL((SELECT MAX(N) FROM U), 0) FROM T",
         "(select (items (item (case A (when 1 'x') (else (call LEFT B 2)))) (item (case (when (is A NULL) 0))) (item "
         "(cast CAST (type varchar(10)) A)) (item (cast CONVERT (type datetime) B 103)) (item (call ISNULL "
         "(subquery (select (items (item (call MAX N))) (from (table U)))) 0))) (from (table T)))"},
        {"insert values and select",
         "INSERT INTO dbo.T (A, [B]) VALUES (1, N'x'), (2, NULL)\n"
         "INSERT T SELECT * FROM U",
         "(insert dbo.T (columns A B) (values (row 1 N'x') (row 2 NULL)))\n(insert T (select (items (item *)) (from "
         "(table U))))"},
        {"update with from and delete",
         "UPDATE T SET A = A + 1, B = (SELECT 1) FROM T JOIN U ON T.K = U.K WHERE "
         "U.X = 'a'\nDELETE FROM T WHERE K = 1\nDELETE T",
         "(update T (set (assign A (+ A 1)) (assign B (subquery (select (items (item 1)))))) (from (join INNER "
         "(table T) (table U) (= T.K U.K))) (where (= U.X 'a')))\n(delete T (where (= K 1)))\n(delete T)"},
        {"if, else and blocks, then the next statement",
         "IF NOT EXISTS (SELECT * FROM T WHERE K = 1) BEGIN UPDATE T SET A = 1; DELETE U END ELSE INSERT INTO T (K) "
         "VALUES (1) DELETE V",
         "(if (not (exists (select (items (item *)) (from (table T)) (where (= K 1))))) (block (update T (set (assign "
         "A 1))) (delete U)) (else (insert T (columns K) (values (row 1)))))\n(delete V)"},
        {"transactions and options",
         "BEGIN TRAN\nCOMMIT TRANSACTION\nROLLBACK TRAN T1\nSET NOCOUNT ON",
         "(begin-tran)\n(commit)\n(rollback T1)\n(option NOCOUNT ON)"},
        {"create table",
         "CREATE TABLE dbo.T (C varchar(10) NOT NULL CONSTRAINT DF_C DEFAULT (''), N int NULL "
         "DEFAULT 0, D datetime, CONSTRAINT PK_T PRIMARY KEY (C, N DESC))",
         "(create-table dbo.T (column C (type varchar(10)) (constraint \"NOT NULL\") (constraint DF_C DEFAULT "
         "'')) (column N (type int) (constraint NULL) (constraint DEFAULT 0)) (column D (type datetime)) (constraint "
         "PK_T \"PRIMARY KEY\" (order C) (order DESC N)))"},
        {"indexes, views, alter and drop",
         "CREATE UNIQUE INDEX UX ON T (A, [B C]) WHERE [B C] IS NOT NULL\nCREATE VIEW dbo.V AS SELECT * FROM T\n"
         "ALTER TABLE T ADD E varchar(5) NULL\nDROP INDEX UX ON T\nDROP VIEW dbo.V\nTRUNCATE TABLE T",
         "(create-index UX UNIQUE (table T) (order A) (order \"B C\") (where (is-not \"B C\" NULL)))\n(create-view "
         "dbo.V (select (items (item *)) (from (table T))))\n(alter-table T ADD (column E (type varchar(5)) "
         "(constraint NULL)))\n(drop UX INDEX (table T))\n(drop dbo.V VIEW)\n(truncate T)"},
        {"the engine's IS and rowid in the schema's views",
         "SELECT 1 FROM V p WHERE p.A IS a.A AND p.rowid < a.rowid",
         "(select (items (item 1)) (from (table V p)) (where (and (is p.A a.A) (< p.rowid a.rowid))))"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nombre);
        try {
            EXPECT_EQ(trees(QString::fromUtf8(c.sql)).toStdString(), c.tree);
        } catch (const ado::DialectError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST(SqlParser, RefusesMalformedTextsNearTheirToken)
{
    struct Case
    {
        const char *nombre;
        const char *sql;
        const char *message;
    };
    const Case cases[] = {
        {"a parenthesis closed before it opens", "SELECT 1 WHERE 1 = 1) UNION SELECT 2", "Incorrect syntax near ')'."},
        {"a parenthesis left open", "SELECT (1 + 2 FROM T", "Incorrect syntax near the keyword 'FROM'."},
        {"ends inside a clause", "SELECT * FROM T WHERE", "Incorrect syntax near the keyword 'WHERE'."},
        {"two values without an operator", "SELECT * FROM T WHERE A = 1 'x'", "Incorrect syntax near 'x'."},
        {"a missing list item", "INSERT INTO T (A, B) VALUES (1, )", "Incorrect syntax near ')'."},
        {"a join without its condition",
         "SELECT * FROM T JOIN U WHERE 1 = 1",
         "Incorrect syntax near the keyword 'WHERE'."},
        {"a case without when", "SELECT CASE END FROM T", "Incorrect syntax near the keyword 'END'."},
        {"an if without its statement", "IF EXISTS (SELECT 1)", "Incorrect syntax near ')'."},
        {"an else without if", "ELSE DELETE T", "Incorrect syntax near the keyword 'ELSE'."},
        {"a block without end", "IF EXISTS (SELECT 1) BEGIN DELETE T", "Incorrect syntax near 'T'."},
        {"empty hints", "SELECT * FROM T WITH ()", "Incorrect syntax near ')'."},
        {"SQLite's own RECURSIVE", "WITH RECURSIVE c(x) AS (SELECT 1) SELECT x FROM c", "Incorrect syntax near 'c'."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(refusal(QString::fromUtf8(c.sql)), std::make_pair(102, QString::fromUtf8(c.message)));
    }
}

TEST(SqlParser, RefusesKindsItDoesNotKnow)
{
    for (const char *sql : {"EXEC sp_who",
                            "DECLARE @x int",
                            "CREATE TRIGGER X ON T",
                            "SELECT A INTO U FROM T",
                            "SELECT 1 SELECT 2",
                            "DROP PROCEDURE P"}) {
        SCOPED_TRACE(sql);
        const auto [native, message] = refusal(QString::fromUtf8(sql));
        EXPECT_EQ(native, 1);
        EXPECT_TRUE(message.startsWith("The embedded database does not support ")) << message.toStdString();
    }
}

// Deep or long texts are refused with the server's 191 before the stack
// runs out; just under the limit they are read.
TEST(SqlParser, RefusesNestingTooDeep)
{
    const auto repeat = [](const char *s, int n) { return QString::fromUtf8(s).repeated(n); };
    struct Case
    {
        const char *nombre;
        QString deep;
    };
    const Case cases[] = {
        {"parentheses", "SELECT " + repeat("(", 100000) + "1" + repeat(")", 100000)},
        {"subqueries", "SELECT " + repeat("(SELECT ", 5000) + "1" + repeat(")", 5000)},
        {"not", "SELECT 1 WHERE " + repeat("NOT ", 100000) + "1 = 1"},
        {"signs", "SELECT " + repeat("- ", 100000) + "1"},
        {"a long sum", "SELECT 1" + repeat(" + 1", 100000)},
        {"joins", "SELECT * FROM T" + repeat(" JOIN T ON 1 = 1", 10000)},
        {"unions", "SELECT 1" + repeat(" UNION SELECT 1", 10000)},
        {"else if", repeat("IF EXISTS (SELECT 1) DELETE T ELSE ", 10000) + "DELETE T"},
        {"blocks", "IF EXISTS (SELECT 1) " + repeat("BEGIN ", 10000) + "DELETE T" + repeat(" END", 10000)},
        {"unclosed", "SELECT " + repeat("(", 100000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(refusal(c.deep).first, 191);
    }
    EXPECT_EQ(refusal("SELECT " + repeat("(", 50) + "1" + repeat(")", 50)).first, 0);
    EXPECT_EQ(refusal("SELECT 1" + repeat(" + 1", 150) + " FROM T WHERE" + repeat(" A = 1 OR", 5000) + " 1 = 1").first,
              0);
}

// Every prefix of texts the system writes is read or refused, never a crash.
TEST(SqlParser, EveryPrefixIsReadOrRefused)
{
    const QString texts[] = {
        "IF NOT EXISTS (SELECT * FROM T WHERE K = 1 AND F BETWEEN '1/1/24' AND '2/1/24') BEGIN UPDATE T SET A = "
        "CASE WHEN B IN (1, 2) THEN CAST(C AS int) ELSE -D END WHERE K = 1; END ELSE INSERT INTO T (K) VALUES (1)",
        "CREATE TABLE T (C varchar(10) NOT NULL CONSTRAINT D DEFAULT (''), CONSTRAINT PK PRIMARY KEY (C)) ",
        "SELECT TOP (2) a.*, (SELECT COUNT(DISTINCT X) FROM U) N FROM T a LEFT JOIN (SELECT 1 AS K) d ON d.K = "
        "a.K GROUP BY a.K HAVING SUM(a.N) > 0 UNION SELECT 1 ORDER BY 1",
    };
    for (const QString &text : texts)
        for (qsizetype n = 0; n <= text.size(); ++n) {
            SCOPED_TRACE(text.left(n).toStdString());
            const int native = refusal(text.left(n)).first;
            EXPECT_TRUE(native == 0 || native == 1 || native == 102) << native;
        }
}

// The schema file runs through the engine: each of its statements is read.
TEST(SqlParser, ReadsEveryStatementOfTheSchema)
{
    QFile file(SourceDir() + QStringLiteral("/database/esquema.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString schema = QString::fromUtf8(file.readAll());
    int read = 0, statements = 0;
    ado::sqlbatch::splitBatch(schema, [&](const std::vector<ado::SqlLexeme> &statement) {
        ++statements;
        const QString text = schema.mid(statement.front().at, statement.back().end - statement.front().at);
        SCOPED_TRACE(text.left(80).toStdString());
        try {
            read += int(sqlparse::parse(schema, statement).size());
        } catch (const ado::DialectError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    });
    EXPECT_EQ(read, statements);
    EXPECT_GT(statements, 50);
}

} // namespace

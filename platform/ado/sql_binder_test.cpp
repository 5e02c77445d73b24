#include "platform/ado/sql_binder.h"
#include "platform/ado/sql_parser.h"
#include "tests/support/impresion_qt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ado::sqlast::Node;
using Kind = Node::Kind;
using ado::sqlbind::Binding;
using ado::sqlbind::SqlType;

// V: a voucher line of every kind of column; C: a customer.
ado::DateColumns schema()
{
    ado::DateColumns d;
    d.order = {{"V", {"ID", "FECHA", "COSTO", "CANT", "OBS", "N", "F", "B"}}, {"C", {"ID", "NOMBRE", "ALTA"}}};
    d.types = {{"V",
                {{"ID", "INT"},
                 {"FECHA", "DATETIME"},
                 {"COSTO", "MONEY"},
                 {"CANT", "DECIMAL(10,2)"},
                 {"OBS", "VARCHAR(50)"},
                 {"N", "SMALLINT"},
                 {"F", "FLOAT"},
                 {"B", "BIT"}}},
               {"C", {{"ID", "INT"}, {"NOMBRE", "VARCHAR(30)"}, {"ALTA", "DATETIME"}}}};
    for (auto t = d.types.cbegin(); t != d.types.cend(); ++t)
        for (auto c = t->cbegin(); c != t->cend(); ++c)
            if (const auto limit = ado::sqlite_checks::limitOf(c.value());
                limit.kind != ado::sqlite_checks::Limit::Kind::None)
                d.limits[t.key()].insert(c.key(), limit);
    d.complete = true;
    return d;
}

// A statement read and bound; the expression written between « and » marked.
struct Bound
{
    explicit Bound(QString marked, const ado::DateColumns &dates = schema())
    {
        const qsizetype open = marked.indexOf(u'«');
        const qsizetype close = marked.indexOf(u'»');
        if (open >= 0 && close > open) {
            text = marked.left(open) + marked.mid(open + 1, close - open - 1) + marked.mid(close + 1);
            from = open;
            to = close - 1;
        } else {
            text = marked;
        }
        trees = ado::sqlparse::parse(text);
        for (const Node &n : trees)
            binding = ado::sqlbind::bind(n, dates, text);
    }
    // The marked node: the innermost one written exactly there, but for a parenthesis's.
    const Node *marked() const
    {
        std::function<const Node *(const Node &)> find = [&](const Node &n) -> const Node * {
            for (const Node &k : n.kids)
                if (const Node *f = find(k))
                    return f;
            return n.at == from && n.end == to && n.kind != Kind::Item ? &n : nullptr;
        };
        for (const Node &n : trees)
            if (const Node *f = find(n))
                return f;
        ADD_FAILURE() << "nothing written at the mark of " << text.toStdString();
        return nullptr;
    }
    QString text;
    qsizetype from = -1, to = -1;
    std::vector<Node> trees;
    Binding binding;
};

// A statement's refusal as the Errors collection holds it; a native error
// of 0 when it binds.
ado::Error refused(const QString &sql, const ado::DateColumns &dates = schema())
{
    try {
        Bound b(sql, dates);
    } catch (const ado::DialectError &e) {
        return e.error(QStringLiteral("prueba"));
    }
    return {};
}

// The server's number of a statement's refusal; 0 when it binds.
int refusal(const QString &sql, const ado::DateColumns &dates = schema())
{
    return refused(sql, dates).NativeError;
}

struct Typed
{
    const char *sql;
    const char *type; // of the marked expression, as the server names it
    const char *as;   // what it is converted to; nullptr when the same
    const char *source = nullptr;
};

void expectTypes(const std::vector<Typed> &cases)
{
    for (const Typed &c : cases) {
        SCOPED_TRACE(c.sql);
        const Bound b(QString::fromUtf8(c.sql));
        const Node *n = b.marked();
        if (!n)
            continue;
        EXPECT_EQ(b.binding.type(*n).name(), QString::fromUtf8(c.type));
        EXPECT_EQ(b.binding.as(*n).name(), QString::fromUtf8(c.as ? c.as : c.type));
        if (c.source) {
            const auto *s = b.binding.source(*n);
            EXPECT_EQ(s ? s->first + '.' + s->second : QString(), QString::fromUtf8(c.source));
        }
    }
}

TEST(SqlBinder, DeclaredTypesReadAndNamedAsTheServerWritesThem)
{
    const std::pair<const char *, const char *> cases[] = {
        {"decimal(18,4)", "decimal(18,4)"},
        {"NUMERIC(10)", "decimal(10,0)"},
        {"decimal", "decimal(18,0)"},
        {"VARCHAR(10)", "varchar(10)"},
        {"varchar(max)", "varchar(max)"},
        {"char", "char(1)"},
        {"nvarchar(20)", "nvarchar(20)"},
        {"MONEY", "money"},
        {"datetime", "datetime"},
        {"INTEGER", "int"},
        {"float(24)", "real"},
        {"text", "text"},
        {"geography", ""},
    };
    for (const auto &[declared, name] : cases)
        EXPECT_EQ(SqlType::of(QString::fromLatin1(declared)).name(), QString::fromLatin1(name)) << declared;
}

TEST(SqlBinder, LiteralsTakeTheServersTypes)
{
    expectTypes({
        {"SELECT «'abc'»", "varchar(3)", nullptr},
        {"SELECT «N'ab'»", "nvarchar(2)", nullptr},
        {"SELECT «12»", "int", nullptr},
        {"SELECT «2147483648»", "decimal(10,0)", nullptr},
        {"SELECT «2.50»", "decimal(3,2)", nullptr},
        {"SELECT «0.5»", "decimal(1,1)", nullptr},
        {"SELECT «1e3»", "float", nullptr},
        {"SELECT «NULL»", "NULL", nullptr},
    });
}

TEST(SqlBinder, ArithmeticByPrecedenceAndDecimalRules)
{
    expectTypes({
        {"SELECT «ID / 2» FROM V", "int", nullptr},
        {"SELECT «N + N» FROM V", "smallint", nullptr},
        {"SELECT COSTO / «4» FROM V", "int", "money"},
        {"SELECT «COSTO / 4» FROM V", "money", nullptr},
        {"SELECT «CANT * 2.50» FROM V", "decimal(14,4)", nullptr},
        {"SELECT «CANT / 3» FROM V", "decimal(21,13)", nullptr},
        {"SELECT «CANT + ID» FROM V", "decimal(13,2)", nullptr},
        {"SELECT CANT + «ID» FROM V", "int", "decimal(10,0)"},
        {"SELECT «COSTO * CANT» FROM V", "decimal(30,6)", nullptr},
        {"SELECT «F * ID» FROM V", "float", nullptr},
        {"SELECT «-CANT» FROM V", "decimal(10,2)", nullptr},
        // + joins two texts and adds a text to a number as that number.
        {"SELECT «OBS + 'x'» FROM V", "varchar(51)", nullptr},
        {"SELECT «OBS» + ID FROM V", "varchar(50)", "int"},
        {"SELECT «OBS + ID» FROM V", "int", nullptr},
        {"SELECT «FECHA + 1» FROM V", "datetime", nullptr},
        {"SELECT FECHA - «'01/01/2024'» FROM V", "varchar(10)", "datetime"},
    });
}

TEST(SqlBinder, ComparedOperandsMeetAtTheDominantType)
{
    expectTypes({
        {"SELECT * FROM V WHERE FECHA < «'01/03/2024'»", "varchar(10)", "datetime"},
        {"SELECT * FROM V WHERE ISNULL(FECHA, '01/01/1900') < «'01/03/2024'»", "varchar(10)", "datetime"},
        {"SELECT * FROM V WHERE ISNULL(FECHA, «'01/01/1900'») < '01/03/2024'", "varchar(10)", "datetime"},
        {"SELECT * FROM V WHERE (FECHA) < «'01/03/2024'»", "varchar(10)", "datetime"},
        {"SELECT ID FROM V GROUP BY ID HAVING MAX(FECHA) < «'01/03/2024'»", "varchar(10)", "datetime"},
        {"SELECT * FROM (SELECT FECHA AS D FROM V) X WHERE X.D < «'01/03/2024'»", "varchar(10)", "datetime"},
        {"SELECT * FROM V WHERE FECHA BETWEEN '01/01/2024' AND «'31/01/2024'»", "varchar(10)", "datetime"},
        {"SELECT * FROM V WHERE «OBS» = 5", "varchar(50)", "int"},
        {"SELECT * FROM V WHERE «ID» IN (1, 2.5)", "int", "decimal(11,1)"},
        {"SELECT * FROM C WHERE «'01/01/2024'» IN (SELECT FECHA FROM V)", "varchar(10)", "datetime"},
        {"SELECT * FROM V WHERE ID = CASE «N» WHEN 1 THEN 2 END", "smallint", "int"},
        {"SELECT CASE WHEN ID > 0 THEN COSTO ELSE «0» END FROM V", "int", "money"},
        {"SELECT «CASE WHEN ID > 0 THEN COSTO ELSE 0 END» FROM V", "money", nullptr},
        {"SELECT ID FROM V UNION SELECT «CANT» FROM V", "decimal(10,2)", "decimal(12,2)"},
    });
}

TEST(SqlBinder, FunctionsGiveTheirServerTypes)
{
    expectTypes({
        {"SELECT «COUNT(*)» FROM V", "int", nullptr},
        {"SELECT «SUM(ID)» FROM V", "int", nullptr},
        {"SELECT «SUM(COSTO)» FROM V", "money", nullptr},
        {"SELECT «SUM(CANT)» FROM V", "decimal(38,2)", nullptr},
        {"SELECT «SUM(F)» FROM V", "float", nullptr},
        {"SELECT «AVG(N)» FROM V", "int", nullptr},
        {"SELECT «AVG(COSTO)» FROM V", "money", nullptr},
        {"SELECT «AVG(CANT)» FROM V", "decimal(38,6)", nullptr},
        {"SELECT «MAX(FECHA)» FROM V", "datetime", nullptr},
        {"SELECT «ISNULL(ID, 1.5)» FROM V", "int", nullptr},
        {"SELECT ISNULL(ID, «1.5») FROM V", "decimal(2,1)", "int"},
        {"SELECT «COALESCE(ID, 1.5)» FROM V", "decimal(11,1)", nullptr},
        {"SELECT «LEN(OBS)» FROM V", "int", nullptr},
        {"SELECT «LTRIM(OBS)» FROM V", "varchar(50)", nullptr},
        {"SELECT «GETDATE()»", "datetime", nullptr},
        {"SELECT «DATEADD(day, 1, FECHA)» FROM V", "datetime", nullptr},
        {"SELECT DATEDIFF(day, «'01/01/2024'», FECHA) FROM V", "varchar(10)", "datetime"},
        {"SELECT «YEAR(FECHA)» FROM V", "int", nullptr},
        {"SELECT «ROUND(CANT, 1)» FROM V", "decimal(10,2)", nullptr},
        {"SELECT «ABS(N)» FROM V", "smallint", nullptr},
        {"SELECT «CAST(ID AS varchar)» FROM V", "varchar(30)", nullptr},
        {"SELECT «CONVERT(decimal(18,4), OBS)» FROM V", "decimal(18,4)", nullptr},
        {"SELECT «(SELECT MAX(ALTA) FROM C)»", "datetime", nullptr},
        {"SELECT «@X»", "", nullptr},
    });
}

TEST(SqlBinder, NamesResolveThroughScopes)
{
    expectTypes({
        {"SELECT «A.ID» FROM V A JOIN C ON C.ID = A.ID", "int", nullptr, "V.ID"},
        {"SELECT «dbo.V.COSTO» FROM dbo.V", "money", nullptr, "V.COSTO"},
        {"SELECT «NOMBRE» FROM V, C", "varchar(30)", nullptr, "C.NOMBRE"},
        // A correlated subquery sees its own sources first, then the outer ones.
        {"SELECT * FROM V WHERE EXISTS (SELECT 1 FROM C WHERE «ID» = 1)", "int", nullptr, "C.ID"},
        {"SELECT * FROM V WHERE EXISTS (SELECT 1 FROM C WHERE «COSTO» > 0)", "money", nullptr, "V.COSTO"},
        {"SELECT COSTO AS K FROM V ORDER BY «K»", "money", nullptr, "V.COSTO"},
        {"SELECT X.D FROM (SELECT FECHA AS D FROM V) X ORDER BY «D»", "datetime", nullptr, ""},
        {"WITH W (D) AS (SELECT CANT FROM V) SELECT «D» FROM W", "decimal(10,2)", nullptr, ""},
        {"UPDATE A SET COSTO = «C.ID» FROM V A JOIN C ON C.ID = A.ID", "int", "money", "C.ID"},
        {"DELETE V WHERE «OBS» = 'x'", "varchar(50)", nullptr, "V.OBS"},
    });
}

TEST(SqlBinder, WrittenValuesTakeTheirColumnsType)
{
    expectTypes({
        {"INSERT INTO V (ID, COSTO) VALUES (1, «'1,5'»)", "varchar(3)", "money"},
        {"INSERT INTO C VALUES (1, 'x', «'01/02/2024'»)", "varchar(10)", "datetime"},
        {"UPDATE V SET FECHA = «'01/02/2024'»", "varchar(10)", "datetime"},
        {"INSERT INTO C SELECT ID, «OBS», FECHA FROM V", "varchar(50)", "varchar(30)"},
        {"INSERT INTO C (NOMBRE) SELECT «OBS» FROM V UNION SELECT NOMBRE FROM C", "varchar(50)", "varchar(30)"},
    });

    const Bound b(QStringLiteral("INSERT INTO C (ALTA, ID) VALUES ('01/02/2024', «2.9»)"));
    const ado::sqlbind::Target *t = b.binding.target(*b.marked());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->table + '.' + t->column, "C.ID");
    EXPECT_EQ(t->limit.kind, ado::sqlite_checks::Limit::Kind::Integer);
    const std::vector<ado::sqlbind::Target> columns = b.binding.columns(b.trees.front());
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].column, "ALTA");
    EXPECT_EQ(columns[0].declared, "DATETIME");
}

TEST(SqlBinder, StarsExpandToEveryColumnInOrder)
{
    const Bound b(QStringLiteral("INSERT INTO C SELECT X.*, «GETDATE()» FROM (SELECT ID, OBS FROM V) X"));
    const Node &query = b.trees.front().kids.back();
    QStringList outputs;
    for (const ado::sqlbind::OutputColumn &c : b.binding.outputs(query))
        outputs << c.name + ' ' + c.type.name();
    EXPECT_EQ(outputs.join(", "), "ID int, OBS varchar(50),  datetime");
    EXPECT_EQ(b.binding.columns(b.trees.front()).size(), 3u);
    EXPECT_EQ(b.binding.target(*b.marked())->column, "ALTA");
    const Node &derivedId = query.kids[1].kids[0].kids[0].kids[0].kids[0].kids[0];
    EXPECT_EQ(ado::sqlast::dump(derivedId), "ID");
    EXPECT_FALSE(b.binding.target(derivedId)) << "the derived table's own item is not what the star writes";

    const Bound all(QStringLiteral("SELECT * FROM C, V"));
    EXPECT_EQ(b.binding.outputs(all.trees.front()).size(), 0u) << "another statement's query";
    EXPECT_EQ(all.binding.outputs(all.trees.front()).size(), 11u);
}

TEST(SqlBinder, RefusesWhatTheServerRefusesWhileCompiling)
{
    const std::pair<const char *, int> cases[] = {
        {"SELECT NADA FROM V", 207},
        {"UPDATE V SET NADA = 1", 207},
        {"INSERT INTO V (NADA) VALUES (1)", 207},
        {"SELECT V.NOMBRE FROM V, C", 207},
        {"SELECT ID FROM V, C", 209},
        {"SELECT D FROM (SELECT ID AS D, N AS D FROM V) X", 209},
        {"SELECT * FROM NADA", 208},
        {"UPDATE dbo.NADA SET X = 1", 208},
        {"SELECT X.ID FROM V", 4104},
        {"SELECT V.ID FROM V A", 4104},
        {"INSERT INTO C (ID) VALUES (1, 2)", 110},
        {"INSERT INTO C (ID, NOMBRE) VALUES (1)", 109},
        {"INSERT INTO C SELECT ID FROM V", 120},
        {"SELECT ID FROM V UNION SELECT ID, NOMBRE FROM C", 205},
        {"SELECT * FROM V WHERE ID = (SELECT ID, ALTA FROM C)", 116},
        {"INSERT INTO V (ID) VALUES (GETDATE())", 257},
        {"UPDATE V SET COSTO = FECHA", 257},
        {"SELECT SUM(OBS) FROM V", 8117},
        {"SELECT FECHA * 2 FROM V", 8117},
        {"SELECT MAX(B) FROM V", 8117},
        // + of an operand of no known type: joining or adding would be a guess.
        {"SELECT @X + 1", 1},
        // The engine's own objects, temporary tables and other databases are no error.
        {"SELECT name FROM sqlite_master WHERE type = 'table'", 0},
        {"SELECT name FROM pragma_table_info('V')", 0},
        {"SELECT * FROM #T", 0},
        {"SELECT V.ID, V.CURRENT_TIMESTAMP FROM V", 207},
        {"SELECT CURRENT_TIMESTAMP", 0},
        {"SELECT A.rowid FROM V A ORDER BY rowid", 0},
        {"SELECT rowid FROM V, C", 209},
    };
    for (const auto &[sql, number] : cases)
        EXPECT_EQ(refusal(QString::fromUtf8(sql)), number) << sql;
}

// A grouped query reads of its own rows only what it groups by or
// aggregates; the server names the column by its table or alias.
TEST(SqlBinder, AGroupedQueryRefusesAColumnNeitherGroupedNorAggregated)
{
    const QString tail = QStringLiteral(" because it is not contained in either an aggregate function or the GROUP BY "
                                        "clause.");
    const std::pair<const char *, const char *> cases[] = {
        {"SELECT ID, OBS FROM V GROUP BY ID", "Column 'V.OBS' is invalid in the select list"},
        {"SELECT a.ID, a.OBS FROM V a GROUP BY a.ID", "Column 'a.OBS' is invalid in the select list"},
        {"SELECT OBS FROM dbo.V GROUP BY ID", "Column 'dbo.V.OBS' is invalid in the select list"},
        {"SELECT ID + N FROM V GROUP BY ID", "Column 'V.N' is invalid in the select list"},
        {"SELECT * FROM C GROUP BY ID", "Column 'C.NOMBRE' is invalid in the select list"},
        {"SELECT X.D FROM (SELECT ID AS D, N FROM V) X GROUP BY X.N", "Column 'X.D' is invalid in the select list"},
        {"SELECT ID FROM V GROUP BY ID HAVING OBS = 'x'", "Column 'V.OBS' is invalid in the HAVING clause"},
        {"SELECT ID FROM V GROUP BY ID ORDER BY N", "Column \"V.N\" is invalid in the ORDER BY clause"},
        // An aggregate, or HAVING, groups a query without GROUP BY into one group.
        {"SELECT ID, COUNT(*) FROM V", "Column 'V.ID' is invalid in the select list"},
        {"SELECT ID FROM V HAVING COUNT(*) > 1", "Column 'V.ID' is invalid in the select list"},
        {"SELECT ID FROM V ORDER BY COUNT(*)", "Column 'V.ID' is invalid in the select list"},
        // A subquery reads the grouped query's columns as that query does.
        {"SELECT ID, (SELECT MAX(ALTA) FROM C WHERE C.ID = V.N) FROM V GROUP BY ID",
         "Column 'V.N' is invalid in the select list"},
        {"SELECT ID FROM V GROUP BY ID HAVING EXISTS (SELECT 1 FROM C WHERE C.ID = V.N)",
         "Column 'V.N' is invalid in the HAVING clause"},
        {"SELECT ID FROM C WHERE ID IN (SELECT N FROM V GROUP BY ID)", "Column 'V.N' is invalid in the select list"},
        // What is grouped, aggregated or constant, and a column of an outer query.
        {"SELECT ID, COUNT(*), SUM(COSTO) FROM V GROUP BY ID", nullptr},
        {"SELECT V.ID, MAX(N) FROM V GROUP BY ID ORDER BY id", nullptr},
        {"SELECT LEFT(OBS, 1), COUNT(*) FROM V GROUP BY left( obs,1 ) ORDER BY LEFT(OBS, 1)", nullptr},
        {"SELECT ID + 1, 2, 'x', @P, NULL FROM V GROUP BY ID", nullptr},
        {"SELECT ID AS K, MAX(N) AS M FROM V GROUP BY ID ORDER BY M DESC, K", nullptr},
        {"SELECT ID FROM V GROUP BY ID HAVING MAX(FECHA) < '01/03/2024' AND ID > 0", nullptr},
        {"SELECT * FROM C GROUP BY ID, NOMBRE, ALTA", nullptr},
        {"SELECT N, (SELECT MAX(ALTA) FROM C WHERE C.ID = V.N) FROM V GROUP BY N", nullptr},
        {"SELECT NOMBRE, (SELECT COUNT(*) FROM V WHERE V.N = C.ID) FROM C", nullptr},
        {"SELECT NOMBRE FROM C WHERE EXISTS (SELECT N FROM V WHERE V.ID = C.ID GROUP BY N HAVING COUNT(*) > C.ID)",
         nullptr},
        {"SELECT COUNT(*) FROM V WHERE OBS = 'x' UNION SELECT ID FROM C", nullptr},
        {"SELECT 'a' + OBS FROM V GROUP BY 'a' + OBS", nullptr},
    };
    for (const auto &[sql, message] : cases) {
        SCOPED_TRACE(sql);
        const ado::Error e = refused(QString::fromUtf8(sql));
        EXPECT_EQ(e.NativeError, message ? 8120 : 0);
        EXPECT_EQ(e.Description, message ? QString::fromUtf8(message) + tail : QString());
        if (message) {
            EXPECT_EQ(e.SQLState, "42000");
            EXPECT_EQ(e.Number, ado::DB_E_ERRORSINCOMMAND);
        }
    }
}

// SQLite runs a WITH query that reads itself past the server's 100 levels.
TEST(SqlBinder, RefusesAWithQueryThatReadsItself)
{
    const std::pair<const char *, const char *> cases[] = {
        {"WITH W (D) AS (SELECT 1 UNION ALL SELECT D + 1 FROM W WHERE D < 5) SELECT COUNT(*) FROM W", "W"},
        {"WITH w AS (SELECT ID FROM V WHERE ID IN (SELECT ID FROM W)) SELECT * FROM w", "w"},
        {"WITH A AS (SELECT ID FROM V), B AS (SELECT ID FROM A UNION ALL SELECT ID FROM B) SELECT * FROM B", "B"},
        {"WITH A AS (SELECT ID FROM V), B AS (SELECT ID FROM A) SELECT * FROM A, B", nullptr},
        // A table of the database by the WITH query's own name.
        {"WITH V AS (SELECT ID FROM dbo.V) SELECT * FROM V", nullptr},
    };
    for (const auto &[sql, name] : cases) {
        SCOPED_TRACE(sql);
        const ado::Error e = refused(QString::fromUtf8(sql));
        EXPECT_EQ(e.Description,
                  name ? QStringLiteral("The embedded database does not support a recursive WITH query ('%1').")
                             .arg(QString::fromUtf8(name))
                       : QString());
        EXPECT_EQ(e.SQLState, name ? "42000" : "");
    }
}

TEST(SqlBinder, AnIncompleteSchemaLeavesUnknownNamesUntyped)
{
    ado::DateColumns partial = schema();
    partial.complete = false;
    partial.order.remove("C");
    for (const char *sql : {"SELECT NADA FROM V",
                            "SELECT * FROM NADA",
                            "SELECT X.ID FROM V",
                            "SELECT X.* FROM V GROUP BY ID",
                            "SELECT ID FROM V, NADA",
                            "INSERT INTO C VALUES (1, 'x', '1/1/24')"})
        EXPECT_EQ(refusal(QString::fromUtf8(sql), partial), 0) << sql;
    const Bound b(QStringLiteral("SELECT «N» FROM V, NADA"), partial);
    EXPECT_EQ(b.binding.type(*b.marked()).name(), "smallint") << "the one source that has it";
}

TEST(SqlBinder, LearnsWhatStatementsCreateAlterAndDrop)
{
    ado::DateColumns d = schema();
    for (const char *sql : {"CREATE TABLE dbo.X (K int NOT NULL, D datetime, T varchar(4))",
                            "ALTER TABLE X ADD M money NULL",
                            "ALTER TABLE X DROP COLUMN T",
                            "CREATE VIEW W AS SELECT K, D AS FECHA, K + 1 AS N FROM X",
                            "DROP TABLE C"})
        for (const Node &n : ado::sqlparse::parse(QString::fromUtf8(sql)))
            ado::sqlbind::learn(n, d);
    EXPECT_EQ(d.order["X"], (QStringList{"K", "D", "M"}));
    EXPECT_EQ(d.types["X"]["M"], "MONEY");
    EXPECT_EQ(d.limits["X"]["M"].kind, ado::sqlite_checks::Limit::Kind::Money);
    EXPECT_TRUE(d.byTable["X"].contains("D"));
    // A view's column declared by the column it reads; an expression's by none.
    EXPECT_EQ(d.order["W"], (QStringList{"K", "FECHA", "N"}));
    EXPECT_EQ(d.types["W"]["FECHA"], "DATETIME");
    EXPECT_EQ(d.types["W"]["N"], "");
    EXPECT_TRUE(d.byTable["W"].contains("FECHA"));
    EXPECT_EQ(refusal(QStringLiteral("SELECT FECHA, T FROM W, C"), d), 208);
    EXPECT_EQ(refusal(QStringLiteral("SELECT T FROM X"), d), 207);
    EXPECT_EQ(refusal(QStringLiteral("SELECT FECHA FROM W WHERE M > 0"), d), 207);
}

// Whatever the parser reads binds or is refused, against a schema that
// knows every name or one that does not.
TEST(SqlBinder, EveryReadPrefixBindsOrIsRefused)
{
    const ado::DateColumns complete = schema();
    const ado::DateColumns partial = [] {
        ado::DateColumns d = schema();
        d.complete = false;
        return d;
    }();
    const QString texts[] = {
        "WITH W (K, D) AS (SELECT ID, MAX(FECHA) FROM V GROUP BY ID) UPDATE A SET COSTO = (SELECT SUM(B.COSTO) "
        "FROM V B WHERE B.ID = A.ID) + 1 FROM V A JOIN W ON W.K = A.ID WHERE A.FECHA < ISNULL(W.D, '1/1/24')",
        "INSERT INTO C (ID, ALTA, NOMBRE) SELECT TOP 1 X.*, COALESCE(NULL, 'n') FROM (SELECT ID, FECHA FROM V UNION "
        "ALL "
        "SELECT ID, ALTA FROM C) X WHERE X.ID IN (SELECT ID FROM C WHERE NOMBRE LIKE 'a%') ORDER BY 1",
        "IF EXISTS (SELECT * FROM V WHERE CASE N WHEN 1 THEN OBS END = 'x') DELETE V WHERE ID BETWEEN 1 AND 2 "
        "ELSE SELECT DATEADD(day, -1, GETDATE()), CAST(CANT AS varchar(5)) + OBS FROM V",
    };
    for (const QString &text : texts)
        for (qsizetype n = 0; n <= text.size(); ++n) {
            std::vector<Node> trees;
            try {
                trees = ado::sqlparse::parse(text.left(n));
            } catch (const ado::DialectError &) {
                continue;
            }
            for (const Node &tree : trees)
                for (const ado::DateColumns *d : {&partial, &complete})
                    try {
                        ado::sqlbind::bind(tree, *d, text);
                    } catch (const ado::DialectError &e) {
                        EXPECT_LT(n, text.size()) << e.message().toStdString();
                    }
        }
}

} // namespace

#include "platform/ado/ado.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/runtime/vberror.h"
#include "tests/support/base_prueba.h"
#include "tests/support/error_provocado.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using ado::Connection;
using ado::Recordset;

// A value as the server would show it: an amount with the decimals it has.
QString texto(const Variant &v)
{
    switch (v.type()) {
    case Variant::Type::Null:
        return QStringLiteral("NULL");
    case Variant::Type::Boolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Variant::Type::Currency: {
        const std::int64_t scaled = v.toCurrency().scaled();
        const std::uint64_t magnitude = scaled < 0 ? 0 - std::uint64_t(scaled) : std::uint64_t(scaled);
        QString s = QString::number(magnitude / 10000) + QLatin1Char('.')
                    + QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return (scaled < 0 ? QStringLiteral("-") : QString()) + s;
    }
    case Variant::Type::Double:
        return QString::number(v.rawDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

class Numeros : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = MakeFixtureDb(dir.path(), false, 8);
        cn.setCursorLocation(ado::adUseClient);
        cn.Open(db.connectionString);
        cn.Execute("CREATE TABLE Z (K int NOT NULL PRIMARY KEY, I int NULL, S smallint NULL, B bit NULL, "
                   "D decimal(10,2) NULL, M money NULL, R float NULL, X varchar(10) NULL)\r\n"
                   "CREATE TABLE ZT (K int NULL, V varchar(10) NULL)\r\n"
                   "INSERT INTO ZT VALUES (2, '2.9')");
    }

    void reset() { cn.Execute("DELETE Z\r\nINSERT INTO Z VALUES (1, 10, 1, 0, 10, 10, 10, 'xyz')"); }

    QString leer(const QString &sql)
    {
        Recordset rs;
        rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        QStringList filas;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.FieldCount(); ++i)
                campos << texto(rs.Fields(i).Value());
            filas << campos.join(QLatin1Char('|'));
        }
        return filas.join(QLatin1Char(' '));
    }
    QString estado() { return leer("SELECT K, I, S, B, D, M, R, X FROM Z ORDER BY K"); }

    QTemporaryDir dir;
    FixtureDb db;
    Connection cn;
};

// Whatever road a value takes into a numeric column, it is the server's
// value of the column's type, or refused with the server's error and
// nothing written. Each case runs on the kept road (the statement's values
// bound) and written out (a batch that defines a table is never kept).
TEST_F(Numeros, AValueWrittenIntoANumericColumnIsOfItsType)
{
    struct Caso
    {
        const char *nombre;
        const char *sentencia;
        const char *consulta; // what it wrote, when it runs
        const char *valor;
        int nativo; // when it is refused
        const char *estadoSql;
    };
    const Caso casos[] = {
        {"texto en money", "UPDATE Z SET M = 'xyz' WHERE K = 1", "", "", 235, "22018"},
        {"coma decimal en money", "UPDATE Z SET M = '1,5' WHERE K = 1", "", "", 235, "22018"},
        {"texto en decimal", "UPDATE Z SET D = 'xyz'", "", "", 8114, "42000"},
        {"texto en int", "UPDATE Z SET I = 'xyz'", "", "", 245, "22018"},
        {"texto con decimales en int", "UPDATE Z SET I = '2.9'", "", "", 245, "22018"},
        {"texto en smallint", "UPDATE Z SET S = 'a'", "", "", 245, "22018"},
        {"texto en float", "UPDATE Z SET R = 'xyz'", "", "", 8114, "42000"},
        {"texto en bit", "UPDATE Z SET B = 'si'", "", "", 245, "22018"},
        {"columna de texto en money", "UPDATE Z SET M = X", "", "", 235, "22018"},
        {"INSERT de un texto", "INSERT INTO Z (K, M) VALUES (2, 'xyz')", "", "", 235, "22018"},
        {"INSERT ... SELECT de un texto", "INSERT INTO Z (K, M) SELECT 2, X FROM Z", "", "", 235, "22018"},
        {"INSERT ... SELECT * de un texto", "INSERT INTO Z (K, I) SELECT * FROM ZT", "", "", 245, "22018"},
        {"INSERT ... SELECT * que convierte",
         "INSERT INTO Z (K, D) SELECT * FROM ZT",
         "SELECT D FROM Z WHERE K = 2",
         "2.9",
         0,
         ""},
        {"texto de un número en money", "UPDATE Z SET M = ' 1.5 '", "SELECT M FROM Z", "1.5", 0, ""},
        {"texto vacío en int", "UPDATE Z SET I = ''", "SELECT I FROM Z", "0", 0, ""},
        // Division: of amounts as amounts, of whole numbers as whole numbers, never by zero.
        {"money entero entre 4", "UPDATE Z SET R = M / 4", "SELECT R FROM Z", "2.5", 0, ""},
        {"money por 3 entre 4", "UPDATE Z SET M = M * 3 / 4", "SELECT M FROM Z", "7.5", 0, ""},
        {"decimal entre int", "UPDATE Z SET D = D / I", "SELECT D FROM Z", "1", 0, ""},
        {"int entre int", "UPDATE Z SET S = I / 4", "SELECT S FROM Z", "2", 0, ""},
        {"consulta de money entre 4",
         "UPDATE Z SET R = (SELECT M / 4 FROM Z WHERE M = 10)",
         "SELECT R FROM Z",
         "2.5",
         0,
         ""},
        {"entre cero", "UPDATE Z SET I = I / 0", "", "", 8134, "22012"},
        {"módulo de cero", "UPDATE Z SET I = I % 0", "", "", 8134, "22012"},
        {"entre una expresión cero", "UPDATE Z SET D = D / (I - 10)", "", "", 8134, "22012"},
        {"entre cero con decimales", "UPDATE Z SET M = M / 0.0", "", "", 8134, "22012"},
        {"entre un CASE cero", "UPDATE Z SET I = I / CASE WHEN K = 1 THEN 0 ELSE 1 END", "", "", 8134, "22012"},
        // A number cut to an int, rounded to a decimal's places on its digits.
        {"decimales en int", "INSERT INTO Z (K, I) VALUES (2, 2.9)", "SELECT I FROM Z WHERE K = 2", "2", 0, ""},
        {"negativo en int", "UPDATE Z SET I = -2.9", "SELECT I FROM Z", "-2", 0, ""},
        {"cálculo en int", "UPDATE Z SET I = R / 4", "SELECT I FROM Z", "2", 0, ""},
        {"redondeo de decimal", "UPDATE Z SET D = 1.005", "SELECT D FROM Z", "1.01", 0, ""},
        {"redondeo de decimal negativo", "UPDATE Z SET D = -1.005", "SELECT D FROM Z", "-1.01", 0, ""},
        {"redondeo de un texto", "UPDATE Z SET D = '2.675'", "SELECT D FROM Z", "2.68", 0, ""},
        {"redondeo de money", "UPDATE Z SET M = 0.00005", "SELECT M FROM Z", "0.0001", 0, ""},
        // A bit holds 0 or 1.
        {"bit -1", "UPDATE Z SET B = -1", "SELECT COUNT(*) FROM Z WHERE B = 1", "1", 0, ""},
        {"bit 2.5", "UPDATE Z SET B = 2.5", "SELECT B FROM Z", "1", 0, ""},
        {"bit 'TRUE'", "UPDATE Z SET B = 'true'", "SELECT COUNT(*) FROM Z WHERE B = 1", "1", 0, ""},
        {"bit 'FALSE'", "UPDATE Z SET B = 'TRUE'\r\nUPDATE Z SET B = ' false '", "SELECT B FROM Z", "0", 0, ""},
        // Amounts with decimals exact while a double gives them back, whole ones across the range;
        // never one that reads back as another.
        {"money con decimales al borde",
         "UPDATE Z SET M = -99999999999.9999",
         "SELECT M FROM Z",
         "-99999999999.9999",
         0,
         ""},
        {"money entero al máximo", "UPDATE Z SET M = 922337203685477", "SELECT M FROM Z", "922337203685477", 0, ""},
        {"money máximo con decimales", "UPDATE Z SET M = 922337203685477.5807", "", "", 1, "42000"},
        {"money con decimales que un double guarda",
         "UPDATE Z SET M = 549755813887.9999",
         "SELECT M FROM Z",
         "549755813887.9999",
         0,
         ""},
        {"money con decimales que un double no guarda", "UPDATE Z SET M = 549755813888.0003", "", "", 1, "42000"},
        {"money fuera de rango", "UPDATE Z SET M = 922337203685478", "", "", 8115, "22003"},
        {"cálculo de money con decimales grande",
         "UPDATE Z SET M = M * 10000000000.05",
         "SELECT M FROM Z",
         "100000000000.5",
         0,
         ""},
        {"decimal con decimales al borde", "UPDATE Z SET D = 99999999.99", "SELECT D FROM Z", "99999999.99", 0, ""},
    };
    int escritos = 0;
    for (const Caso &c : casos) {
        for (const bool escrito : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (escrito ? " (escrita)" : " (guardada)"));
            [&] {
                reset();
                const QString antes = estado();
                QString lote = QString::fromUtf8(c.sentencia);
                if (escrito)
                    lote.prepend(QStringLiteral("CREATE TABLE ESCRITA%1 (A int)\r\n").arg(++escritos));
                const ErrObject e = RaisedError([&] { cn.Execute(lote); });
                if (c.nativo != 0) {
                    EXPECT_EQ(e.NativeError, c.nativo);
                    ASSERT_EQ(cn.errors().Count(), 1);
                    EXPECT_EQ(cn.errors().Item(0).SQLState, QString::fromUtf8(c.estadoSql));
                    EXPECT_EQ(estado(), antes);
                    return;
                }
                ASSERT_EQ(e.Number, 0) << e.Description.toStdString();
                EXPECT_EQ(leer(QString::fromUtf8(c.consulta)), QString::fromUtf8(c.valor));
            }();
        }
    }
}

// A field set through a recordset is written as a statement writes it.
TEST_F(Numeros, ARecordsetWritesAsAStatementDoes)
{
    struct Caso
    {
        const char *nombre;
        const char *campo;
        Variant valor;
        const char *consulta; // what it wrote, when it is written
        const char *escrito;
        int nativo; // when it is refused
    };
    const Caso casos[] = {
        {"coma decimal en money", "M", Variant("1,5"), "", "", 235},
        {"texto en int", "I", Variant("xyz"), "", "", 245},
        {"texto de un número en decimal", "D", Variant("1.005"), "SELECT D FROM Z", "1.01", 0},
        {"-1 en bit", "B", Variant(-1), "SELECT COUNT(*) FROM Z WHERE B = 1", "1", 0},
        {"decimales en int", "I", Variant(2.9), "SELECT I FROM Z", "2", 0},
        {"money exacto", "M", Variant(Currency::fromScaled(999999999999999)), "SELECT M FROM Z", "99999999999.9999", 0},
        {"money máximo", "M", Variant(Currency::fromScaled(9223372036854775807)), "", "", 1},
        {"money entero grande",
         "M",
         Variant(Currency::fromScaled(9223372036854770000)),
         "SELECT M FROM Z",
         "922337203685477",
         0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        [&] {
            reset();
            const QString antes = estado();
            Recordset rs;
            rs.Open("SELECT K, I, B, D, M FROM Z", cn, ado::adOpenDynamic, ado::adLockOptimistic);
            const ErrObject e = RaisedError([&] {
                rs.Fields(c.campo).setValue(c.valor);
                rs.Update();
            });
            rs.Close();
            if (c.nativo != 0) {
                EXPECT_EQ(e.NativeError, c.nativo);
                EXPECT_EQ(estado(), antes);
                return;
            }
            ASSERT_EQ(e.Number, 0) << e.Description.toStdString();
            EXPECT_EQ(leer(QString::fromUtf8(c.consulta)), QString::fromUtf8(c.escrito));
        }();
    }
}

// An expression reads as the server describes it: an amount as money, and
// without a name unless it is given one.
TEST_F(Numeros, AnExpressionReadsAsTheServerDescribesIt)
{
    cn.Execute("INSERT INTO Z (K, I, M, D) VALUES (1, 7, 99999999999.9999, 1.5)\r\n"
               "INSERT INTO Z (K, I, M, D) VALUES (2, 8, 0.0002, 2.25)");
    Recordset rs;
    rs.Open("SELECT SUM(M), SUM(M) AS TOTAL, MAX(M) / 3, SUM(D), COUNT(*), MAX(I), MAX(K) AS K FROM Z",
            cn,
            ado::adOpenStatic,
            ado::adLockReadOnly);
    QStringList seen;
    for (int i = 0; i < rs.FieldCount(); ++i)
        seen << QStringLiteral("%1:%2:%3")
                    .arg(rs.Fields(i).Name())
                    .arg(int(rs.Fields(i).Value().type()))
                    .arg(texto(rs.Fields(i).Value()));
    const int currency = int(Variant::Type::Currency), whole = int(Variant::Type::Long);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral(":%1:100000000000.0001").arg(currency),
                           QStringLiteral("TOTAL:%1:100000000000.0001").arg(currency),
                           QStringLiteral(":%1:33333333333.3333").arg(currency),
                           QStringLiteral(":%1:3.75").arg(currency),
                           QStringLiteral(":%1:2").arg(whole),
                           QStringLiteral(":%1:8").arg(whole),
                           QStringLiteral("K:%1:2").arg(whole)}));
}

// SUM of money is exact, beyond what a double adds exactly, or refused.
TEST_F(Numeros, ASumOfMoneyIsExactOrRefused)
{
    struct Caso
    {
        const char *nombre;
        const char *importes;
        const char *suma; // when it sums
        int nativo;       // when it is refused
    };
    const Caso casos[] = {
        {"décimos", "0.1, 0.2", "0.3", 0},
        {"centésimos de mil millones", "99999999999.99, 0.01, -0.01", "99999999999.99", 0},
        {"grandes que se anulan", "922337203685477, -922337203685477, 0.0001", "0.0001", 0},
        {"enteros al máximo", "922337203685477, 0", "922337203685477", 0},
        {"con decimales que un double guarda", "99999999999.9999, 0.0002", "100000000000.0001", 0},
        {"con decimales más allá de lo exacto", "549755813887.9999, 0.0004", "", 1},
        {"fuera de rango", "922337203685477, 922337203685477", "", 8115},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        [&] {
            cn.Execute("DELETE Z");
            int k = 0;
            for (const QString &importe : QString::fromUtf8(c.importes).split(QStringLiteral(", ")))
                cn.Execute(QStringLiteral("INSERT INTO Z (K, M) VALUES (%1, %2)").arg(++k).arg(importe));
            QString suma;
            const ErrObject e = RaisedError([&] { suma = leer("SELECT SUM(M) FROM Z"); });
            if (c.nativo != 0) {
                EXPECT_EQ(e.NativeError, c.nativo);
                return;
            }
            ASSERT_EQ(e.Number, 0) << e.Description.toStdString();
            EXPECT_EQ(suma, QString::fromUtf8(c.suma));
        }();
    }
}

// A file written before may hold a bit of -1 (the system writes True so):
// opened, it holds 1, and the lookups that ask for 1 find it.
TEST_F(Numeros, ABitOfAFileWrittenBeforeHoldsOne)
{
    reset();
    cn.Close();
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(db.path.toUtf8().constData(), &h), SQLITE_OK);
    ado::registerSqlServerFunctions(h);
    EXPECT_EQ(sqlite3_exec(h, "UPDATE Z SET B = -1, I = -1; PRAGMA user_version = 0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    cn.Open(db.connectionString);
    EXPECT_EQ(leer("SELECT B, I FROM Z"), "1|-1");
    EXPECT_EQ(leer("SELECT COUNT(*) FROM Z WHERE B = 1"), "1");
}

} // namespace

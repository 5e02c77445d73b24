#include "database/db_dll.h"

#include "database/frm_acceso.h"
#include "platform/ado/connection_string.h"
#include "tests/support/empresa.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class OpenServerTest : public Empresa
{
protected:
    OpenServerTest()
        : Empresa({.abierta = false})
    {}
};

struct CadenaCase
{
    const char *nombre;
    const char *servidor;
    const char *base;
    const char *usuario;
    const char *clave;
    const char *extended;
    const char *expected;
};

// The string is built before the open; the open itself fails (no such
// server), and the operator declines the retry.
TEST_F(OpenServerTest, BuildsTheConnectionString)
{
    const CadenaCase cases[] = {
        {"SQL Server", "SRV", "DB", "sa", "pw", "", "PROVIDER=SQLOLEDB;Server=SRV;Database =DB;UId=sa;Pwd=pw;"},
        {"extended appended as it is",
         "SRV",
         "DB",
         "sa",
         "",
         "App=X",
         "PROVIDER=SQLOLEDB;Server=SRV;Database =DB;UId=sa;Pwd=;App=X"},
        {"Oracle: a # anywhere",
         "OR#CL",
         "ORADB",
         "u",
         "p",
         "",
         "Provider=OraOLEDB.Oracle.1;Data Source=ORADB;User Id=u;Password=p;"},
    };
    for (const CadenaCase &c : cases) {
        SCOPED_TRACE(c.nombre);
        ReiniciaConexion();
        operador.clear();
        operador.answer(ui::vbNo);
        DB_Dll &db = gDB();
        db.gServidor = QString::fromUtf8(c.servidor);
        db.gDBName = QString::fromUtf8(c.base);
        db.gUsuario = QString::fromUtf8(c.usuario);
        db.gUserPassWord = QString::fromUtf8(c.clave);
        db.gExtended = QString::fromUtf8(c.extended);
        db.OpenServerADODB(false, 3, QString(), false);
        EXPECT_EQ(db.gConnString, QString::fromUtf8(c.expected));
        EXPECT_EQ(db.gProveedor, QStringLiteral("SQLOLEDB"));
        EXPECT_FALSE(db.gOpenFlag);
    }
}

// A value typed in the login dialog, as it stands in the connection string
// built from it: as typed when the string's parser reads it back so; else
// quoted as the grammar asks ("..." with "" for ", or '...').
struct CasoValor
{
    const char *nombre;
    const char *valor;
    const char *escrito;
};

const CasoValor kValores[] = {
    {"plain", "pw", "pw"},
    {"empty", "", ""},
    {"a ; inside", "ab;cd", "\"ab;cd\""},
    {"a leading ' and a ;", "'ab;", "\"'ab;\""},
    {"a leading '", "'ab", "\"'ab\""},
    {"a ' inside", "a'b", "a'b"},
    {"a leading {", "{ab}", "\"{ab}\""},
    {"braces inside", "a{b}c", "a{b}c"},
    {"a leading }", "}ab", "}ab"},
    {"a leading \"", "\"ab", "'\"ab'"},
    {"a \" inside", "a\"b", "a\"b"},
    {"two \" alone", "\"\"", "'\"\"'"},
    {"a leading \", a ' and a ;", "\"a'b;", "\"\"\"a'b;\""},
    {"a leading ', a \" and a ;", "'a\"b;", "\"'a\"\"b;\""},
    {"an =", "a=b", "a=b"},
    {"a key of its own after a ;", "x;Server=otro;Database =otra", "\"x;Server=otro;Database =otra\""},
    {"blanks at either end", " ab ", "\" ab \""},
    {"a blank at the end", "ab ", "\"ab \""},
    {"a tab in front", "\tab", "\"\tab\""},
    {"only blanks", "  ", "\"  \""},
    {"a blank in front of a quote", " 'ab", "\" 'ab\""},
    {"blanks inside", "a b  c", "a b  c"},
    {"Latin letters", "contraseña", "contraseña"},
};

// Each value in the user's and in the password's place, on the SQL Server
// and on the Oracle string: the built string reads back, through the
// connection's own parser, as the value typed, and adds no key.
TEST_F(OpenServerTest, ATypedUserOrPasswordReadsBackWhole)
{
    struct Plataforma
    {
        const char *nombre;
        const char *servidor;
        const char *armado; // %1 user, %2 password, as they stand
        const char *usuario;
        const char *clave;
        QStringList claves; // the keys the string holds
    };
    const Plataforma plataformas[] = {
        {"SQL Server",
         "SRV",
         "PROVIDER=SQLOLEDB;Server=SRV;Database =DB;UId=%1;Pwd=%2;",
         "UID",
         "PWD",
         {"DATABASE", "PROVIDER", "PWD", "SERVER", "UID"}},
        {"Oracle",
         "OR#CL",
         "Provider=OraOLEDB.Oracle.1;Data Source=DB;User Id=%1;Password=%2;",
         "USER ID",
         "PASSWORD",
         {"DATA SOURCE", "PASSWORD", "PROVIDER", "USER ID"}},
    };
    for (const Plataforma &p : plataformas) {
        for (const CasoValor &c : kValores) {
            for (const bool enClave : {false, true}) {
                SCOPED_TRACE(std::string(p.nombre) + ", " + c.nombre + (enClave ? ", password" : ", user"));
                ReiniciaConexion();
                operador.clear();
                operador.answer(ui::vbNo);
                DB_Dll &db = gDB();
                const QString valor = QString::fromUtf8(c.valor);
                const QString escrito = QString::fromUtf8(c.escrito);
                db.gServidor = QString::fromUtf8(p.servidor);
                db.gDBName = QStringLiteral("DB");
                db.gUsuario = enClave ? QStringLiteral("sa") : valor;
                db.gUserPassWord = enClave ? valor : QStringLiteral("pw");
                db.OpenServerADODB(false, 3, QString(), false);
                EXPECT_EQ(db.gConnString,
                          QString::fromUtf8(p.armado).arg(enClave ? QStringLiteral("sa") : escrito,
                                                          enClave ? escrito : QStringLiteral("pw")));
                const ado::ConnectionString leida(db.gConnString);
                EXPECT_EQ(leida.value(QString::fromLatin1(p.usuario)), enClave ? QStringLiteral("sa") : valor);
                EXPECT_EQ(leida.value(QString::fromLatin1(p.clave)), enClave ? valor : QStringLiteral("pw"));
                EXPECT_EQ(QStringList(leida.values().keys()), p.claves);
                EXPECT_EQ(leida.value(QStringLiteral("DATABASE")) + leida.value(QStringLiteral("DATA SOURCE")),
                          QStringLiteral("DB"));
                EXPECT_FALSE(db.gOpenFlag);
            }
        }
    }
}

// The boxes of the dialog reach the connection whole: a password that holds
// ";" and opens with a quote leaves the database and the user as they were
// typed, and the connection opens.
TEST_F(OpenServerTest, ThePasswordTypedInTheDialogReachesTheConnectionWhole)
{
    const QString base = empresa.path();
    const QString clave = QStringLiteral("'ab;Database =/otra.db;");
    operador.drive([base, clave](QDialog &d) {
        auto &f = static_cast<frmAcceso &>(d);
        f.TxtServidor->setText(QStringLiteral("sqlite"));
        f.TxtDbName->setText(base);
        f.TxtUserId->setText(QStringLiteral(" ana"));
        f.TxtUserPassword->setText(clave);
        f.bcAceptar_Click();
    });
    DB_Dll &db = gDB();
    db.OpenServerADODB(true, 3, QString(), false);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=\" ana\";Pwd=\"%2\";").arg(base, clave));
    const ado::ConnectionString leida(db.gConnString);
    EXPECT_EQ(leida.value(QStringLiteral("PWD")), clave);
    EXPECT_EQ(leida.value(QStringLiteral("UID")), QStringLiteral(" ana"));
    EXPECT_EQ(leida.value(QStringLiteral("DATABASE")), base);
    EXPECT_EQ(db.gCnn().State(), ado::adStateOpen);
    EXPECT_EQ(operador.unexpected(), 0);
}

TEST_F(OpenServerTest, ReadyStringOpensUnchanged)
{
    DB_Dll &db = gDB();
    db.gServidor = QStringLiteral("ignorado");
    const QString cadena = empresa.connString(QStringLiteral("luis"));
    db.gUsuario = QStringLiteral("luis");
    db.OpenServerADODB(false, 3, cadena, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gConnString, cadena);
    EXPECT_EQ(db.gCnn().State(), ado::adStateOpen);
    EXPECT_FALSE(db.gEsAdmin) << "Administrador 0";
    EXPECT_EQ(operador.requests().size(), 0u);
}

TEST_F(OpenServerTest, AdministratorComesFromTheUsersTable)
{
    const std::pair<const char *, bool> cases[] = {{"ana", true}, {"luis", false}, {"nadie", false}};
    for (const auto &caso : cases) {
        // Not a structured binding: clang 14 cannot capture one in the lambda.
        const char *const usuario = caso.first;
        const bool admin = caso.second;
        SCOPED_TRACE(usuario);
        [&] {
            ReiniciaConexion();
            DB_Dll &db = gDB();
            db.gUsuario = QString::fromUtf8(usuario);
            db.OpenServerADODB(false, 3, empresa.connString(db.gUsuario), true);
            ASSERT_TRUE(db.gOpenFlag);
            EXPECT_EQ(db.gEsAdmin, admin);
        }();
    }
    ReiniciaConexion();
    gDB().gUsuario = QStringLiteral("nadie");
    gDB().OpenServerADODB(false, 3, empresa.connString(), false);
    EXPECT_TRUE(gDB().gEsAdmin) << "without validation every user is an administrator";
}

TEST_F(OpenServerTest, CancelInTheFirstDialogTriesNothing)
{
    DB_Dll &db = gDB();
    db.OpenServerADODB(true, 3, empresa.connString(), true);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_NE(db.gCnn().State(), ado::adStateOpen);
    ASSERT_EQ(operador.requests().size(), 1u);
    EXPECT_EQ(operador.requests()[0].kind, ui::Request::Kind::Modal);
}

TEST_F(OpenServerTest, DialogRebuildsTheStringFromItsBoxes)
{
    const QString base = empresa.path();
    operador.drive([base](QDialog &d) {
        auto &f = static_cast<frmAcceso &>(d);
        f.TxtServidor->setText(QStringLiteral("sqlite"));
        f.TxtDbName->setText(base);
        f.TxtUserId->setText(QStringLiteral("ana"));
        f.bcAceptar_Click();
    });
    DB_Dll &db = gDB();
    db.OpenServerADODB(true, 3, QStringLiteral("Provider=Nada;"), true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gConnString, empresa.connString());
    EXPECT_TRUE(db.gEsAdmin);
}

TEST_F(OpenServerTest, RetryWithOracleChosenTwiceAddsOneHash)
{
    const auto eligeOracle = [](QDialog &d) {
        auto &f = static_cast<frmAcceso &>(d);
        EXPECT_EQ(f.CboPlataformaDB->currentIndex(), 0) << "each dialog starts at SQL Server";
        f.TxtServidor->setText(f.TxtServidor->text().isEmpty() ? QStringLiteral("ORCL") : f.TxtServidor->text());
        f.TxtDbName->setText(QStringLiteral("ORADB"));
        f.CboPlataformaDB->setCurrentIndex(1);
        f.bcAceptar_Click();
    };
    operador.drive(eligeOracle).answer(ui::vbYes).drive(eligeOracle).answer(ui::vbNo);
    DB_Dll &db = gDB();
    db.OpenServerADODB(true, 3, QString(), false);
    EXPECT_EQ(db.gServidor, QStringLiteral("#ORCL"));
    EXPECT_EQ(db.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_TRUE(db.gConnString.startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORADB;")));
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(operador.pending(), 0);
    EXPECT_EQ(operador.unexpected(), 0);
}

TEST_F(OpenServerTest, RetryThenSuccess)
{
    const QString base = empresa.path();
    operador.answer(ui::vbYes).drive([base](QDialog &d) {
        auto &f = static_cast<frmAcceso &>(d);
        EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("malo"));
        f.TxtServidor->setText(QStringLiteral("sqlite"));
        f.TxtDbName->setText(base);
        f.bcAceptar_Click();
    });
    DB_Dll &db = gDB();
    db.gServidor = QStringLiteral("malo");
    db.gDBName = QStringLiteral("/no/existe/base.db");
    db.gUsuario = QStringLiteral("ana");
    db.OpenServerADODB(false, 3, QString(), true);
    ASSERT_GE(operador.requests().size(), 1u);
    const ui::Request &pregunta = operador.requests()[0];
    EXPECT_EQ(pregunta.style, 20);
    EXPECT_EQ(pregunta.title, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_TRUE(pregunta.prompt.startsWith(QStringLiteral(" Estado de Sql: ")));
    EXPECT_TRUE(pregunta.prompt.contains(QStringLiteral("\rNumero de Error: ")));
    EXPECT_TRUE(pregunta.prompt.contains(QStringLiteral("\rDescripcion: ")));
    EXPECT_TRUE(pregunta.prompt.contains(QStringLiteral("\rCodigo Nativo: ")));
    EXPECT_TRUE(pregunta.prompt.endsWith(QStringLiteral("\r - Desea Intentarlo Nuevamente??? ")));
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn().State(), ado::adStateOpen);
    EXPECT_EQ(db.gCnn().errors().Count(), 0);
    EXPECT_TRUE(db.gEsAdmin);
}

TEST_F(OpenServerTest, RetryQuestionQuotesTheFirstProviderError)
{
    operador.answer(ui::vbNo);
    DB_Dll &db = gDB();
    db.gServidor = QStringLiteral("malo");
    db.gDBName = QStringLiteral("/no/existe/base.db");
    db.OpenServerADODB(false, 3, QString(), false);
    ASSERT_EQ(operador.requests().size(), 1u);
    ASSERT_GE(db.gCnn().errors().Count(), 1) << "No leaves the collection as it was";
    const ado::Error &e = db.gCnn().errors().Item(0);
    const QString esperado
        = QStringLiteral(" Estado de Sql: %1\rNumero de Error: %2\rDescripcion: %3\rCodigo Nativo: %4\r"
                         " - Desea Intentarlo Nuevamente??? ")
              .arg(e.SQLState, QString::number(e.Number), e.Description, QString::number(e.NativeError));
    EXPECT_EQ(operador.requests()[0].prompt, esperado);
    EXPECT_EQ(operador.requests()[0].style, ui::vbYesNo + ui::vbCritical);
    EXPECT_FALSE(db.gOpenFlag);
}

TEST_F(OpenServerTest, RetryCancelledInTheDialogGivesUp)
{
    operador.answer(ui::vbYes); // then the dialog is left untouched: Cancel
    DB_Dll &db = gDB();
    db.gServidor = QStringLiteral("malo");
    db.OpenServerADODB(false, 3, QString(), false);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(operador.requests().size(), 2u);
    EXPECT_EQ(operador.requests()[1].kind, ui::Request::Kind::Modal);
}

// A failure that leaves the error collection empty (here the dialog's own
// failing call): reported with OK, and no connection means the flag is False.
TEST_F(OpenServerTest, FailureWithoutProviderErrorsLeavesTheFlagFalse)
{
    operador.drive([](QDialog &) { Raise(vberr::InternalError, QStringLiteral("Falta el controlador")); });
    DB_Dll &db = gDB();
    db.OpenServerADODB(true, 3, QString(), true);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(operador.requests().size(), 2u);
    const ui::Request &aviso = operador.requests()[1];
    EXPECT_EQ(aviso.prompt, QStringLiteral("Falta el controlador"));
    EXPECT_EQ(aviso.style, ui::vbOKOnly);
    EXPECT_TRUE(aviso.title.isNull()) << "the program's own title";
}

TEST_F(OpenServerTest, OpenLocalDoesNothing)
{
    const QString cadena = empresa.connString();
    gDB().OpenLocalADODB(cadena, QStringLiteral("ana"), QStringLiteral("clave"));
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_NE(gDB().gCnn().State(), ado::adStateOpen);
    EXPECT_TRUE(gDB().gConnString.isEmpty());
    EXPECT_EQ(operador.requests().size(), 0u);
}

} // namespace

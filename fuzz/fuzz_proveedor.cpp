// The embedded engine whole: one text run through a connection, executed and
// opened as a recordset, twice, the second time through the kept translations.
// Each text gets a fresh copy of a small database made once per process in a
// temporary folder, so a run does not depend on the texts before it.
// Errors the connection raises are answers; a crash, a leak or undefined
// behaviour is a fault.
#include "platform/ado/ado.h"
#include "platform/ado/sqlite_provider.h"
#include "platform/runtime/vberror.h"

#include <sqlite3.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path folder;
fs::path model; // the database every text starts from
fs::path work;  // its copy for the text

void fail(const std::string &why)
{
    std::fprintf(stderr, "fuzz_proveedor: %s\n", why.c_str());
    std::exit(1);
}

void execute(ado::Connection &cn, const char *sql)
{
    try {
        cn.Execute(QString::fromUtf8(sql));
    } catch (const VbException &e) {
        fail(std::string(sql) + ": " + e.err().Description.toStdString());
    }
}

// Tables with the column types the system uses, a view and some rows.
void makeModel()
{
    sqlite3 *db = nullptr;
    // The engine refuses an empty file: the model starts as a database.
    if (sqlite3_open(model.c_str(), &db) != SQLITE_OK
        || sqlite3_exec(db, "CREATE TABLE VACIA (X INTEGER)", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("cannot create " + model.string());
    sqlite3_close(db);
    ado::Connection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=ADMIN;Pwd=;")
                .arg(QString::fromStdString(model.string())));
    execute(cn,
            "CREATE TABLE T (C varchar(10) NOT NULL PRIMARY KEY, N int NULL, M money NULL, D decimal(18, 4) NULL, "
            "R float NULL, B bit NULL, F datetime NULL)");
    execute(cn,
            "CREATE TABLE U (TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(8) NOT NULL, FECHA datetime NULL, "
            "IMPORTE money NULL, CANTIDAD decimal(18, 4) NULL, ANULADO bit NULL, PRIMARY KEY (TC, IDCOMPROBANTE))");
    execute(cn, "CREATE VIEW V AS SELECT TC, IDCOMPROBANTE, IMPORTE FROM U");
    execute(cn,
            "INSERT INTO T (C, N, M, D, R, B, F) VALUES ('a', 1, 0.1, 1.5, 0.25, 1, '01/02/2024')\n"
            "INSERT INTO T (C, N, M, D, R, B, F) VALUES ('B ', -2, 10, 0, 1e3, 0, '20240301 10:20:30.123')\n"
            "INSERT INTO T (C) VALUES ('ñandú')\n"
            "INSERT INTO U VALUES ('RM', '00000001', '31/12/2025', 12.34, 2, 0)\n"
            "INSERT INTO U VALUES ('FC', '00000002', GETDATE(), -1, 0.5, NULL)");
    cn.Close();
}

// The engine refuses the statements that write other files (ATTACH, VACUUM
// INTO); the database's own files grow no larger than a few megabytes, and a
// statement that runs long is stopped by the connection's time-out.
void confine()
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit size{64 << 20, 64 << 20};
    setrlimit(RLIMIT_FSIZE, &size);
}

void runTwice(ado::Connection &cn, const QString &sql)
{
    for (int vez = 0; vez < 2; ++vez) {
        try {
            cn.Execute(sql);
        } catch (const VbException &) {
        }
        try {
            ado::Recordset rs;
            rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
            for (int row = 0; row < 100 && rs.State() != ado::adStateClosed && !rs.Eof(); ++row, rs.MoveNext())
                for (int f = 0; f < rs.FieldCount(); ++f)
                    rs.Fields(f).Value();
        } catch (const VbException &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    char name[] = "/tmp/fuzz_proveedor.XXXXXX";
    if (!mkdtemp(name))
        fail("cannot make a temporary folder");
    folder = name;
    model = folder / "modelo.db";
    work = folder / "prueba.db";
    makeModel();
    confine();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A fresh copy: what the last text wrote or dropped is gone.
    for (const fs::directory_entry &e : fs::directory_iterator(folder))
        if (e.path() != model) {
            std::error_code ec;
            fs::remove_all(e.path(), ec);
        }
    fs::copy_file(model, work, fs::copy_options::overwrite_existing);
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ado::Connection cn;
    cn.setCursorLocation(ado::adUseClient);
    try {
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=ADMIN;Pwd=;")
                    .arg(QString::fromStdString(work.string())));
        cn.setCommandTimeout(2);
    } catch (const VbException &e) {
        fail("cannot open the copy: " + e.err().Description.toStdString());
    }
    // Values no longer than a megabyte: a text asking for a gigabyte is refused, not made.
    if (auto *p = dynamic_cast<ado::SqliteProvider *>(cn.provider()))
        sqlite3_limit(p->handle(), SQLITE_LIMIT_LENGTH, 1 << 20);
    runTwice(cn, sql);
    return 0;
}

// The purge run's selection of vouchers (`SentenciaSeleccion`: one type, a
// cut-off date) through the data layer, on a file of many vouchers of which
// a tenth are of the type, with the plan the engine makes of it.
//
//     bench_seleccion [--runs K] [--vouchers N] [--days D] [--base FILE]
//
// N defaults to 3,000,000 (300,000 of the type RM), their dates spread
// evenly over D days (3,000); the cut-off is the first day, so the
// selection finds a hundredth of the type's vouchers at the defaults. The
// database is FILE when given (made when missing, reused as it is when
// there: two builds can take turns on one file), else a file in /dev/shm.
// It prints the time of the first open (a file of an earlier form is
// brought to the current one then), the plan, and the median, extremes and
// spread of K (7) selections read to their end on one connection.
#include "purge/corrida_borrado.h"

#include "bench/medicion.h"
#include "platform/ado/ado.h"
#include "platform/ado/sqlite_functions.h"
#include "platform/runtime/vberror.h"
#include "tests/support/plan_sqlite.h"
#include "tools/datos_demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr const char *kTipos[] = {"  RM", "  FC", "  NC", "  OC", "  PE", "  RC", "  ND", "  OP", "  PR", "  OT"};

// Straight through sqlite3, each value in the stored form.
bool Llena(const QString &ruta, int comprobantes, int dias)
{
    demodata::CreateSchema(ruta, true);
    sqlite3 *db = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &db);
    ado::registerSqlServerFunctions(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento, FECHA) VALUES (?, ?, 0, ?)",
                       -1,
                       &st,
                       nullptr);
    const QDate primero(2015, 1, 1);
    const int tipos = int(std::size(kTipos));
    bool bien = true;
    for (int i = 0; i < comprobantes && bien; ++i) {
        const int k = i / tipos; // the k-th voucher of its type
        const QByteArray id = QStringLiteral("0001%1A").arg(k, 8, 10, QLatin1Char('0')).toLatin1();
        const QByteArray fecha = (primero.addDays(k % dias).toString(Qt::ISODate)
                                  + QStringLiteral(" %1:00:00").arg(k % 24, 2, 10, QLatin1Char('0')))
                                     .toLatin1();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, kTipos[i % tipos], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, fecha.constData(), -1, SQLITE_TRANSIENT);
        bien = sqlite3_step(st) == SQLITE_DONE;
    }
    if (!bien)
        std::fprintf(stderr, "bench_seleccion: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_exec(db, bien ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return bien;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int corridas = 7, comprobantes = 3000000, dias = 3000;
    QString ruta;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool valor = i + 1 < args.size();
        if (args[i] == QLatin1String("--runs") && valor)
            corridas = args[++i].toInt();
        else if (args[i] == QLatin1String("--vouchers") && valor)
            comprobantes = args[++i].toInt();
        else if (args[i] == QLatin1String("--days") && valor)
            dias = args[++i].toInt();
        else if (args[i] == QLatin1String("--base") && valor)
            ruta = args[++i];
        else
            corridas = 0;
    }
    if (corridas < 1 || comprobantes < 1 || dias < 1) {
        std::fprintf(stderr, "usage: bench_seleccion [--runs K] [--vouchers N] [--days D] [--base FILE]\n");
        return 2;
    }
    const bool propia = ruta.isEmpty();
    if (propia)
        ruta = QDir(QStringLiteral("/dev/shm"))
                   .filePath(QStringLiteral("bench_seleccion-%1.db").arg(app.applicationPid()));
    std::printf("bench_seleccion: load average before: %s\n", qPrintable(bench::loadAverage()));
    if (!QFile::exists(ruta)) {
        QElapsedTimer reloj;
        reloj.start();
        try {
            if (!Llena(ruta, comprobantes, dias))
                return 1;
        } catch (const demodata::DemoError &e) {
            std::fprintf(stderr, "bench_seleccion: %s\n", e.what());
            return 1;
        }
        std::printf("made %s: %d vouchers in %.1f s\n", qPrintable(ruta), comprobantes, bench::seconds(reloj));
    }

    const QString seleccion = SentenciaSeleccion(QStringLiteral("  RM"), QDate(2015, 1, 1));
    ado::Connection cn;
    QElapsedTimer reloj;
    reloj.start();
    try {
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=ADMIN;Pwd=;").arg(ruta));
    } catch (const VbException &e) {
        std::fprintf(stderr, "bench_seleccion: %s\n", qPrintable(e.err().Description));
        return 1;
    }
    std::printf("open: %.1f ms\n", bench::milliseconds(reloj));

    {
        sqlite3 *db = nullptr;
        sqlite3_open(ruta.toUtf8().constData(), &db);
        ado::registerSqlServerFunctions(db);
        const auto enSqlite
            = ado::SqliteDialect::translateReusableStatement(seleccion,
                                                             ColumnasDeFecha(db, QStringLiteral("V_MV_CPTE")));
        if (!enSqlite.statements.empty()) {
            std::printf("%s\n  as %s\n", qPrintable(seleccion), qPrintable(enSqlite.statements.front().sql));
            std::printf("plan: %s", qPrintable(PlanDe(db, enSqlite.statements.front().sql)));
        }
        sqlite3_close(db);
    }

    std::vector<double> tiempos;
    qsizetype filas = 0;
    for (int r = 0; r < corridas; ++r) {
        reloj.start();
        ado::Recordset rs;
        rs.Open(seleccion, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        filas = 0;
        QString clave;
        for (; !rs.Eof(); rs.MoveNext(), ++filas)
            clave = rs.Fields(0).Value().toString() + rs.Fields(1).Value().toString() + rs.Fields(2).Value().toString();
        rs.Close();
        tiempos.push_back(bench::milliseconds(reloj));
    }
    cn.Close();
    const bench::Summary s = bench::summarize(tiempos);
    std::printf("selection: %lld rows; median %.2f ms (min %.2f, max %.2f, spread %.1f%%) over %d runs\n",
                static_cast<long long>(filas),
                s.median,
                s.min,
                s.max,
                100 * s.spread(),
                corridas);
    std::printf("load average after: %s\n", qPrintable(bench::loadAverage()));
    if (propia)
        bench::removeDatabase(ruta);
    return 0;
}

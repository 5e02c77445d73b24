#pragma once

// What the engine makes of a statement on a file, read past the layer: the
// date columns of a table as the provider learns them, and the plan of a
// statement in the engine's SQL. Header only: the benchmarks include it too.

#include "platform/ado/sqlite_dialect.h"
#include "platform/ado/sqlite_values.h"

#include <QString>

#include <sqlite3.h>

inline ado::DateColumns ColumnasDeFecha(sqlite3 *db, const QString &tabla)
{
    ado::DateColumns d;
    const QString t = tabla.toUpper();
    QSet<QString> &fechas = d.byTable[t];
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA table_info(\"" + tabla + "\")").toUtf8().constData(), -1, &st, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString columna
                = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).toUpper();
            const QString tipo = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
            d.order[t] << columna;
            d.types[t].insert(columna, tipo.toUpper());
            if (ado::sqlite_values::describeType(tipo) == ado::ColumnKind::Date)
                fechas.insert(columna);
        }
    }
    sqlite3_finalize(st);
    return d;
}

// The details of EXPLAIN QUERY PLAN, a line each; the engine's message when it cannot prepare it.
inline QString PlanDe(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QString plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))) + '\n';
    sqlite3_finalize(st);
    return plan;
}

#pragma once

// The text order of files written by earlier versions: case-blind as Qt
// compares, blind to trailing blanks, letters beyond ASCII after every ASCII
// one. Tests register it on a raw handle to build such a file. Header only.

#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

inline void RegistraOrdenDeTextoAnterior(sqlite3 *h)
{
    sqlite3_create_collation(h, "SQLTEXT", SQLITE_UTF8, nullptr, [](void *, int na, const void *a, int nb, const void *b) {
        const auto recortado = [](const void *p, int n) {
            return QString::fromUtf8(static_cast<const char *>(p), n).remove(QRegularExpression(" +$"));
        };
        return QString::compare(recortado(a, na), recortado(b, nb), Qt::CaseInsensitive);
    });
}

#pragma once

#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

// Every row of every table of a database file as text, to compare a file before and after a
// change that must not happen; what the engine's integrity check says of it.
inline QString DatabaseContent(const QString &path) {
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly);
    if (!db) return QStringLiteral("cannot be read");
    QString content;
    for (const QString &table : db->tableNames()) {
        SqliteStatement rows = db->prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.step()) {
            content += table;
            for (int i = 0; i < rows.columnCount(); ++i) content += u'|' + rows.text(i);
            content += u'\n';
        }
    }
    return content;
}

inline QString DatabaseIntegrity(const QString &path) {
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly);
    if (!db) return QStringLiteral("cannot be opened");
    SqliteStatement check = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    QString result;
    while (check.step()) result += check.text(0);
    return result;
}

// The rows of a query on a data folder's case database, opened as the screens open it (none when
// it cannot be opened, which the caller's comparison then shows).
inline QList<QStringList> CaseDatabaseRows(const QString &dataFolder, const QString &sql) {
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, dataFolder, DatabaseKind::kCase, false)) return {};
    QList<QStringList> result;
    {
        SqliteStatement query = db->prepare(sql);
        while (query.step()) {
            QStringList row;
            for (int i = 0; i < query.columnCount(); ++i) row.append(query.text(i));
            result.append(row);
        }
    }
    CloseDatabase(db, false);
    return result;
}

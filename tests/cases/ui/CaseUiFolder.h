#pragma once

#include "app/ui/MessageBoxes.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "maintenance/DataFolders.h"
#include "masters/MstDatabase.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QVariantList>

#include <memory>

// A message a screen showed, and how the test answers the next ones.
struct ShownMessage {
    QMessageBox::Icon icon;
    QString text;
};

// An application folder with its master database and data folders; its databases are read and
// seeded on short-lived connections of the test's own, so that the screens find them free.
class CaseUiFolder {
public:
    CaseUiFolder() {
        Folders() = FolderSettings();
        Folders().appFolder = app.path();
        Folders().rootFolder = app.file(QStringLiteral("Dat/"));
        Folders().mstFolder = app.file(QStringLiteral("Mst/"));
        QDir().mkpath(Folders().mstFolder);
        ok = WriteDefaultMstIni(app.path()) && makeMasterDatabase() && DataFolders::Create(1);
        folder = DataFolders::FolderPath(1);
        Folders().datFolder = folder;
    }

    // Runs SQL on a database file: the case database of data folder 1 unless told otherwise.
    bool exec(const QString &sql, const QVariantList &values = {}, const QString &file = QString()) {
        DatabasePtr db = SqliteDatabase::open(file.isEmpty() ? caseFile() : file, SqliteDatabase::Mode::ReadWrite);
        if (!db) return false;
        SqliteStatement statement = db->prepare(sql);
        for (const QVariant &value : values) statement.bind(value);
        return statement.exec();
    }
    QList<QStringList> rows(const QString &sql, const QVariantList &values = {}, const QString &file = QString()) {
        QList<QStringList> result;
        DatabasePtr db = SqliteDatabase::open(file.isEmpty() ? caseFile() : file, SqliteDatabase::Mode::ReadOnly);
        if (!db) return result;
        SqliteStatement query = db->prepare(sql);
        for (const QVariant &value : values) query.bind(value);
        while (query.step()) {
            QStringList row;
            for (int i = 0; i < query.columnCount(); ++i) row.append(query.text(i));
            result.append(row);
        }
        return result;
    }
    QString caseFile() const { return folder + QStringLiteral("QvHyoka.mdb"); }

    // A case with its valuation date and one row in every table below it.
    bool addCaseWithChildren(qint32 code, const QString &court, const QString &number) {
        bool done = exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, "
                                        "F_JIKEN_KIGO, F_JIKEN_NO, F_JIKEN_YYYY, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, "
                                        "F_HYOKA_HI, F_HYOKA_YYYYMMDD) VALUES (?,?,'本庁','令和',5,'（ケ）',?,2023,'令和',3,"
                                        "4,5,'2021/04/05')"),
                         {code, court, number});
        for (const char *table : {"T_BAIKYAKU", "T_HYOJUN", "T_BUKKEN", "T_KOBETU", "T_KENTIKU", "T_SHUEKI", "T_SIKITI"})
            done = done && exec(QStringLiteral("INSERT INTO %1 (F_CODE, F_LINK_CODE) VALUES (?, ?)").arg(QString::fromLatin1(table)),
                                {code * 10, code});
        return done;
    }

    // The master database is made once per program and copied for every test.
    static bool makeMasterDatabase() {
        static QByteArray made;
        const QString path = Folders().mstFolder + QStringLiteral("QvMST.mdb");
        QFile file(path);
        if (!made.isEmpty()) return file.open(QIODevice::WriteOnly) && file.write(made) == made.size();
        if (!CreateMstDatabase(Folders().mstFolder) || !file.open(QIODevice::ReadOnly)) return false;
        made = file.readAll();
        return !made.isEmpty();
    }

    TestAppFolder app;
    QString folder;
    bool ok = false;
};

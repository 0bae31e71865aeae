/*
 * Gives a test its own application folder by pointing the program-wide Folders() settings at it
 * and putting the old settings back afterwards. SetUp works in a fixed order: settings, folders,
 * ini file, master database, data folder, message sink, then the connection db. TearDown closes db
 * first and restores the settings last. The SQL helpers share db, and those that read go through
 * rows(), which reports a failed query itself.
 */
#pragma once

#include "cases/CaseRoutines.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "foundation/MessageSink.h"
#include "maintenance/DataFolders.h"
#include "masters/MstDatabase.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

// An application folder with its master database and data folder 0001, whose case database
// the test reads and seeds on a connection of its own. Messages are collected, not shown.
class CaseFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first change, because googletest runs TearDown even when an ASSERT
        // below ends SetUp early.
        saved_ = Folders();
        Folders().appFolder = app.path();
        Folders().mstFolder = app.file(QStringLiteral("Mst/"));
        QDir().mkpath(Folders().mstFolder);
        ASSERT_TRUE(WriteDefaultMstIni(app.path()));
        ASSERT_TRUE(makeMasterDatabase());
        ASSERT_TRUE(DataFolders::Create(1));
        folder = DataFolders::FolderPath(1);
        SetMessageSink([this](const UserMessage &m) {
            messages.append(m.kind == MessageKind::Error ? QStringLiteral("error: ") + m.error.description : m.text);
        });
        ASSERT_TRUE(OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false));
    }
    void TearDown() override {
        CloseDatabase(db, false);
        // The sink captures this, so it must be gone before the fixture is destroyed.
        SetMessageSink(nullptr);
        Folders() = saved_;
    }

    // A failing ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test
    // goes on.
    void exec(const QString &sql, const QVariantList &values = {}) {
        SqliteStatement statement = db->prepare(sql);
        for (const QVariant &value : values) statement.bind(value);
        ASSERT_TRUE(statement.exec()) << sql.toStdString() << ": " << db->takeError(statement).description.toStdString();
    }
    QList<QStringList> rows(const QString &sql, const QVariantList &values = {}) {
        QList<QStringList> result;
        SqliteStatement query = db->prepare(sql);
        for (const QVariant &value : values) query.bind(value);
        // The loop can also end on an error, which is why the statement is checked after it.
        while (query.step()) {
            QStringList row;
            for (int i = 0; i < query.columnCount(); ++i) row.append(query.text(i));
            result.append(row);
        }
        EXPECT_TRUE(query.isValid() && !query.failed()) << sql.toStdString();
        return result;
    }
    QString scalar(const QString &sql, const QVariantList &values = {}) { return rows(sql, values).value(0).value(0); }
    // The default condition 1 holds for every row. Table and condition are pasted into the SQL;
    // just the values are bound.
    int count(const QString &table, const QString &where = QStringLiteral("1"), const QVariantList &values = {}) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
    }
    // Every row of every case table, to compare before and after.
    QList<QStringList> everything() {
        QList<QStringList> all;
        // The table name ends each row, so that equal rows of two tables stay distinct. Ordering
        // by F_CODE makes two calls comparable.
        for (const QString &table : QStringList{QStringLiteral("T_JIKEN")} + CaseChildTables())
            for (QStringList row : rows(QStringLiteral("SELECT * FROM %1 ORDER BY F_CODE").arg(table)))
                all.append(row << table);
        return all;
    }

    // A case with its valuation date, and one row in every table below it (codes derived from
    // the case code so that cases never share a code).
    void addCase(qint32 code, const QString &court, const QString &number = QStringLiteral("100")) {
        // Writes the T_JIKEN row alone; addChildren adds the rows below it. The fixed years agree
        // (令和5 is 2023, 令和3 is 2021), so change both forms together.
        exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, "
                            "F_JIKEN_NO, F_JIKEN_YYYY, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, "
                            "F_HYOKA_YYYYMMDD, F_INPUT_CHK) VALUES (?,?,'本庁','令和',5,'（ケ）',?,2023,'令和',3,4,5,"
                            "'2021/04/05',1)"),
             {code, court, number});
    }
    // Case 2 gets the code 20 in each child table, linked by F_LINK_CODE 2.
    void addChildren(qint32 caseCode) {
        for (const QString &table : CaseChildTables())
            exec(QStringLiteral("INSERT INTO %1 (F_CODE, F_LINK_CODE) VALUES (?, ?)").arg(table), {caseCode * 10, caseCode});
    }
    void addSaleGroup(qint32 code, qint32 caseCode, const QString &name) {
        exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (?,?,?)"), {code, caseCode, name});
    }

    // The master database is made once per program and copied for every test.
    static bool makeMasterDatabase() {
        // Stays empty until a read succeeds, so a failed first attempt is repeated by the next
        // test.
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
    DatabasePtr db;
    QStringList messages;

private:
    FolderSettings saved_;
};

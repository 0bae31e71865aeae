/*
 * Gives each test a temporary application folder and a handle to the master database in it, plus
 * helpers that run SQL and return results as text. SetUp points the shared folder settings and the
 * message sink at the fixture but leaves the database closed. A test has to call open() before the
 * query helpers, because they go straight through db. TearDown puts the shared settings back.
 */
#pragma once

#include "data/MduDBCom.h"
#include "data/ProgramVersion.h"
#include "foundation/FolderSettings.h"
#include "foundation/MessageSink.h"
#include "masters/MstDatabase.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

// A temporary application folder with its DefaultMst.ini and a master folder; the master
// database is opened by kind "M" as the screens open it. Any message shown fails the test.
class MasterFolder : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Folders();
        Folders().appFolder = folder.path();
        useMasterFolder(QStringLiteral("Mst/"));
        SetMessageSink([this](const UserMessage &m) {
            messages.append(m.kind == MessageKind::Error ? m.error.description : m.text);
        });
        ASSERT_TRUE(WriteDefaultMstIni(folder.path()));
    }
    void TearDown() override {
        // The database closes while the sink still collects, so a message raised by closing also
        // reaches the final check.
        CloseDatabase(db, false);
        // The sink's lambda holds this and must be gone before the fixture is destroyed.
        SetMessageSink(nullptr);
        Folders() = saved_;
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    }

    // relative has to end in a slash, because masterFile() appends the file name without adding
    // one.
    void useMasterFolder(const QString &relative) {
        Folders().mstFolder = folder.file(relative);
        QDir().mkpath(Folders().mstFolder);
    }
    QString masterFile() const { return Folders().mstFolder + QStringLiteral("QvMST.mdb"); }
    bool open() { return OpenDatabaseByKind(db, folder.path(), DatabaseKind::kMaster, true); }
    void reopen() {
        CloseDatabase(db, false);
        ASSERT_TRUE(open());
    }

    // The rows of a query as texts (Null as "").
    QList<QStringList> rows(const QString &sql, const QVariantList &values = {}) {
        QList<QStringList> result;
        SqliteStatement query = db->prepare(sql);
        for (const QVariant &value : values) query.bind(value);
        while (query.step()) {
            QStringList row;
            for (int i = 0; i < query.columnCount(); ++i) row.append(query.text(i));
            result.append(row);
        }
        // The loop ends on an error as well as after the last row, so failure is asked for here.
        EXPECT_FALSE(query.failed() || !query.isValid()) << sql.toStdString();
        return result;
    }
    QStringList column(const QString &sql, const QVariantList &values = {}) {
        QStringList result;
        for (const QStringList &row : rows(sql, values)) result.append(row.value(0));
        return result;
    }
    QString scalar(const QString &sql, const QVariantList &values = {}) { return column(sql, values).value(0); }
    // A failed ASSERT_TRUE leaves only this helper; the calling test runs on with the failure
    // recorded.
    void exec(const QString &sql, const QVariantList &values = {}) {
        SqliteStatement statement = db->prepare(sql);
        for (const QVariant &value : values) statement.bind(value);
        ASSERT_TRUE(statement.exec()) << sql.toStdString();
    }
    void stamp(int major, int minor, int revision) {
        exec(QStringLiteral("UPDATE T_VER SET F_MAJOR=?, F_MINOR=?, F_REVISION=?"), {major, minor, revision});
    }
    QString versionKey() {
        // With no row in T_VER the three parts become 0, because toInt() of an empty text is 0.
        const QStringList row = rows(QStringLiteral("SELECT F_MAJOR, F_MINOR, F_REVISION FROM T_VER")).value(0);
        return ProgramVersion{row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt()}.key();
    }

    TestAppFolder folder;
    DatabasePtr db;
    QStringList messages;

private:
    FolderSettings saved_;
};

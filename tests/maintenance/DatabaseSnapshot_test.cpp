/*
 * Checks that a database can be copied while another connection is in the middle of a transaction.
 * One connection commits 1000 rows and then leaves a large change open; a plain file copy is shown
 * to be no substitute, and the snapshot made beside that writer must hold just the committed rows.
 * SoundRowCount judges both copies, so damage and a wrong count fail alike.
 */
#include "maintenance/DatabaseSnapshot.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

sqlite3 *Open(const QString &path) {
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    return db;
}

void Exec(sqlite3 *db, const char *sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }

// The row count of a sound database file; -1 when it is damaged or unreadable.
int SoundRowCount(const QString &path) {
    sqlite3 *db = Open(path);
    sqlite3_stmt *statement = nullptr;
    int count = -1;
    // The check gives a single row "ok" for a sound file and rows of problems otherwise, so the
    // first row is enough.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW &&
        QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))) == "ok") {
        sqlite3_finalize(statement);
        statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
    }
    // Statements go before the connection, since sqlite3_close refuses while one is open.
    // Finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

TEST(DatabaseSnapshot, ADatabaseBeingWrittenIsCopiedAsLastCommitted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QvHyoka.mdb"));
    sqlite3 *writer = Open(path);
    Exec(writer, "CREATE TABLE t(id INTEGER PRIMARY KEY, body BLOB)");
    Exec(writer, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) INSERT INTO t(body) SELECT randomblob(300) FROM n");
    // A writer in the middle of a large change, with a small cache: its pages already lie in the
    // file, the old ones only in its journal.
    Exec(writer, "PRAGMA cache_size = 10");
    Exec(writer, "BEGIN");
    Exec(writer, "UPDATE t SET body = randomblob(600)");
    Exec(writer, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO t(body) SELECT randomblob(300) FROM n");

    const QString raw = dir.filePath(QStringLiteral("raw.mdb"));
    ASSERT_TRUE(QFile::copy(path, raw));
    EXPECT_NE(SoundRowCount(raw), 1000) << "the file's bytes alone are not the committed database";

    const QString snapshot = dir.filePath(QStringLiteral("snapshot.mdb"));
    bool copied = false;
    // The copy runs on its own thread because the writer's spilled pages hold an exclusive lock,
    // which ends only with the ROLLBACK on this thread.
    std::thread copier([&] { copied = DatabaseSnapshot::Copy(path, snapshot); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Exec(writer, "ROLLBACK");
    // After the join, copied can be read here without a lock.
    copier.join();
    sqlite3_close(writer);

    ASSERT_TRUE(copied);
    EXPECT_EQ(SoundRowCount(snapshot), 1000);
    EXPECT_TRUE(DatabaseSnapshot::IsSqliteFile(snapshot));
}

}  // namespace

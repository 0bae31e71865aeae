// What the error box says about the engine's errors: the system's numbers with Japanese words.
#include "data/DbError.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

struct EngineErrorCase {
    const char *what;
    int resultCode;
    const char *engineText;  // nullptr: the engine's stock text for the code
    long number;
    const char *description;
};

const EngineErrorCase kEngineErrors[] = {
    {"locked by another program", SQLITE_BUSY, nullptr, DbError::kLocked,
     "データベースは他のプログラムが使用中のため、ロックされています。"},
    {"a table locked within the file", SQLITE_LOCKED, nullptr, DbError::kLocked,
     "データベースは他のプログラムが使用中のため、ロックされています。"},
    {"disk full", SQLITE_FULL, nullptr, DbError::kFull, "ディスクの容量が不足しています。"},
    {"read-only", SQLITE_READONLY, nullptr, 3008, "データベースは読み取り専用のため、書き込めません。"},
    {"damaged", SQLITE_CORRUPT, nullptr, DbError::kDamaged, "データベースファイルが壊れています。"},
    {"not a database", SQLITE_NOTADB, nullptr, DbError::kUnrecognisedFormat,
     "データベースとして認識できない形式のファイルです。"},
    {"damaged, with the engine's stock text of the open", SQLITE_CORRUPT, "database disk image is malformed",
     DbError::kDamaged, "データベースファイルが壊れています。"},
    // Engine codes that would read as numbers the system passes over or reacts to.
    {"a disk error, never taken for an existing table", SQLITE_IOERR, nullptr, 3510, "ディスクの読み書きでエラーが発生しました。"},
    {"a protocol error, never taken for a full disk", SQLITE_PROTOCOL, nullptr, 3515, "データベースの処理でエラーが発生しました。"},
    {"a misuse, never taken for a missing row", SQLITE_MISUSE, nullptr, 3521, "データベースの処理でエラーが発生しました。"},
    // Where the engine names the cause, its words stay.
    {"a refused write", SQLITE_CONSTRAINT, "refused", 3019, "データが制約に反するため、書き込めません。（refused）"},
    {"a missing table", SQLITE_ERROR, "no such table: T_JIKEN", 3001,
     "データベースの処理でエラーが発生しました。（no such table: T_JIKEN）"},
};

TEST(DbError, TheEnginesCommonErrorsKeepTheirNumbersAndSpeakJapanese) {
    for (const EngineErrorCase &c : kEngineErrors) {
        const QString engineText = c.engineText ? QString::fromUtf8(c.engineText) : QString::fromUtf8(sqlite3_errstr(c.resultCode));
        const ErrorInfo error = DbError::FromSqlite(c.resultCode, engineText);
        EXPECT_EQ(error.number, c.number) << c.what;
        EXPECT_EQ(error.description, QString::fromUtf8(c.description)) << c.what << ": " << error.description.toStdString();
    }
}

TEST(DbError, WithoutTheEnginesTextTheDescriptionIsStillJapanese) {
    const ErrorInfo error = DbError::FromSqlite(SQLITE_BUSY, QString());
    EXPECT_EQ(error.number, DbError::kLocked);
    EXPECT_EQ(error.description, QStringLiteral("データベースは他のプログラムが使用中のため、ロックされています。"));
}

}  // namespace

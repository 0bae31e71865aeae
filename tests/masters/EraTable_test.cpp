/*
 * Checks era conversion against eras read from a database: the test builds T_WAREKI itself, with
 * name and first day in F_COL1 and F_COL2, then converts years and dates.
 */
#include "data/MduDBCom.h"
#include "masters/EraTable.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(EraTable, ConvertsWithTheErasOfTheOpenMasterDatabase) {
    TestAppFolder folder;
    DatabasePtr db;
    ASSERT_TRUE(CreateDatabaseFile(db, folder.file(QStringLiteral("QvMST.mdb"))));
    ASSERT_TRUE(db->exec(QStringLiteral(
        "CREATE TABLE T_WAREKI (F_CODE INTEGER PRIMARY KEY, F_KBN INTEGER, F_ROW INTEGER, F_COL1 TEXT, F_COL2 TEXT);"
        "INSERT INTO T_WAREKI VALUES (1, 0, 1, '令和', '20190501'), (2, 0, 2, '平成', '19890108'), (3, 0, 3, '昭和', '19261225');")));
    // Year 1 is the era's first year: 1989 + 31 - 1 = 2019.
    EXPECT_EQ(EraToWesternDate(db.get(), QStringLiteral("平成"), 31, 4, 30), QStringLiteral("2019/04/30"));
    EXPECT_EQ(EraToWesternDate(db.get(), QStringLiteral("令和"), 1, 5, 1), QStringLiteral("2019/05/01"));
    EXPECT_EQ(EraToWesternYear(db.get(), QStringLiteral("昭和"), 64), 1989);
    // Without a database the answer is an empty string; the cast only gives nullptr its pointer
    // type.
    EXPECT_EQ(EraToWesternDate(static_cast<SqliteDatabase *>(nullptr), QStringLiteral("令和"), 1, 5, 1), QString());

    // A new era is a new row, with no change to the program.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T_WAREKI VALUES (4, 0, 0, '新元号', '20400101')")));
    EXPECT_EQ(EraToWesternYear(db.get(), QStringLiteral("新元号"), 2), 2041);
}

}  // namespace

/*
 * Tests ReadTitleRow, which fills a title record from a given row of the title database in a
 * folder. It returns false and clears the record when the row does not exist, and it creates the
 * database if the folder has none. The catalogue at the data root and the numbered folders each
 * have a database of their own.
 */
#include "cases/TitleRow.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "maintenance/DataFolders.h"
#include "support/TestAppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(TitleRow, AFolderWithoutTitleGivesAClearedRowAndGetsItsTitleDatabase) {
    TestAppFolder folder;
    ClsTTitle title;
    // A value left over from before shows whether the failed read really clears the record.
    title.SetCOLDATA(QStringLiteral("F_TITLE"), QStringLiteral("前の値"));
    EXPECT_FALSE(ReadTitleRow(title, folder.path(), 1));
    EXPECT_EQ(title.Text(QStringLiteral("F_TITLE")), QString());
    EXPECT_EQ(title.Long(QStringLiteral("F_KEN_CODE")), 0);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("frmFile.mdb"))));
}

TEST(TitleRow, CatalogueRowsAndFolderRowsAreIndependent) {
    TestAppFolder folder;
    Folders().appFolder = folder.path();
    ASSERT_TRUE(DataFolders::Create(3));
    ASSERT_TRUE(DataFolders::Create(4));

    // Row 1 of folder 3's own title database.
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, DataFolders::FolderPath(3), DatabaseKind::kTitle, false));
    ClsTTitle own;
    own.SetCOLDATA(QStringLiteral("F_ROW"), 1);
    own.SetCOLDATA(QStringLiteral("F_TITLE"), QStringLiteral("港区の案件"));
    own.SetCOLDATA(QStringLiteral("F_KEN_CODE"), 13);
    ASSERT_TRUE(own.UpdateSecond(*db));
    CloseDatabase(db, true);

    ClsTTitle read;
    ASSERT_TRUE(ReadTitleRow(read, DataFolders::FolderPath(3), 1));
    EXPECT_EQ(read.Text(QStringLiteral("F_TITLE")), QStringLiteral("港区の案件"));
    EXPECT_EQ(read.Long(QStringLiteral("F_KEN_CODE")), 13);
    ASSERT_TRUE(ReadTitleRow(read, DataFolders::DatRoot(), 3));  // the catalogue row is its own row
    // The record still held the title of folder 3, so an empty text shows that the catalogue's row
    // has replaced it.
    EXPECT_EQ(read.Text(QStringLiteral("F_TITLE")), QString());
    EXPECT_FALSE(ReadTitleRow(read, DataFolders::FolderPath(4), 1));
}

}  // namespace

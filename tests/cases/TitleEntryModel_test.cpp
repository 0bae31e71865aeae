/*
 * Tests TitleEntryModel, which keeps the title of a data folder in two places: row 1 of the
 * folder's own title database and a row in the catalogue at the data root. Open takes the folder,
 * Load fills the fields, and Save writes both rows and refreshes CurrentTitle. The folder's number
 * is read from its path; 0 means that it has none, and Save then succeeds without writing. The
 * model also turns prefecture and municipality codes into names through the master tables.
 */
#include "CaseFolder.h"

#include "cases/TitleEntryModel.h"
#include "cases/TitleRow.h"
#include "masters/clsMstInfo.h"

namespace {

struct FolderNumberCase {
    const char *folder;
    int number;
};

class FolderNumber : public ::testing::TestWithParam<FolderNumberCase> {};

TEST_P(FolderNumber, IsTheFourDigitNameOfTheFolder) {
    EXPECT_EQ(TitleEntryModel::FolderNumberOf(QString::fromUtf8(GetParam().folder)), GetParam().number);
}

// The last part of the path must be exactly four ASCII digits, with or without a closing slash.
// Three or five digits, full-width digits and an empty path give 0, which is also the result for
// "0000".
INSTANTIATE_TEST_SUITE_P(Folders, FolderNumber,
                         ::testing::Values(FolderNumberCase{"/q/Dat/0003/", 3}, FolderNumberCase{"/q/Dat/0003", 3},
                                           FolderNumberCase{"/q/Dat/9999/", 9999}, FolderNumberCase{"/q/Dat/0000/", 0},
                                           FolderNumberCase{"/q/Dat/", 0}, FolderNumberCase{"/q/Dat/003/", 0},
                                           FolderNumberCase{"/q/Dat/12345/", 0}, FolderNumberCase{"/q/Dat/００１２/", 0},
                                           FolderNumberCase{"", 0}));

using TitleEntry = CaseFolder;

TEST_F(TitleEntry, TheFirstSaveAddsRowOneAndTheCatalogueRowAndRefreshesTheCurrentTitle) {
    TitleEntryModel model;
    ASSERT_TRUE(model.Open(folder));
    ASSERT_TRUE(model.Load(model.FolderNumber()));
    EXPECT_EQ(model.title, QString());
    model.title = QStringLiteral("港区の案件");
    model.kenCode = 13;
    model.kenName = QStringLiteral("東京都");
    model.sikuCode = 131032;
    model.siku = QStringLiteral("港区");
    ASSERT_TRUE(model.Save());

    DatabasePtr own;
    ASSERT_TRUE(OpenDatabaseByKind(own, folder, DatabaseKind::kTitle, false));
    SqliteStatement query = own->prepare(QStringLiteral("SELECT F_CODE, F_ROW, F_TITLE, F_KEN_CODE, F_SIKU_CODE FROM T_TITLE"));
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.integer(0), 1);
    EXPECT_EQ(query.integer(1), 1);
    EXPECT_EQ(query.text(2), QStringLiteral("港区の案件"));
    EXPECT_EQ(query.integer(3), 13);
    EXPECT_EQ(query.real(4), 131032.0);
    EXPECT_FALSE(query.step());
    // Drops the prepared statement before the database is closed, because SQLite does not finish
    // closing a connection that still has one.
    query = SqliteStatement();
    CloseDatabase(own, false);

    ClsTTitle catalogue;
    ASSERT_TRUE(ReadTitleRow(catalogue, DataFolders::DatRoot(), 1));
    EXPECT_EQ(catalogue.Text(QStringLiteral("F_SIKU")), QStringLiteral("港区"));
    EXPECT_EQ(CurrentTitle().Text(QStringLiteral("F_TITLE")), QStringLiteral("港区の案件"));
    EXPECT_EQ(CurrentTitle().Long(QStringLiteral("F_KEN_CODE")), 13);

    // A second model has nothing in memory from the first, so its values must come from the
    // database.
    TitleEntryModel again;
    ASSERT_TRUE(again.Open(folder));
    ASSERT_TRUE(again.Load(1));
    EXPECT_EQ(again.kenName, QStringLiteral("東京都"));
    EXPECT_EQ(again.sikuCode, 131032.0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(TitleEntry, AFolderWithoutNumberLoadsAndSavesNothing) {
    const QString elsewhere = app.file(QStringLiteral("elsewhere/"));
    QDir().mkpath(elsewhere);
    TitleEntryModel model;
    ASSERT_TRUE(model.Open(elsewhere));
    EXPECT_EQ(model.FolderNumber(), 0);
    model.title = QStringLiteral("無題");
    // Having nowhere to save is not an error: the result is true, and the missing row below shows
    // that nothing was stored.
    EXPECT_TRUE(model.Save());
    ClsTTitle row;
    EXPECT_FALSE(ReadTitleRow(row, elsewhere, 1));
}

TEST_F(TitleEntry, NamesOfCodesComeFromTheMastersAndMunicipalitiesFromTheirPrefecture) {
    DatabasePtr master;
    ASSERT_TRUE(OpenDatabaseByKind(master, folder, DatabaseKind::kMaster, false));
    // The number before the code is the prefecture the municipality belongs to, 13 for 港区 and 27
    // for 大阪市.
    ASSERT_TRUE(MstInfo().AddMst(master.get(), QStringLiteral("市区町村"), 13, QStringLiteral("131032"), QStringLiteral("港区")));
    ASSERT_TRUE(MstInfo().AddMst(master.get(), QStringLiteral("市区町村"), 27, QStringLiteral("271004"), QStringLiteral("大阪市")));
    CloseDatabase(master, false);

    TitleEntryModel model;
    ASSERT_TRUE(model.Open(folder));
    EXPECT_EQ(model.PrefectureName(13), QStringLiteral("東京都"));
    EXPECT_EQ(model.PrefectureName(99), QString());
    EXPECT_EQ(model.MunicipalityName(131032, 13), QStringLiteral("港区"));
    // The code exists, but under prefecture 13; asked for with 27 it gives an empty name.
    EXPECT_EQ(model.MunicipalityName(131032, 27), QString());
    EXPECT_EQ(model.MunicipalityItems(27), QStringList{QStringLiteral("271004-大阪市")});
    EXPECT_TRUE(model.MunicipalityItems(0).isEmpty());
    EXPECT_TRUE(model.PrefectureItems().contains(QStringLiteral("13-東京都")));
}

}  // namespace

/*
 * Checks that loading a folder's settings starts from the class defaults and then takes over the
 * stored rows that belong to the folder. The second test writes its rows through the table class
 * and closes the database before loading, so the asserted values have gone through the file.
 */
#include "data/MduDBCom.h"
#include "data/OptionsStore.h"
#include "data/TableClasses.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionsStore, AFolderWithoutSettingsKeepsTheDefaults) {
    TestAppFolder folder;
    clsOption options;
    // Moves key 1 off its default, so the 3 below shows that loading resets it.
    options.SetKeta(1, 7);
    LoadOptions(options, folder.path());
    EXPECT_EQ(options.Keta(1), 3);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Options.mdb"))));
}

TEST(OptionsStore, StoredRowsReplaceTheirItemsAndNegativeRoundingReadsZero) {
    TestAppFolder folder;
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kOptions, true));
    const struct {
        int row, keta, round, link;
        const char *name;
    } rows[] = {{1, 4, 4, 0, "標準価格"}, {17, 2, -3, 0, "還元利回り"}, {25, 9, 1, 0, "範囲外"}, {2, 9, 9, 5, "建付地価格"}};
    for (const auto &r : rows) {
        ClsTOption option;
        option.SetCOLDATA(QStringLiteral("F_ROW"), r.row);
        option.SetCOLDATA(QStringLiteral("F_LINK_CODE"), r.link);
        option.SetCOLDATA(QStringLiteral("F_NAIYO"), QString::fromUtf8(r.name));
        option.SetCOLDATA(QStringLiteral("F_KETA_KBN"), r.row == 17 ? 2 : 1);
        option.SetCOLDATA(QStringLiteral("F_KETA"), r.keta);
        option.SetCOLDATA(QStringLiteral("F_ROUND"), r.round);
        ASSERT_TRUE(option.UpdateSecond(*db));
    }
    CloseDatabase(db, true);

    clsOption options;
    LoadOptions(options, folder.path());
    EXPECT_EQ(options.Keta("標準価格"), 4);
    EXPECT_EQ(options.Round("標準価格"), 4);
    // F_KETA 2 stored with F_KETA_KBN 2 reads as -2; the other rows carry 1 there.
    EXPECT_EQ(options.RoundKeta("還元利回り"), -2);
    EXPECT_EQ(options.Round("還元利回り"), 0);
    EXPECT_EQ(options.Keta("建付地価格"), 3);  // a row of another case is not the folder's setting
    // The row numbered 25 lies past the 21 items and must not enlarge the array.
    EXPECT_EQ(options.ArrayCount(), 21);
}

}  // namespace

/*
 * Checks how the text of land price files becomes rows for the master dialogs, which are told
 * apart by number. ParseText gets bytes, the wanted prefecture's code and its name, and gives back
 * either rows or a refusal; Read looks for the archive in a folder and refuses when it is missing.
 * The tests feed CP932 text built here, so no real archive is needed.
 */
#include "masters/LandPriceImport.h"

#include "foundation/Cp932.h"
#include "support/TestAppFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QByteArray Sjis(const QString &text) { return Cp932::encode(text).bytes; }

using Grid = QList<QStringList>;

// The municipality file of Kanagawa: wards of a designated city, a town, a line of the
// prefecture itself (code 0), a line cut short and quotes as decoration.
const QString kKanagawa = QStringLiteral(
    "14,14101,\"x\",\"y\",\"横浜市\",\"鶴見区\",\"横浜鶴見\",\"横浜鶴見\"\r\n"
    "14,14104,x,y,横浜市  ,中区  ,横浜中 ,横浜中  \r\n"
    "14,0,x,y,神奈川県,,神奈川,神奈川\r\n"
    "14,14341,x,y,大磯町\r\n"
    "14,14342,x,y,二宮町,,二宮,二宮\r\n");

TEST(LandPriceImport, MunicipalityFilesFillTheirThreeMasters) {
    const struct {
        int dialog;
        Grid rows;
    } cases[] = {
        {3,
         {{"14101", "鶴見区", "横浜市鶴見区", "横浜鶴見", "横浜鶴見"},
          {"14104", "中区", "横浜市中区", "横浜中", "横浜中"},
          {"14342", "二宮町", "二宮町", "二宮", "二宮"},
          {"900", "神奈川県", "", "神奈川", "神奈川"}}},
        {6, {{"横浜鶴見"}, {"横浜中"}, {"二宮"}, {"神奈川"}}},
        {7, {{"横浜鶴見"}, {"横浜中"}, {"二宮"}, {"神奈川"}}},
    };
    for (const auto &c : cases) {
        // For dialog 3 city and ward join into the print name, 横浜市 and 鶴見区 into 横浜市鶴見区, and
        // trailing blanks go. The 14341 line is too short and drops out. The prefecture gets one
        // closing row with code 900, which needs no code 0 line, as Tokyo's file further down
        // shows.
        const LandPriceImport::Rows read = LandPriceImport::ParseText(c.dialog, Sjis(kKanagawa), 14, QStringLiteral("神奈川県"));
        EXPECT_TRUE(read.refusal.isEmpty()) << c.dialog;
        EXPECT_EQ(read.rows, c.rows) << c.dialog;
    }
}

TEST(LandPriceImport, AppraisersAndSubcommitteesTakeTheirCodeAndName) {
    // 0012.0 is read as the number 12, a comma inside quotes stays in the name, and the two-field
    // line is dropped.
    const QByteArray appraisers =
        Sjis(QStringLiteral("13,a,b,c,\"山田　太郎  \",f,g,h,i,j,k,l,m,n\r\n0012.0,a,b,c,\"佐藤, 花子\",f,g,h,i,j,k,l,m,n\r\n13,a\r\n"));
    EXPECT_EQ(LandPriceImport::ParseText(4, appraisers, 13, QStringLiteral("東京都")).rows,
              (Grid{{"13", "山田　太郎"}, {"12", "佐藤, 花子"}}));
    // Here the code is the second field and the name the fourth.
    const QByteArray committees = Sjis(QStringLiteral("13,\"7\",x,\"第一分科会 \"\r\n13,8,x,第二分科会\r\n"));
    EXPECT_EQ(LandPriceImport::ParseText(5, committees, 13, QStringLiteral("東京都")).rows, (Grid{{"7", "第一分科会"}, {"8", "第二分科会"}}));
}

TEST(LandPriceImport, OtherPrefecturesAndEmptyFilesAreRefused) {
    EXPECT_EQ(LandPriceImport::ParseText(3, Sjis(kKanagawa), 13, QStringLiteral("東京都")).refusal,
              LandPriceImport::kOtherPrefectureMessage);
    EXPECT_EQ(LandPriceImport::ParseText(4, QByteArray(), 13, QStringLiteral("東京都")).refusal, LandPriceImport::kEmptyMessage);
    // Tokyo's own last row: the prefecture, no print text, both prefixes "東京".
    const LandPriceImport::Rows tokyo =
        LandPriceImport::ParseText(3, Sjis(QStringLiteral("13,13101,x,y,千代田区,,千代田,千代田\r\n")), 13, QStringLiteral("東京都"));
    EXPECT_EQ(tokyo.rows.last(), (QStringList{"900", "東京都", "", "東京", "東京"}));
    const struct {
        int code;
        QString name, shortName;
    } names[] = {{1, "北海道", "北海道"}, {13, "東京都", "東京"}, {26, "京都府", "京都"}, {27, "大阪府", "大阪"}, {34, "広島県", "広島"}, {14, "神奈川県", "神奈川"}};
    // Only the last character goes, so 京都府 gives 京都; 北海道 stays whole.
    for (const auto &n : names) EXPECT_EQ(LandPriceImport::ShortPrefectureName(n.code, n.name), n.shortName) << n.code;
}

TEST(LandPriceImport, AFolderWithoutTheArchiveSaysSo) {
    TestAppFolder app;
    const QString medium = app.file(QStringLiteral("Data01/"));
    // The folder has to exist, so that the refusal is about the missing archive; the message then
    // names what the dialog number asks for.
    QDir().mkpath(medium);
    EXPECT_EQ(LandPriceImport::Read(QString(), app.file(QStringLiteral("MST")), 3, 13, QStringLiteral("東京都"), {}).refusal,
              LandPriceImport::kChooseFolderMessage);
    EXPECT_EQ(LandPriceImport::Read(medium, app.file(QStringLiteral("MST")), 3, 13, QStringLiteral("東京都"), {}).refusal,
              medium + QStringLiteral("に市区町村データが存在しません！"));
    EXPECT_EQ(LandPriceImport::Read(medium, app.file(QStringLiteral("MST")), 4, 13, QStringLiteral("東京都"), {}).refusal,
              medium + QStringLiteral("に評価員データが存在しません！"));
}

}  // namespace

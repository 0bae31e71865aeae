/*
 * Checks how the default ini is written and how the master database is created from it, upgraded,
 * repaired or left alone at opening. The upgrade tests change a fresh file, stamp it with a chosen
 * version, reopen it and then read its tables, its T_PROPATY rows and its stamp. The stamp decides
 * whether the eras are rebuilt, and a file whose step fails keeps the old stamp so that the next
 * opening tries again. Default lines reach the tables through LoadMstDefaults in the field order
 * row, division, columns.
 */
#include "MasterFolder.h"

#include "data/TableClasses.h"
#include "foundation/Cp932.h"
#include "foundation/clsIniFile.h"
#include "masters/clsMstInfo.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Tests the form only, with seconds as the finest unit; a month of 13 would match too.
const QRegularExpression kTimestamp(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

clsIniFile defaultMstIni(const TestAppFolder &folder) {
    clsIniFile ini;
    ini.Initialize(DefaultMstIniPath(folder.path()));
    return ini;
}

// The guard matters because removeLast() must not be called on an empty list, which a missing
// section may leave here.
QStringList sectionLines(const TestAppFolder &folder, const QString &section) {
    QStringList lines;
    defaultMstIni(folder).GetIniSectionList(section, lines);
    if (!lines.isEmpty()) lines.removeLast();  // the empty element that ends the list
    return lines;
}

TEST(DefaultMstIni, RewritesItsSectionsInCp932AndKeepsOthers) {
    TestAppFolder folder;
    folder.writeFile(QStringLiteral("DefaultMst.ini"),
                     Cp932::encode(QStringLiteral("[Mine]\r\nkeep=1\r\n[T_TIMOKU]\r\n1,,edited\r\n")).bytes);
    ASSERT_TRUE(WriteDefaultMstIni(folder.path()));

    QStringList sections;
    defaultMstIni(folder).GetIniSectionNameList(sections);
    // Mine plus the 34 default sections. The edited T_TIMOKU stood directly after Mine, and
    // T_WAREKI is there now, so the old section was taken out and not kept as a second copy.
    ASSERT_EQ(sections.size(), 35);
    EXPECT_EQ(sections.first(), QStringLiteral("Mine"));
    EXPECT_EQ(sections.at(1), QStringLiteral("T_WAREKI"));
    EXPECT_EQ(sections.last(), QStringLiteral("T_MADORI"));
    EXPECT_EQ(defaultMstIni(folder).GetIniString(QStringLiteral("Mine"), QStringLiteral("keep")), QStringLiteral("1"));
    EXPECT_EQ(sectionLines(folder, QStringLiteral("T_TIMOKU")),
              (QStringList{"1,,宅地", "2,,田", "3,,畑", "4,,原野", "5,,山林", "6,,雑種他"}));

    const struct {
        const char *section;
        int lines;
        const char *sample;  // one whole line of the section
    } cases[] = {
        {"T_WAREKI", 3, "1,,令和,20190501"},
        {"T_KEN", 47, "13,,13,東京都"},
        {"T_YOIN_JOKEN", 9, "9,,9,宅地化条件"},
        {"T_YOIN_KOMOKU", 77, "4,8,日照等の状態"},
        {"T_KOZO", 21, "19,,木・鉄骨造亜鉛メッキ鋼板葺陸屋根２階建"},
        {"T_YOTO_GEN", 20, "7,,ｿｼｱﾙﾋﾞﾙ"},
        {"T_BUN_HOSHU", 1, "1,,優る　普通　劣る"},
        {"T_GROUP_NAME", 9, "9,,Ｉ"},
        {"T_MADORI", 4, "4,,４ＬＤＫ"},
    };
    for (const auto &c : cases) {
        const QStringList lines = sectionLines(folder, QString::fromUtf8(c.section));
        EXPECT_EQ(lines.size(), c.lines) << c.section;
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.sample))) << c.section;
    }

    const QByteArray bytes = folder.readFile(QStringLiteral("DefaultMst.ini"));
    // The search is for encoded bytes with their line ends, so text written in another encoding
    // such as UTF-8 would not be found.
    EXPECT_TRUE(bytes.contains(Cp932::encode(QStringLiteral("\r\n13,,13,東京都\r\n")).bytes));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

class MasterDatabase : public MasterFolder {};

TEST_F(MasterDatabase, AFreshMasterFolderGetsEveryMasterWithItsDefaults) {
    // The last argument decides whether a missing file may be created. With false the opening
    // fails and must leave no file behind.
    EXPECT_FALSE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kMaster, false));
    EXPECT_FALSE(QFile::exists(masterFile()));
    ASSERT_TRUE(open());

    const QList<QStringList> props = rows(QStringLiteral("SELECT F_CODE, F_KEY, F_CREATE, F_UPDATE FROM T_PROPATY ORDER BY F_CODE"));
    ASSERT_EQ(props.size(), 61);
    for (int n = 1; n <= 61; ++n) {
        // Masters are numbered from 1 but the list from 0. F_CODE ties a T_PROPATY row to its
        // catalogue entry, so both have to agree for each number.
        const QStringList &prop = props.at(n - 1);
        EXPECT_EQ(prop.at(0), QString::number(n));
        EXPECT_EQ(prop.at(1), MstInfo().Key(n));
        EXPECT_TRUE(kTimestamp.match(prop.at(2)).hasMatch()) << prop.at(2).toStdString();
        // A new row carries the same time twice; the two differ only once the master has been
        // touched.
        EXPECT_EQ(prop.at(3), prop.at(2));
        EXPECT_TRUE(db->tableExists(MstInfo().TableName(n))) << n;
    }
    EXPECT_TRUE(db->indexExists(QStringLiteral("T_PROPATY_F_KEY")));
    EXPECT_FALSE(db->tableExists(QStringLiteral("T_BUN_HOSHU")));  // a section without a master
    EXPECT_EQ(versionKey(), ProgramVersion::Running().key());

    // The line "1,,令和,20190501" becomes row 1, division 0 and two columns: an empty division field
    // is stored as 0, and columns the line does not fill read as empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_ROW, F_KBN, F_COL1, F_COL2, F_COL3 FROM T_WAREKI ORDER BY F_CODE")),
              (QList<QStringList>{{"1", "0", "令和", "20190501", ""},
                                  {"2", "0", "平成", "19890108", ""},
                                  {"3", "0", "昭和", "19261225", ""}}));
    QStringList prefectureCodes;
    for (int code = 1; code <= 47; ++code) prefectureCodes.append(QString::number(code));
    EXPECT_EQ(column(QStringLiteral("SELECT F_COL1 FROM T_KEN ORDER BY F_CODE")), prefectureCodes);
    EXPECT_EQ(column(QStringLiteral("SELECT F_CODE FROM T_KEN ORDER BY F_CODE")), prefectureCodes);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_COL2 FROM T_KEN WHERE F_COL1='26'")), QStringLiteral("京都府"));

    // A master without default rows must still have its table, so T_TANTO and T_SHIKU are expected
    // to count 0 and not to fail the query.
    const struct {
        const char *table;
        int rows;
    } counts[] = {{"T_YOIN_KOMOKU", 77}, {"T_KOZO", 21}, {"T_UMU", 2}, {"T_TANTO", 0}, {"T_SHIKU", 0}};
    for (const auto &c : counts)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(c.table))), QString::number(c.rows))
            << c.table;
}

TEST_F(MasterDatabase, FactorItemsKeepTheirDivisionsAndSharedRowNumbers) {
    ASSERT_TRUE(open());
    // The nine counts add up to the 77 lines of the section. Row numbers come from the lines and
    // are not renumbered per division, which is why division 8 starts at 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_KBN, COUNT(*), MIN(F_ROW) FROM T_YOIN_KOMOKU GROUP BY F_KBN ORDER BY F_KBN")),
              (QList<QStringList>{{"1", "9", "1"},
                                  {"2", "10", "1"},
                                  {"3", "19", "1"},
                                  {"4", "14", "1"},
                                  {"5", "9", "1"},
                                  {"6", "7", "1"},
                                  {"7", "3", "1"},
                                  {"8", "4", "4"},
                                  {"9", "2", "1"}}));
    // Eight of the fourteen items in division 4 share row 7, so F_ROW does not identify a row;
    // F_CODE gives them a fixed order.
    QStringList sharedRow = column(QStringLiteral("SELECT F_COL1 FROM T_YOIN_KOMOKU WHERE F_KBN=4 AND F_ROW=7 ORDER BY F_CODE"));
    EXPECT_EQ(sharedRow, (QStringList{"準角地", "二方路", "三方路", "四方路", "中間画地", "その他", "道路との関係位置", "土地の形状等"}));
    sharedRow.sort();
    // Skipping the six items with lower row numbers leaves 14 - 6 = 8 entries, which must be the
    // shared row in the order of its texts.
    EXPECT_EQ(column(QStringLiteral("SELECT F_COL1 FROM T_YOIN_KOMOKU WHERE F_KBN=4 ORDER BY F_ROW, F_COL1")).mid(6), sharedRow);
}

TEST_F(MasterDatabase, AnExistingFileIsNeitherRecreatedNorRefilled) {
    ASSERT_TRUE(open());
    // The extra entry is the marker: 6 default rows + 1 = 7. Loading the defaults again or making
    // a new file would change that number.
    ASSERT_TRUE(MstInfo().AddMst(db.get(), QStringLiteral("地目"), 0, QStringLiteral("倉庫")));
    CloseDatabase(db, false);
    // An existing file counts as success, while an empty folder name is refused.
    EXPECT_TRUE(CreateMstDatabase(Folders().mstFolder));
    EXPECT_FALSE(CreateMstDatabase(QString()));
    ASSERT_TRUE(open());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TIMOKU")), QStringLiteral("7"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_PROPATY")), QStringLiteral("61"));
}

TEST_F(MasterDatabase, OldFilesGetTheirErasRebuiltOnceAndTheirTablesExtended) {
    // The eras are rebuilt for a stamp of 2019.3.31 but no longer for 2019.4.1. Restoring missing
    // columns has an earlier limit, since 1.0.9 gets them and 2019.3.31 does not.
    const struct {
        int major, minor, revision;
        bool rebuilt;
        bool extended;
    } cases[] = {
        {1, 0, 9, true, true},
        {2019, 3, 31, true, false},
        {2019, 4, 1, false, false},
        {2026, 1, 0, false, false},
    };
    const QString era = QStringLiteral("SELECT COUNT(*) FROM T_WAREKI");
    for (const auto &c : cases) {
        const QString version = ProgramVersion{c.major, c.minor, c.revision}.key();
        SCOPED_TRACE(version.toStdString());
        // A folder per version makes each case start from a newly created file, not from the one
        // the case before it changed.
        useMasterFolder(QStringLiteral("Mst%1/").arg(version));
        ASSERT_TRUE(open());
        // The added era tells the outcomes apart: 3 defaults + 1 = 4 if the table is kept, 3 if it
        // is rebuilt. The added 地目 entry must survive either way.
        ASSERT_TRUE(MstInfo().AddMst(db.get(), QStringLiteral("和暦"), 0, QStringLiteral("新元号"), QStringLiteral("20990101")));
        ASSERT_TRUE(MstInfo().AddMst(db.get(), QStringLiteral("地目"), 0, QStringLiteral("倉庫")));
        // Takes a column away so that the table looks like one from an older file.
        exec(QStringLiteral("ALTER TABLE T_TANTO DROP COLUMN F_COL10"));
        stamp(c.major, c.minor, c.revision);

        reopen();
        EXPECT_EQ(scalar(era), c.rebuilt ? QStringLiteral("3") : QStringLiteral("4"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TIMOKU")), QStringLiteral("7"));
        EXPECT_EQ(db->hasColumn(QStringLiteral("T_TANTO"), QStringLiteral("F_COL10")), c.extended);
        // Only a file that was changed at opening gets the running version; the others keep the
        // stamp they came with.
        EXPECT_EQ(versionKey(), c.rebuilt ? ProgramVersion::Running().key() : version);
        if (c.rebuilt) {
            EXPECT_EQ(column(QStringLiteral("SELECT F_COL1 FROM T_WAREKI ORDER BY F_ROW")), (QStringList{"令和", "平成", "昭和"}));
        }

        // The stamp keeps a second opening from rebuilding again.
        ASSERT_TRUE(MstInfo().AddMst(db.get(), QStringLiteral("和暦"), 0, QStringLiteral("次元号")));
        // This is 3 + 1 = 4 after a rebuild and 4 + 1 = 5 otherwise. A second rebuild would bring
        // it back to 3.
        const QString before = scalar(era);
        reopen();
        EXPECT_EQ(scalar(era), before);
        CloseDatabase(db, false);
    }
}

TEST_F(MasterDatabase, AMasterTheFileLacksIsAddedWithTodaysDefaults) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(MstInfo().AddMst(db.get(), QStringLiteral("和暦"), 0, QStringLiteral("新元号")));
    // 地目 lost row and table; 有無 only its row, so its table keeps what it holds.
    exec(QStringLiteral("DELETE FROM T_PROPATY WHERE F_CODE IN (5, 17)"));
    exec(QStringLiteral("DROP TABLE T_TIMOKU"));
    // One of the two default rows goes. If the table were refilled along with its missing
    // T_PROPATY row, 無 would come back and the later check would see two entries.
    exec(QStringLiteral("DELETE FROM T_UMU WHERE F_ROW=2"));
    // Late enough to keep the eras from being rebuilt, so the added era survives (3 + 1 = 4) and
    // the new stamp can only come from adding the masters.
    stamp(2020, 1, 1);
    clsIniFile ini;
    ini.Initialize(DefaultMstIniPath(folder.path()));
    // Two entries replace the six written by SetUp. Finding them in the new table shows that the
    // defaults are read from the ini at the time of opening.
    ASSERT_TRUE(ini.SetIniSection(QStringLiteral("T_TIMOKU"), QStringLiteral("1,,宅地見込地\r\n2,,池沼")));

    reopen();
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_KEY FROM T_PROPATY WHERE F_CODE IN (5, 17) ORDER BY F_CODE")),
              (QList<QStringList>{{"5", "地目"}, {"17", "有無"}}));
    EXPECT_EQ(column(QStringLiteral("SELECT F_COL1 FROM T_TIMOKU ORDER BY F_CODE")), (QStringList{"宅地見込地", "池沼"}));
    EXPECT_EQ(column(QStringLiteral("SELECT F_COL1 FROM T_UMU")), QStringList{"有"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_WAREKI")), QStringLiteral("4"));
    EXPECT_EQ(versionKey(), ProgramVersion::Running().key());
}

TEST_F(MasterDatabase, AFailedStepIsReportedAndLeavesTheFileUnstamped) {
    ASSERT_TRUE(open());
    exec(QStringLiteral("DELETE FROM T_PROPATY WHERE F_CODE=5"));
    exec(QStringLiteral("DROP TABLE T_WAREKI"));
    exec(QStringLiteral("CREATE VIEW T_WAREKI AS SELECT * FROM T_TIMOKU"));  // cannot be dropped as a table
    // An era rebuild is due for this version, and it will run into the view made above.
    stamp(2019, 3, 31);

    reopen();
    // reopen() has already required the opening itself to succeed, so the failed step costs one
    // message and not the connection.
    EXPECT_EQ(messages.size(), 1);
    // The message was expected; left in the list it would fail the test in TearDown.
    messages.clear();
    // The missing master was added even though the era step failed, so the one does not undo the
    // other.
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_KEY FROM T_PROPATY WHERE F_CODE=5")), QStringLiteral("地目"));
    EXPECT_EQ(versionKey(), (ProgramVersion{2019, 3, 31}.key()));

    // With the obstacle gone, the unchanged old stamp makes the next opening run the era step
    // again, and this time the file is stamped.
    exec(QStringLiteral("DROP VIEW T_WAREKI"));
    reopen();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_WAREKI")), QStringLiteral("3"));
    EXPECT_EQ(versionKey(), ProgramVersion::Running().key());
}

TEST_F(MasterDatabase, DefaultLinesAreReadFieldByField) {
    ASSERT_TRUE(open());
    clsIniFile ini;
    ini.Initialize(DefaultMstIniPath(folder.path()));
    // The lines try an empty and a filled division, a quote, a line that does not fit, the $CrLf$
    // mark, an empty content and five columns. The line "short,line" gives no row and uses up no
    // code, so the one after it still gets F_CODE 3.
    ASSERT_TRUE(ini.SetIniSection(QStringLiteral("T_TANTO"),
                                  QStringLiteral("1,,山田\r\n2,5,O'Brien,b,c,d\r\nshort,line\r\n3,,改行$CrLf$あり\r\n"
                                                 "4,,\r\n5,,a,b,c,d,e")));
    const int tanto = MstInfo().GetIndex(QStringLiteral("T_TANTO"));

    {
        // The block ends without a commit, so outer rolls back. The count of 0 afterwards proves
        // that the load did not commit by itself.
        SqliteTransaction outer(*db);
        ASSERT_TRUE(LoadMstDefaults(*db, tanto));  // joins the caller's transaction
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TANTO")), QStringLiteral("0"));

    ASSERT_TRUE(LoadMstDefaults(*db, tanto));
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_ROW, F_KBN, F_COL1, F_COL2, F_COL3, F_COL4, F_COL5 FROM T_TANTO ORDER BY F_CODE")),
              (QList<QStringList>{{"1", "1", "0", "山田", "", "", "", ""},
                                  {"2", "2", "5", "O'Brien", "b", "c", "d", ""},
                                  {"3", "3", "0", "改行\r\nあり", "", "", "", ""},
                                  {"4", "4", "0", "", "", "", "", ""},
                                  {"5", "5", "0", "a", "b", "c", "d", "e"}}));

    // A master without a section gets nothing.
    ASSERT_TRUE(LoadMstDefaults(*db, MstInfo().GetIndex(QStringLiteral("裁判所"))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_HONCHO")), QStringLiteral("0"));
}

TEST_F(MasterDatabase, TouchingAMasterStampsOnlyItsUpdateTime) {
    ASSERT_TRUE(open());
    const QString old = QStringLiteral("2000/01/01 00:00:00");
    // Stamps have whole seconds, so a touch within the second of creation would not show. An old
    // time in both columns makes the change visible.
    exec(QStringLiteral("UPDATE T_PROPATY SET F_CREATE=?, F_UPDATE=?"), {old, old});
    EXPECT_TRUE(TouchMstUpdate(*db, 5));
    // No master has this number, so there is no row to stamp and the call reports false.
    EXPECT_FALSE(TouchMstUpdate(*db, 99));
    // Filtering on a changed F_UPDATE finds whichever masters were stamped, so a touch that spread
    // to other rows would give more than one.
    const QList<QStringList> stamped = rows(QStringLiteral("SELECT F_CODE, F_CREATE, F_UPDATE FROM T_PROPATY WHERE F_UPDATE<>?"), {old});
    ASSERT_EQ(stamped.size(), 1);
    EXPECT_EQ(stamped.at(0).at(0), QStringLiteral("5"));
    EXPECT_EQ(stamped.at(0).at(1), old);
    EXPECT_TRUE(kTimestamp.match(stamped.at(0).at(2)).hasMatch());
}

}  // namespace

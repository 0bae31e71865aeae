/*
 * Checks tables that count sale groups by two items, and sale status tables that spread the groups
 * of one item over categories. The fixture fills a case folder with 24 sale groups, master names
 * and a prefecture, and opens a list screen when a test first asks for it. A test builds a table
 * from that list and the shared conditions and compares the grid as text. Cells are then turned
 * into choices, choices into a narrowing condition, and the list filled with it must hold as many
 * rows as the cell shows, so counting and listing check each other.
 */
#include "analysis/AnalysisListModel.h"
#include "analysis/CrossTableAnalysisModel.h"
#include "data/SqliteDatabase.h"
#include "masters/clsMstInfo.h"

#include "cases/CaseFolder.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using Grid = std::vector<std::vector<const char *>>;
using Bands = std::array<double, AmountBands::kCount>;

// The first amount is the upper limit of the first row, and the other five each open a row that
// ends below the next amount, the last having no upper end. That is why 10,000,000 stands twice:
// once for "below" and once for "from". A price of exactly 20,000,000 falls in the row it opens,
// not in the one before.
const Bands kBandsByHand = {10000000, 10000000, 20000000, 30000000, 50000000, 100000000};

// Masters: kinds 土地建物, マンション, 土地 (倉庫 is none); branches 本庁 and O'Hara; persons 山田,
// 山田太郎 (the start of whose name is another's) and O'Brien; municipalities 新宿区 and 港区 of
// prefecture 13, the folder's, and 横浜市 of 14.
// Case 1 (number 100, 本庁) and case 2 (number 200, O'Hara) hold these sale groups:
//   code   case kind        city    person    category  price
//   11     1    土地建物    新宿区  山田      売却      25,000,000
//   12     1    土地建物    港区    山田太郎  不売      22,000,000
//   13     2    土地建物    新宿区  O'Brien   売却      (empty)
//   14     2    マンション  横浜市  山田      取下      150,000,000
//   15     1    マンション  港区    O'Brien   延期      20,000,000
//   16     1    土地        新宿区  山田      その他    21,000,000
//   17     2    倉庫        港区    山田      売却      100,000,000,000
//   18     1    (NULL)      (NULL)  (NULL)    延期      5,000,000
//   19     1    土地        港区    山田太郎  売却      10,000,000
//   31-45  2    土地        横浜市  山田      不売      60,000,000
class CrossTables : public CaseFolder {
protected:
    // The base class goes first, since the folder and the helpers used below come from it. Masters
    // and prefecture are written here, before a test opens its list. A failed ASSERT in SetUp, or
    // in setPrefecture called from it, is fatal, so the test body is not run on half-filled data.
    void SetUp() override {
        CaseFolder::SetUp();
        addCase(1, QStringLiteral("東京地方裁判所"), QStringLiteral("100"));
        addCase(2, QStringLiteral("東京地方裁判所"), QStringLiteral("200"));
        // Within an SQL literal a doubled apostrophe stands for one, so the stored branch is
        // O'Hara. It gives the later conditions a value that breaks them unless it is quoted
        // properly.
        exec(QStringLiteral("UPDATE T_JIKEN SET F_SIBU='O''Hara' WHERE F_CODE=2"));
        // F_LINK_CODE ties a sale group to its case, and F_GROUP is a letter that is not repeated
        // within one case. The NULLs in 13 and 18 matter: 13 has no price but is still counted in
        // the lowest band, while 18 has no kind, municipality or person and so drops out of tables
        // by those items.
        exec(QStringLiteral(
            "INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_BKN_SHURUI, F_SIKU, F_TANTO_NAME, F_BAIKYAKU_KBN, "
            "F_IKKATU_KAKAKU) VALUES "
            "(11, 1, 'A', '土地建物', '新宿区', '山田', '売却', 25000000), (12, 1, 'B', '土地建物', '港区', '山田太郎', '不売', 22000000), "
            "(13, 2, 'A', '土地建物', '新宿区', 'O''Brien', '売却', NULL), (14, 2, 'B', 'マンション', '横浜市', '山田', '取下', 150000000), "
            "(15, 1, 'C', 'マンション', '港区', 'O''Brien', '延期', 20000000), (16, 1, 'D', '土地', '新宿区', '山田', 'その他', 21000000), "
            "(17, 2, 'C', '倉庫', '港区', '山田', '売却', 1e11), (18, 1, 'E', NULL, NULL, NULL, '延期', 5000000), "
            "(19, 1, 'F', '土地', '港区', '山田太郎', '売却', 10000000)"));
        // Fifteen equal groups give counts of two digits and a rate that needs rounding. The code
        // doubles as the group name, which keeps the names distinct within case 2.
        for (int code = 31; code <= 45; ++code)
            exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_BKN_SHURUI, F_SIKU, F_TANTO_NAME, "
                                "F_BAIKYAKU_KBN, F_IKKATU_KAKAKU) VALUES (?, 2, ?, '土地', '横浜市', '山田', '不売', 60000000)"),
                 {code, QString::number(code)});

        DatabasePtr masters;
        ASSERT_TRUE(OpenDatabaseByKind(masters, folder, DatabaseKind::kMaster, false));
        // Kinds already in the master would appear as further titles, while the expected grids
        // have rows for exactly the three added next. 倉庫 is not added, so group 17 is missing from
        // tables by kind.
        ASSERT_TRUE(masters->exec(QStringLiteral("DELETE FROM T_BUKKEN_SHURUI")));
        const clsMstInfo &info = MstInfo();
        for (const char *kind : {"土地建物", "マンション", "土地"})
            ASSERT_TRUE(info.AddMst(masters.get(), QStringLiteral("物件の種類"), 0, QString::fromUtf8(kind)));
        for (const char *branch : {"本庁", "O'Hara"}) ASSERT_TRUE(info.AddMst(masters.get(), QStringLiteral("支部"), 0, QString::fromUtf8(branch)));
        for (const char *person : {"山田", "山田太郎", "O'Brien"})
            ASSERT_TRUE(info.AddMst(masters.get(), QStringLiteral("担当者"), 0, QString::fromUtf8(person)));
        // The titles come out in the order of these calls, not by municipality code: 新宿区 (131041)
        // stands before 港区 (131032), and 横浜市 lands between them once the prefecture no longer
        // filters. Changing the order here changes the expected grids.
        ASSERT_TRUE(info.AddMst(masters.get(), QStringLiteral("市区町村"), 13, QStringLiteral("131041"), QStringLiteral("新宿区")));
        ASSERT_TRUE(info.AddMst(masters.get(), QStringLiteral("市区町村"), 14, QStringLiteral("141003"), QStringLiteral("横浜市")));
        ASSERT_TRUE(info.AddMst(masters.get(), QStringLiteral("市区町村"), 13, QStringLiteral("131032"), QStringLiteral("港区")));
        CloseDatabase(masters, false);
        setPrefecture(13);
    }

    // The prefecture of the data folder's own title.
    void setPrefecture(int code) {
        DatabasePtr titles;
        ASSERT_TRUE(OpenDatabaseByKind(titles, folder, DatabaseKind::kTitle, false));
        // REPLACE lets a test call this again after SetUp has stored 13, with the new code taking
        // the place of the old one. A code of 0 stands for a folder without a prefecture.
        SqliteStatement row = titles->prepare(QStringLiteral("INSERT OR REPLACE INTO T_TITLE (F_CODE, F_ROW, F_KEN_CODE) VALUES (1, 1, ?)"));
        row.bind(code);
        ASSERT_TRUE(row.exec());
        CloseDatabase(titles, false);
    }

    // Opens the list screen of a kind on the first call and hands out the same one afterwards. The
    // local is a reference to the member, so the new model is kept by the fixture and the returned
    // reference stays valid for the whole test. The first call also resizes conditions.selections
    // to the screen's selection rows, so the size follows the list opened last; the tests finish
    // with one kind before they open the other.
    AnalysisListModel &list(AnalysisCrossTable kind) {
        std::unique_ptr<AnalysisListModel> &model = kind == AnalysisCrossTable::Occurrence ? occurrence_ : saleStatus_;
        if (!model) {
            model = std::make_unique<AnalysisListModel>(
                *FindAnalysisScreenDefinition(kind == AnalysisCrossTable::Occurrence ? QStringLiteral("frmS20") : QStringLiteral("frmS30")));
            // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
            // has to return a reference.
            EXPECT_TRUE(model->Open(folder));
            conditions.selections.resize(model->Definition().selectionRows.size());
        }
        return *model;
    }

    // Reads the table as a user sees it: row 0 holds the column titles and column 0 the row
    // titles, so both are part of the comparison.
    static std::vector<QStringList> grid(const CrossTableAnalysisModel &table) {
        std::vector<QStringList> rows;
        for (int row = 0; row < table.GridRowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < table.GridColumnCount(); ++col) cells.append(table.GridText(row, col));
            rows.push_back(cells);
        }
        return rows;
    }
    static std::vector<QStringList> expected(const Grid &cells) {
        std::vector<QStringList> rows;
        for (const auto &row : cells) {
            QStringList texts;
            for (const char *text : row) texts.append(QString::fromUtf8(text));
            rows.push_back(texts);
        }
        return rows;
    }

    // Every cell's list, through the choices a double click sets, holds as many sale groups as the
    // cell shows, or where rows share a title (bands of one amount) as the rows of that title
    // together; a column naming no category warns instead.
    void expectEachCellListsWhatItCounts(const CrossTableAnalysisModel &table) {
        // The list is filled with the fixture's conditions, so they must still be those the table
        // was built with. A failed ASSERT in this helper ends only the helper; the calling test
        // goes on.
        AnalysisListModel &model = list(table.Kind());
        for (int row = 1; row < table.GridRowCount(); ++row) {
            for (int col = 1; col < table.GridColumnCount(); ++col) {
                QString rowChoice, columnChoice, warning;
                ASSERT_TRUE(table.ChoicesOfCell(row, col, &rowChoice, &columnChoice));
                SqlCondition narrowing;
                const std::string where = (table.GridText(row, 0) + u'×' + table.GridText(0, col)).toStdString();
                // An empty column choice marks a column that stands for no category, such as the
                // rate. Its text is no count of groups, so the cell is left after checking that
                // the condition is refused.
                if (columnChoice.isEmpty()) {
                    EXPECT_FALSE(table.ListCondition(rowChoice, columnChoice, &narrowing, &warning)) << where;
                    EXPECT_EQ(warning, QStringLiteral("列項目／行項目が指定されていません。"));
                    continue;
                }
                ASSERT_TRUE(table.ListCondition(rowChoice, columnChoice, &narrowing, &warning)) << where;
                ASSERT_TRUE(model.Fill(conditions, narrowing));
                // A zero count is shown as empty text, which toInt turns into 0.
                int counted = table.GridText(row, col).toInt();
                // A choice is only a title, so rows with the same title cannot be told apart and
                // the list holds the groups of them all. With six bands of 0, row 2 (円以上) shows
                // nothing under 売却, but rows 3 to 6 share its title and add 0, 0, 0 and 4, so the
                // list must hold 4. The totals row is kept out on both sides: it is neither added
                // to another row nor given additions itself.
                for (int other = 1; other + 1 < table.GridRowCount(); ++other)
                    if (other != row && row + 1 < table.GridRowCount() && table.GridText(other, 0) == table.GridText(row, 0))
                        counted += table.GridText(other, col).toInt();
                EXPECT_EQ(model.RowCount(), counted) << where;
            }
        }
    }

    // Shared by Build and Fill so that table and list see the same limits. Each test gets a new
    // fixture and so starts with fresh conditions.
    AnalysisConditions conditions;

private:
    std::unique_ptr<AnalysisListModel> occurrence_, saleStatus_;
};

// One table to build and the grid it must show. Bands matter only to the rows by amount, an empty
// caseNumberTo sets no limit, and the sale status cases leave columnItem empty because their
// columns are fixed.
struct TableCase {
    const char *what;
    AnalysisCrossTable kind;
    const char *rowItem, *columnItem;
    Bands bands;
    const char *caseNumberTo;
    Grid grid;
};

// Each table as its grid shows it, totals last, zero counts empty; then each cell's list holds
// exactly the groups counted there, a total's included.
TEST_F(CrossTables, TablesShowTheCountsAndEachCellListsThem) {
    // A group counts only where both of its values are titles. Of the 24 groups the first table
    // loses 17 (kind not in the master), 18 (no values), and 14 and 31-45 (横浜市), which leaves 6;
    // the limit to case number 100 then takes away 13, leaving 5. By person and branch only 18 is
    // lost, which gives 23. The sale status tables have no column for その他, so 16 is missing there
    // even from the totals.
    const TableCase cases[] = {
        {"kinds by the municipalities of the folder's prefecture (横浜市 is of another)",
         AnalysisCrossTable::Occurrence,
         "物件の種類",
         "市区町村",
         {},
         "",
         {{"", "新宿区", "港区", "合計"},
          {"土地建物", "2", "1", "3"},
          {"マンション", "", "1", "1"},
          {"土地", "1", "1", "2"},
          {"合計", "3", "3", "6"}}},
        {"the same up to case number 100",
         AnalysisCrossTable::Occurrence,
         "物件の種類",
         "市区町村",
         {},
         "100",
         {{"", "新宿区", "港区", "合計"},
          {"土地建物", "1", "1", "2"},
          {"マンション", "", "1", "1"},
          {"土地", "1", "1", "2"},
          {"合計", "2", "3", "5"}}},
        {"persons (one name the start of another) by branches, apostrophes in both",
         AnalysisCrossTable::Occurrence,
         "担当者",
         "本庁・支部",
         {},
         "",
         {{"", "本庁", "O'Hara", "合計"},
          {"山田", "2", "17", "19"},
          {"山田太郎", "2", "", "2"},
          {"O'Brien", "1", "1", "2"},
          {"合計", "5", "18", "23"}}},
        {"sale status by kind: 2 sold and 1 unsold, neither, 1 sold and 15 unsold",
         AnalysisCrossTable::SaleStatus,
         "物件の種類",
         "",
         {},
         "",
         {{"", "売却", "不売", "合計", "売却率(％)", "取下", "延期", "未処理", "合計"},
          {"土地建物", "2", "1", "3", "66.7", "", "", "", "3"},
          {"マンション", "", "", "", "", "1", "1", "", "2"},
          {"土地", "1", "15", "16", "6.3", "", "", "", "16"},
          {"合計", "3", "16", "19", "15.8", "1", "1", "", "21"}}},
        {"sale status by bands: an empty price below the first, a hundred billion yen in the last, "
         "a price on an edge in the band it opens, a rate of 0 empty",
         AnalysisCrossTable::SaleStatus,
         "評価額階層別",
         "",
         kBandsByHand,
         "",
         {{"", "売却", "不売", "合計", "売却率(％)", "取下", "延期", "未処理", "合計"},
          {"10,000,000円未満", "1", "", "1", "100.0", "", "1", "", "2"},
          {"10,000,000円以上", "1", "", "1", "100.0", "", "", "", "1"},
          {"20,000,000円以上", "1", "1", "2", "50.0", "", "1", "", "3"},
          {"30,000,000円以上", "", "", "", "", "", "", "", ""},
          {"50,000,000円以上", "", "15", "15", "", "", "", "", "15"},
          {"100,000,000円以上", "1", "", "1", "100.0", "1", "", "", "2"},
          {"合計", "4", "16", "20", "20.0", "1", "2", "", "23"}}},
        {"nothing typed for the bands: six bands of 0, every price in the last",
         AnalysisCrossTable::SaleStatus,
         "評価額階層別",
         "",
         {},
         "",
         {{"", "売却", "不売", "合計", "売却率(％)", "取下", "延期", "未処理", "合計"},
          {"円未満", "", "", "", "", "", "", "", ""},
          {"円以上", "", "", "", "", "", "", "", ""},
          {"円以上", "", "", "", "", "", "", "", ""},
          {"円以上", "", "", "", "", "", "", "", ""},
          {"円以上", "", "", "", "", "", "", "", ""},
          {"円以上", "4", "16", "20", "20.0", "1", "2", "", "23"},
          {"合計", "4", "16", "20", "20.0", "1", "2", "", "23"}}},
    };
    for (const TableCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Called for its effect: the list is open and conditions.selections has its size before
        // the arguments of Build are evaluated.
        list(c.kind);
        // Set on every pass, since conditions outlives the loop body and the limit of 100 would
        // otherwise carry over into the next tables.
        conditions.caseTo.number = QString::fromUtf8(c.caseNumberTo);
        CrossTableAnalysisModel table(c.kind);
        QString warning;
        ASSERT_TRUE(table.Build(list(c.kind), conditions, {QString::fromUtf8(c.rowItem), QString::fromUtf8(c.columnItem), c.bands},
                                &warning))
            << warning.toStdString();
        // The rate is sold groups over sold plus unsold, to one decimal: for 土地 1 of 16 is 6.25
        // and shows as 6.3. The totals row works from its own sums, 3 of 19 giving 15.8, and is no
        // average of the rows above.
        EXPECT_EQ(grid(table), expected(c.grid));
        expectEachCellListsWhatItCounts(table);
    }
}

// Without a prefecture in the folder's title every municipality is a title.
TEST_F(CrossTables, AFolderWithoutPrefectureCountsByEveryMunicipality) {
    // Replaces the 13 stored by SetUp, before this test opens its list or builds its table.
    setPrefecture(0);
    CrossTableAnalysisModel table(AnalysisCrossTable::Occurrence);
    QString warning;
    ASSERT_TRUE(table.Build(list(AnalysisCrossTable::Occurrence), conditions, {QStringLiteral("物件の種類"), QStringLiteral("市区町村")}, &warning));
    EXPECT_EQ(grid(table).front(), expected({{"", "新宿区", "横浜市", "港区", "合計"}}).front());
    // Row 3 is 土地 and column 2 is 横浜市, which holds groups 31 to 45. None of them is counted while
    // the folder belongs to prefecture 13.
    EXPECT_EQ(table.GridText(3, 2), QStringLiteral("15"));
    expectEachCellListsWhatItCounts(table);
}

// Items that cannot be counted are refused with the screen's warning, and the table built before
// stays as it was.
TEST_F(CrossTables, ItemsThatCannotBeCountedAreRefused) {
    const struct {
        AnalysisCrossTable kind;
        const char *rowItem, *columnItem, *warning;
    } cases[] = {
        {AnalysisCrossTable::Occurrence, "担当者", "担当者", "列項目と行項目に同じものは指定できません。"},
        {AnalysisCrossTable::Occurrence, "", "物件の種類", "列項目／行項目が指定されていません。"},
        {AnalysisCrossTable::Occurrence, "物件の種類", "", "列項目／行項目が指定されていません。"},
        {AnalysisCrossTable::SaleStatus, "", "", "列項目が指定されていません。"},
        {AnalysisCrossTable::SaleStatus, "担当者", "", "列項目が指定されていません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.rowItem) + " / " + c.columnItem);
        CrossTableAnalysisModel table(c.kind);
        QString warning;
        // A good table is built first, so that "unchanged" can be told from "emptied". The same
        // items serve both kinds: a sale status table has fixed columns and is not stopped by a
        // column item.
        ASSERT_TRUE(table.Build(list(c.kind), conditions, {QStringLiteral("物件の種類"), QStringLiteral("本庁・支部")}, &warning));
        const std::vector<QStringList> before = grid(table);
        EXPECT_FALSE(table.Build(list(c.kind), conditions, {QString::fromUtf8(c.rowItem), QString::fromUtf8(c.columnItem)}, &warning));
        EXPECT_EQ(warning, QString::fromUtf8(c.warning));
        EXPECT_EQ(grid(table), before);
    }
    // A table that was never built has no titles to choose from, so even the choice of everything
    // on both sides is refused.
    CrossTableAnalysisModel never(AnalysisCrossTable::SaleStatus);
    SqlCondition narrowing;
    QString warning;
    EXPECT_FALSE(never.ListCondition(CrossTableAnalysisModel::kAll, CrossTableAnalysisModel::kAll, &narrowing, &warning));
    EXPECT_EQ(warning, QStringLiteral("列項目／行項目が指定されていません。"));
}

// The list page's choices: a title with an apostrophe lists its groups; the sale status's derived
// columns 合計 and 売却率 choose no category.
TEST_F(CrossTables, ChoicesOfTheListPage) {
    CrossTableAnalysisModel persons(AnalysisCrossTable::Occurrence);
    QString warning;
    ASSERT_TRUE(persons.Build(list(AnalysisCrossTable::Occurrence), conditions, {QStringLiteral("担当者"), QStringLiteral("本庁・支部")}, &warning));
    // The choice for everything comes first and the titles follow in grid order, so the index of a
    // choice equals the grid row or, in this table, the grid column of its title.
    EXPECT_EQ(persons.RowChoices(), (QStringList{QStringLiteral("全て"), QStringLiteral("山田"), QStringLiteral("山田太郎"), QStringLiteral("O'Brien")}));
    EXPECT_EQ(persons.ColumnChoices(), (QStringList{QStringLiteral("全て"), QStringLiteral("本庁"), QStringLiteral("O'Hara")}));
    SqlCondition narrowing;
    // Only group 13 has this person in this branch; O'Brien's other group, 15, belongs to case 1
    // and so to 本庁.
    ASSERT_TRUE(persons.ListCondition(QStringLiteral("O'Brien"), QStringLiteral("O'Hara"), &narrowing, &warning));
    AnalysisListModel &occurrenceList = list(AnalysisCrossTable::Occurrence);
    ASSERT_TRUE(occurrenceList.Fill(conditions, narrowing));
    ASSERT_EQ(occurrenceList.RowCount(), 1);
    EXPECT_EQ(occurrenceList.Value(0, 3).toInt(), 13);

    CrossTableAnalysisModel bands(AnalysisCrossTable::SaleStatus);
    ASSERT_TRUE(bands.Build(list(AnalysisCrossTable::SaleStatus), conditions, {QStringLiteral("評価額階層別"), QString(), kBandsByHand}, &warning));
    EXPECT_EQ(bands.ColumnChoices(), (QStringList{QStringLiteral("全て"), QStringLiteral("売却"), QStringLiteral("不売"), QStringLiteral("取下"),
                                                  QStringLiteral("延期"), QStringLiteral("未処理")}));
    EXPECT_EQ(bands.RowChoices().value(3), QStringLiteral("20,000,000円以上"));
    // Columns 3 and 4 are the subtotal of 売却 and 不売 and the rate. The row choice is still filled
    // in for them; only the column choice stays empty.
    for (int col : {3, 4}) {
        QString rowChoice, columnChoice;
        ASSERT_TRUE(bands.ChoicesOfCell(3, col, &rowChoice, &columnChoice));
        EXPECT_EQ(rowChoice, QStringLiteral("20,000,000円以上"));
        EXPECT_EQ(columnChoice, QString()) << col;
        // Cleared so that the text checked below comes from this call and not from the pass
        // before.
        warning.clear();
        EXPECT_FALSE(bands.ListCondition(rowChoice, columnChoice, &narrowing, &warning));
        EXPECT_EQ(warning, QStringLiteral("列項目／行項目が指定されていません。"));
    }
    QString rowChoice, columnChoice;
    EXPECT_FALSE(bands.ChoicesOfCell(0, 1, &rowChoice, &columnChoice)) << "a title";
    // The band's list asks for 20,000,000 ≤ price < 30,000,000 and a category the table counts: 11, 12, 15.
    ASSERT_TRUE(bands.ListCondition(QStringLiteral("20,000,000円以上"), QStringLiteral("全て"), &narrowing, &warning));
    AnalysisListModel &saleList = list(AnalysisCrossTable::SaleStatus);
    ASSERT_TRUE(saleList.Fill(conditions, narrowing));
    // Group 16 costs 21,000,000 and so lies within the band, but its category has no column in the
    // table. Choosing 全て therefore means every counted category, not every group.
    EXPECT_EQ(saleList.RowCount(), 3) << "16 (その他) left out";
}

}  // namespace

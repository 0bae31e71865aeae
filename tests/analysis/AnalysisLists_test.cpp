#include "analysis/AmountBands.h"
#include "analysis/AnalysisChartData.h"
#include "analysis/AnalysisListModel.h"
#include "analysis/CrossTable.h"
#include "analysis/OccurrenceAnalysis.h"
#include "analysis/SaleStatusAnalysis.h"
#include "cases/CaseCondition.h"
#include "data/SqliteDatabase.h"

#include "cases/CaseFolder.h"

#include <memory>

namespace {

// Case 1 with sale group 11: lands 21 (kind 2, reasons for a market correction, a continued
// lease), 22 (kind 10, no rent data) and 26 (kind 12, a new lease started on a day 0); buildings
// 23 (two construction lines), 24 (an annex without any) and 27 (its first line on a day 0);
// units 25 (two site lines, rent data) and 28 (no site line); a common-use item 29.
class AnalysisLists : public CaseFolder {
protected:
    void SetUp() override {
        CaseFolder::SetUp();
        addCase(1, QStringLiteral("東京地方裁判所"), QStringLiteral("100"));
        exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_BKN_SHURUI, F_TANTO_NAME) "
                            "VALUES (11, 1, 'A', '土地建物', '山田')"));
        property(21, 2, "F_DOJO=' 有り ', F_TICHU='無', F_KIBO_GEN='有', F_TATE_GEN='無し', F_SIJO_RITU1=0.9, F_TINRYO_CHK=1, "
                        "F_KEIZOKU_KBN=1, F_KEIYAKU_NENGO='平成', F_KEIYAKU_NEN=6, F_KEIYAKU_TUKI=4, F_KEIYAKU_HI=1, "
                        "F_TIDAI_R=1.18");
        property(22, 10, "F_TINRYO_CHK=0");
        property(26, 12, "F_TINRYO_CHK=1, F_KEIYAKU_NENGO='平成', F_KEIYAKU_NEN=6, F_KEIYAKU_TUKI=4, F_KEIYAKU_HI=0");
        property(23, 3, "F_KOZO='木造', F_TINRYO_CHK=1, F_ARA_R=7");
        property(24, 4, "F_KOZO='軽量鉄骨造'");
        property(27, 3, "F_KOZO='鉄骨造'");
        property(25, 5, "F_MAN_NAME='西新宿ハイツ', F_TINRYO_CHK=1");
        property(28, 5, "F_MAN_NAME='東ハイツ'");
        property(29, 14, "F_TINRYO_CHK=1");
        exec(QStringLiteral("INSERT INTO T_KENTIKU (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_KEN_NENGO, F_KEN_NEN, F_KEN_TUKI, "
                            "F_KEN_HI) VALUES (1, 1, 23, 1, '平成', 22, 10, 7), (2, 1, 23, 2, '令和', 3, 4, 1), "
                            "(3, 1, 27, 1, '平成', 2, 5, 0)"));
        exec(QStringLiteral("INSERT INTO T_SIKITI (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW, F_HYOJUN_KAKAKU, F_TISEKI) "
                            "VALUES (1, 1, 25, 2, 999, 10), (2, 1, 25, 1, 1200000, 1850.32)"));
    }
    void property(qint32 code, int kind, const char *assignments) {
        exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, "
                            "F_SORT_NO) VALUES (?, 1, 11, ?, 0, ?, ?)"),
             {code, QString::number(code), kind, code});
        exec(QStringLiteral("UPDATE T_BUKKEN SET %1 WHERE F_CODE=?").arg(QString::fromUtf8(assignments)), {code});
    }
};

struct ListCase {
    const char *screen;
    QList<qint32> listed;
    // Cells worth checking: property, column header, text shown.
    std::vector<std::tuple<qint32, const char *, const char *>> cells;
    // Entry screens by property kind.
    std::vector<std::pair<int, const char *>> jumps;
};

TEST_F(AnalysisLists, EachListSelectsItsKindsAndWorksOutItsCells) {
    const ListCase cases[] = {
        {"frmB20",
         {21},
         {{21, "土汚", "○"}, {21, "地埋", ""}, {21, "埋文", "○"}, {21, "残置", ""}, {21, "その他", ""}, {21, "市場性修正1", "0.90"}},
         {{2, "frmH30"}}},
        {"frmB30",
         {23, 24, 27},
         {{23, "建築年月", "2010/10/07"}, {24, "建築年月", ""}, {27, "建築年月", ""}, {24, "構造", "軽量鉄骨造"}},
         {{3, "frmH40"}, {4, "frmH40"}}},
        {"frmB40", {25}, {{25, "標準画地価格", "1,200,000"}, {25, "地積", "1,850.32"}, {25, "マンション名", "西新宿ハイツ"}}, {{5, "frmH60"}}},
        {"frmB50",
         {21, 26},
         {{21, "継続／新規", "継続"}, {26, "継続／新規", "新規"}, {21, "契約始期", "1994/04/01"}, {26, "契約始期", ""},
          {21, "地代利回り", "1.18"}, {21, "物件の種類", "土地建物"}},
         {{2, "frmH31"}, {10, "frmH31"}, {12, "frmH31"}}},
        {"frmB60", {23, 25}, {{23, "想定粗利回り", "7.0"}}, {{3, "frmH71"}, {5, "frmH71"}}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.screen);
        const AnalysisScreenDefinition *definition = FindAnalysisScreenDefinition(QString::fromLatin1(c.screen));
        ASSERT_TRUE(definition);
        AnalysisListModel model(*definition);
        ASSERT_TRUE(model.Open(folder));
        AnalysisConditions conditions;
        conditions.selections.resize(definition->selectionRows.size());
        ASSERT_TRUE(model.Fill(conditions));
        QList<qint32> listed;
        for (int row = 0; row < model.RowCount(); ++row) listed.append(model.Value(row, AnalysisScreenDefinition::kRecordCodeColumn).toInt());
        EXPECT_EQ(listed, c.listed);
        for (const auto &[code, header, text] : c.cells) {
            int col = 0;
            for (size_t index = 0; index < definition->columns.size(); ++index)
                if (definition->columns[index].header == QString::fromUtf8(header)) col = int(index + 1);
            ASSERT_NE(col, 0) << header;
            const int row = int(listed.indexOf(code));
            ASSERT_GE(row, 0) << code;
            EXPECT_EQ(model.Text(row, col), QString::fromUtf8(text)) << code << " " << header;
        }
        for (const auto &[kind, screen] : c.jumps) EXPECT_EQ(definition->EntryScreenOf(kind), QString::fromLatin1(screen)) << kind;
    }
}

// The condominium names offered are those of the case database; two chosen list the units of both.
TEST_F(AnalysisLists, CondominiumsAreChosenByTheirNames) {
    exec(QStringLiteral("INSERT INTO T_SIKITI (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_ROW) VALUES (3, 1, 28, 1)"));
    const AnalysisScreenDefinition *definition = FindAnalysisScreenDefinition(QStringLiteral("frmB40"));
    AnalysisListModel model(*definition);
    ASSERT_TRUE(model.Open(folder));
    AnalysisConditions conditions;
    conditions.selections.resize(definition->selectionRows.size());
    int names = -1;
    for (size_t index = 0; index < definition->selectionRows.size(); ++index)
        if (definition->selectionRows[index].caption == QStringLiteral("マンション名")) names = int(index);
    ASSERT_GE(names, 0);
    conditions.selections[size_t(names)] = {true, QStringLiteral("西新宿ハイツ")};
    ASSERT_TRUE(model.Fill(conditions));
    EXPECT_EQ(model.RowCount(), 1);
    conditions.selections[size_t(names)] = {true, QStringLiteral("西新宿ハイツ,東ハイツ")};
    ASSERT_TRUE(model.Fill(conditions));
    EXPECT_EQ(model.RowCount(), 2);
}

// The chart of a list takes its points from the rows the list holds: a row without one of the
// two values gives no point.
TEST_F(AnalysisLists, ChartsTakeTheirPointsFromTheListedRows) {
    exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_HYOKA_NENGO='令和', F_HYOKA_NEN=4, F_HYOKA_TUKI=10, F_HYOKA_HI=7 WHERE F_CODE=11"));
    exec(QStringLiteral("UPDATE T_BUKKEN SET F_TATE_SAICHITATU_GENKA=180000, F_ZEN_NEN=22 WHERE F_CODE IN (23, 24, 27)"));
    const AnalysisScreenDefinition *definition = FindAnalysisScreenDefinition(QStringLiteral("frmB30"));
    AnalysisListModel model(*definition);
    ASSERT_TRUE(model.Open(folder));
    AnalysisConditions conditions;
    conditions.selections.resize(definition->selectionRows.size());
    ASSERT_TRUE(model.Fill(conditions));
    ASSERT_EQ(definition->charts.size(), 2u);
    // Only building 23 has a construction date: built 2010/10/07, valued 2022/10/07.
    const std::vector<AnalysisChartPoints> cost = AnalysisChartData::PlotPoints(model, definition->charts[0]);
    ASSERT_EQ(cost.size(), 1u);
    ASSERT_EQ(cost[0].points.size(), 1u);
    EXPECT_NEAR(cost[0].points[0].x(), 12, 0.01);
    EXPECT_EQ(cost[0].points[0].y(), 180000);

    const AnalysisScreenDefinition *land = FindAnalysisScreenDefinition(QStringLiteral("frmB20"));
    AnalysisListModel lands(*land);
    ASSERT_TRUE(lands.Open(folder));
    conditions.selections.resize(land->selectionRows.size());
    ASSERT_TRUE(lands.Fill(conditions));
    const std::vector<AnalysisChartPoints> rates = AnalysisChartData::PlotPoints(lands, land->charts[0]);
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[0].points.size(), 1u) << "rate 1 of land 21";
    EXPECT_EQ(rates[1].points.size(), 0u) << "no rate 2 given";
}

// Points that would fall on the same spot of the drawing are drawn once, the first of them;
// points at the edges and beyond stay on the grid.
// The sale groups of one person: the name matched whole, a group without a case listed too.
TEST_F(AnalysisLists, PersonInChargeListsTheGroupsOfThatPersonOnly) {
    exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_TANTO_NAME) VALUES "
                        "(12, 1, 'B', '山田太郎'), (13, 99, 'C', '山田'), (14, 1, 'D', 'O''Brien')"));
    const AnalysisScreenDefinition *definition = FindAnalysisScreenDefinition(QStringLiteral("frmS10"));
    ASSERT_TRUE(definition);
    AnalysisListModel model(*definition);
    ASSERT_TRUE(model.Open(folder));
    auto groups = [&](const QString &person) {
        AnalysisConditions conditions;
        conditions.person = person;
        EXPECT_TRUE(model.Fill(conditions));
        QList<qint32> codes;
        for (int row = 0; row < model.RowCount(); ++row) codes.append(model.Value(row, 3).toInt());
        return codes;
    };
    // Without a case the group comes first, as the list is ordered by court.
    EXPECT_EQ(groups(QStringLiteral("山田")), (QList<qint32>{13, 11}));
    EXPECT_EQ(groups(QString()), (QList<qint32>{13, 11, 12, 14}));
    EXPECT_EQ(groups(QStringLiteral("O'Brien")), QList<qint32>{14});
    EXPECT_EQ(model.Text(0, 8), QStringLiteral("D"));
    EXPECT_EQ(definition->JumpColumn(), 4);
    EXPECT_EQ(definition->EntryScreenOf(0), QStringLiteral("frmH10"));
}

TEST(AnalysisChartData, PointsOnOneSpotAreDrawnOnce) {
    const std::vector<QPointF> points = {{0, 0}, {0.4, 0.4}, {1.5, 0.2}, {9.99, 9.99}, {10, 10}, {-5, 20}, {0.2, 0.1}};
    const std::vector<QPointF> drawn = AnalysisChartData::ThinForDrawing(points, 0, 10, 0, 10, 10, 10);
    EXPECT_EQ(drawn, (std::vector<QPointF>{{0, 0}, {1.5, 0.2}, {9.99, 9.99}, {-5, 20}}));
    EXPECT_EQ(AnalysisChartData::ThinForDrawing(points, 0, 0, 0, 10, 10, 10).size(), points.size()) << "no width to draw on";
}

TEST(AnalysisChartData, DatesAndConditionsForTheChart) {
    EXPECT_EQ(AnalysisChartData::YearOfDate(QStringLiteral("2024/01/01")), 2024.0);
    EXPECT_EQ(AnalysisChartData::YearOfDate(QString()), std::nullopt);
    EXPECT_EQ(AnalysisChartData::YearOfDate(QStringLiteral("2024/13/01")), std::nullopt);
    const std::vector<AnalysisSelectionRow> rows = GeneralSelectionRows();
    AnalysisConditions conditions;
    conditions.selections.resize(rows.size());
    EXPECT_EQ(AnalysisChartData::DescribeConditions(conditions, rows), QStringLiteral("条件なし"));
    conditions.appraisalFrom = {QStringLiteral("令和"), 3, 0, 0};
    conditions.appraisalTo = {QStringLiteral("令和"), 3, 12, 0};
    conditions.selections[0] = {true, QStringLiteral("本庁,立川支部")};
    EXPECT_EQ(AnalysisChartData::DescribeConditions(conditions, rows),
              QStringLiteral("評価日：令和3年～令和3年12月、本庁・支部：本庁,立川支部"));
}

}  // namespace

namespace {

// Counted by the first title equal to each value, with both totals; values without a title and
// NULL read as "" (no title) are left out of the totals too.
TEST(CrossTable, CountsByTitlesWithTheirTotals) {
    CrossTable table({QStringLiteral("戸建住宅"), QStringLiteral("O'Brien"), QStringLiteral("戸建住宅")},
                     {QStringLiteral("本庁"), QStringLiteral("立川支部")});
    const struct {
        const char *row, *column;
        bool counted;
    } groups[] = {
        {"戸建住宅", "本庁", true}, {"戸建住宅", "本庁", true}, {"O'Brien", "立川支部", true},
        {"マンション", "本庁", false}, {"戸建住宅", "", false},
    };
    for (const auto &g : groups)
        EXPECT_EQ(table.Count(QString::fromUtf8(g.row), QString::fromUtf8(g.column)), g.counted) << g.row << " " << g.column;
    const std::vector<std::vector<qint64>> expected = {{2, 0, 2}, {0, 1, 1}, {0, 0, 0}, {2, 1, 3}};
    for (int row = 0; row <= table.RowCount(); ++row)
        for (int column = 0; column <= table.ColumnCount(); ++column)
            EXPECT_EQ(table.Cell(row, column), expected[size_t(row)][size_t(column)]) << row << "," << column;
    EXPECT_EQ(table.Cell(9, 0), 0) << "outside the table";
}

}  // namespace

namespace {

// Sale groups counted by kind of property against branch: a value with an apostrophe counts, a
// group of a value without a title does not, a case number outside the range does not; the
// drill-down condition of a cell selects exactly the groups counted in it.
TEST_F(AnalysisLists, OccurrenceTablesCountTheSelectedSaleGroups) {
    exec(QStringLiteral("UPDATE T_JIKEN SET F_SIBU='本庁'"));
    addCase(2, QStringLiteral("東京地方裁判所"), QStringLiteral("200"));
    exec(QStringLiteral("UPDATE T_JIKEN SET F_SIBU='O''Hara' WHERE F_CODE=2"));
    exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_BKN_SHURUI) VALUES "
                        "(12, 1, 'B', '土地建物'), (13, 2, 'C', '土地建物'), (14, 2, 'D', '区分所有建物'), (15, 1, 'E', NULL)"));
    using namespace OccurrenceAnalysis;
    const CrossTableItem *kind = Item(QStringLiteral("物件の種類"));
    const CrossTableItem *branch = Item(QStringLiteral("本庁・支部"));
    ASSERT_TRUE(kind && branch);
    EXPECT_EQ(CheckItems(kind, kind), kItemsSame);
    EXPECT_EQ(CheckItems(kind, nullptr), kItemsMissing);
    EXPECT_EQ(CheckItems(kind, branch), QString());

    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false));
    CrossTable table({QStringLiteral("土地建物"), QStringLiteral("土地")}, {QStringLiteral("本庁"), QStringLiteral("O'Hara")});
    ASSERT_TRUE(Count(*db, {}, CaseNumberRange(QString(), QString()), *kind, *branch, table));
    EXPECT_EQ(table.Cell(0, 0), 2) << "groups 11 and 12";
    EXPECT_EQ(table.Cell(0, 1), 1) << "group 13 of the branch with an apostrophe";
    EXPECT_EQ(table.Cell(2, 2), 3) << "区分所有建物 has no title, an empty kind neither";

    CrossTable upTo100({QStringLiteral("土地建物")}, {QStringLiteral("本庁"), QStringLiteral("O'Hara")});
    ASSERT_TRUE(Count(*db, {}, CaseNumberRange(QString(), QStringLiteral("100")), *kind, *branch, upTo100));
    EXPECT_EQ(upTo100.Cell(1, 2), 2) << "case 200 is outside the range";

    const SqlCondition cell = CellCondition(*kind, QStringLiteral("土地建物"), *branch, QStringLiteral("O'Hara"));
    SqliteStatement listed = db->prepare(QStringLiteral("SELECT T_BAIKYAKU.F_CODE FROM T_BAIKYAKU LEFT JOIN T_JIKEN ON "
                                                        "T_BAIKYAKU.F_LINK_CODE=T_JIKEN.F_CODE WHERE ") + cell.text);
    for (const QVariant &value : cell.values) listed.bind(value);
    QList<qint64> codes;
    while (listed.step()) codes.append(listed.integer(0));
    EXPECT_EQ(codes, QList<qint64>{13});
    EXPECT_TRUE(CellCondition(*kind, QString(), *branch, QString()).isEmpty()) << "the grand total lists every group";
    CloseDatabase(db, false);

    // Titles: the master's entries in their stored order, empty ones left out; municipalities by
    // name, of the title's prefecture only (all of them without one).
    DatabasePtr masters;
    ASSERT_TRUE(OpenDatabaseByKind(masters, folder, DatabaseKind::kMaster, false));
    ASSERT_TRUE(masters->exec(QStringLiteral("DELETE FROM T_BUKKEN_SHURUI")));
    ASSERT_TRUE(masters->exec(QStringLiteral("INSERT INTO T_BUKKEN_SHURUI (F_CODE, F_KBN, F_COL1) VALUES "
                                             "(2, 0, '土地'), (1, 0, '土地建物'), (3, 0, '')")));
    ASSERT_TRUE(masters->exec(QStringLiteral("DELETE FROM T_SHIKU")));
    ASSERT_TRUE(masters->exec(QStringLiteral("INSERT INTO T_SHIKU (F_CODE, F_KBN, F_COL1, F_COL2) VALUES "
                                             "(1, 13, '13104', '新宿区'), (2, 14, '14100', '横浜市'), (3, 13, '13103', '港区')")));
    EXPECT_EQ(Titles(masters.get(), *kind, 13), (QStringList{QStringLiteral("土地建物"), QStringLiteral("土地")}));
    const CrossTableItem *city = Item(QStringLiteral("市区町村"));
    EXPECT_EQ(Titles(masters.get(), *city, 13), (QStringList{QStringLiteral("新宿区"), QStringLiteral("港区")}));
    EXPECT_EQ(Titles(masters.get(), *city, 0).size(), 3);
    CloseDatabase(masters, false);
}

}  // namespace

namespace {

// Bands worked by hand: 10,000,000 below, then 10, 20, 30, 50 and 100 million and above; a
// band's list asks for exactly the prices counted in it, an empty price counted as 0.
TEST(AmountBands, PricesFallInTheirBandAndTheListAsksForTheSame) {
    const AmountBands bands({10000000, 10000000, 20000000, 30000000, 50000000, 100000000});
    EXPECT_EQ(bands.Name(1), QStringLiteral("10,000,000円未満"));
    EXPECT_EQ(bands.Name(3), QStringLiteral("20,000,000円以上"));
    EXPECT_EQ(bands.BandNamed(QStringLiteral("20,000,000円以上")), 3);
    const struct {
        double price;
        int band;
    } prices[] = {{25000000, 3}, {5000000, 1}, {150000000, 6}, {0, 1}, {10000000, 2}, {99999999, 5}, {1e11, 6}};
    for (const auto &p : prices) EXPECT_EQ(bands.BandOf(p.price), p.band) << p.price;
    EXPECT_EQ(bands.Condition(3).inlined(),
              QStringLiteral("IFNULL(T_BAIKYAKU.F_IKKATU_KAKAKU, 0) >= 20000000 AND IFNULL(T_BAIKYAKU.F_IKKATU_KAKAKU, 0) < 30000000"));
    EXPECT_EQ(bands.Condition(6).inlined(), QStringLiteral("IFNULL(T_BAIKYAKU.F_IKKATU_KAKAKU, 0) >= 100000000"));
    EXPECT_EQ(bands.Condition(1).inlined(), QStringLiteral("IFNULL(T_BAIKYAKU.F_IKKATU_KAKAKU, 0) < 10000000"));

    // Nothing typed: six bands of 0, every price in band 6.
    const AmountBands empty;
    EXPECT_EQ(empty.Name(1), QStringLiteral("円未満"));
    EXPECT_EQ(empty.BandOf(0), 6);
    // Band 1 above band 2: a price between them is counted in band 1 and listed there.
    const AmountBands crossed({20000000, 10000000, 30000000, 40000000, 50000000, 60000000});
    EXPECT_EQ(crossed.BandOf(15000000), 2);
    EXPECT_EQ(crossed.BandOf(5000000), 1);
    EXPECT_EQ(crossed.Condition(1).inlined(), QStringLiteral("IFNULL(T_BAIKYAKU.F_IKKATU_KAKAKU, 0) < 10000000"));
}

TEST(AmountBands, SaleRateRoundsHalfAwayFromZeroToOneDecimal) {
    EXPECT_EQ(SaleRate(1, 15), 6.3);
    EXPECT_EQ(SaleRate(2, 1), 66.7);
    EXPECT_EQ(SaleRate(1, 7), 12.5);
    EXPECT_EQ(SaleRate(0, 0), std::nullopt);
    EXPECT_EQ(SaleRate(0, 3), 0.0);
}

}  // namespace

namespace {

// Sale groups by amount band against sale result: each band's list holds exactly the groups
// counted in it (an empty price in band 1), and the rows give the sale rate.
TEST_F(AnalysisLists, SaleStatusByAmountBandsListsWhatItCounts) {
    exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_BAIKYAKU_KBN='売却', F_IKKATU_KAKAKU=25000000 WHERE F_CODE=11"));
    exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_BAIKYAKU_KBN, F_IKKATU_KAKAKU) VALUES "
                        "(12, 1, 'B', '不売', 22000000), (13, 1, 'C', '売却', NULL), (14, 1, 'D', '取下', 150000000), "
                        "(15, 1, 'E', '売却', 20000000), (16, 1, 'F', 'その他', 21000000), (17, 1, 'G', '売却', 1e11)"));
    using namespace SaleStatusAnalysis;
    const AmountBands bands({10000000, 10000000, 20000000, 30000000, 50000000, 100000000});
    const CrossTableItem *byAmount = Item(QStringLiteral("評価額階層別"));
    ASSERT_TRUE(byAmount && IsAmountBands(*byAmount));
    QStringList names;
    for (int band = 1; band <= AmountBands::kCount; ++band) names.append(bands.Name(band));
    CrossTable table(names, Categories());
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false));
    ASSERT_TRUE(Count(*db, {}, CaseNumberRange(QString(), QString()), *byAmount, bands, table));

    const RowFigures third = Row(table, 2);  // 20,000,000円以上: groups 11, 12 and 15 (16 has no category)
    EXPECT_EQ(third.sold, 2);
    EXPECT_EQ(third.unsold, 1);
    EXPECT_EQ(third.soldOrUnsold, 3);
    EXPECT_EQ(third.rate, 66.7);
    EXPECT_EQ(third.total, 3);
    EXPECT_EQ(Row(table, 5).withdrawn, 1) << "150,000,000 in the last band";
    EXPECT_EQ(Row(table, 5).sold, 1) << "a hundred billion yen too";
    EXPECT_EQ(Row(table, 3).rate, std::nullopt) << "nothing sold or unsold";
    EXPECT_EQ(Row(table, table.RowCount()).total, 6);

    for (int band = 1; band <= AmountBands::kCount; ++band) {
        const SqlCondition listed = bands.Condition(band);
        SqliteStatement rows = db->prepare(QStringLiteral("SELECT COUNT(*) FROM T_BAIKYAKU WHERE F_BAIKYAKU_KBN IN "
                                                          "('売却','不売','取下','延期','未処理') AND ") + listed.text);
        for (const QVariant &value : listed.values) rows.bind(value);
        ASSERT_TRUE(rows.step());
        EXPECT_EQ(rows.integer(0), table.Cell(band - 1, table.ColumnCount())) << bands.Name(band).toStdString();
    }
    CloseDatabase(db, false);
}

}  // namespace

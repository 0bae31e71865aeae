/*
 * Describes the frmB30 screen, a list of properties of kinds 3 and 4 with their building cost,
 * useful life and market correction figures, plus two charts drawn against building age. The parts
 * refer to each other by position and by text: the construction date column points to a lookup by
 * index, and the charts name columns by their headers. Renaming a header or reordering the lookups
 * therefore means changing both ends.
 */
#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition BuildingCostListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition;
    definition.name = QStringLiteral("frmB30");
    definition.caption = QStringLiteral("評価書項目の分析 > 建物の原価・耐用年数・市場性修正率等");
    definition.heading = QStringLiteral("建物");
    definition.printTitle = QStringLiteral("建物の原価・耐用年数・市場性修正率等一覧表");
    definition.kinds = {3, 4};
    definition.selectionRows = SelectionRows({QStringLiteral("本庁・支部"), QStringLiteral("市区町村"), QStringLiteral("担当者"),
                                              QStringLiteral("物件の種類"), QStringLiteral("最寄り駅名")});
    // The 16 columns given here become grid columns 16 to 31, and the person in charge follows as
    // 32 with width 15.37. The last argument widens common column 14 to 11.62.
    definition.columns = PropertyListColumns(
        {
            Text(QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"), -1),
            AppraisalDate(),
            SaleDate(),
            Text(QStringLiteral("構造"), QStringLiteral("T_BUKKEN.F_KOZO"), -1),
            Text(QStringLiteral("種類"), QStringLiteral("T_BUKKEN.F_SHURUI"), -1),
            Number(QStringLiteral("階層地上"), QStringLiteral("T_BUKKEN.F_KAISO_UE"), 4.75),
            Number(QStringLiteral("階層地下"), QStringLiteral("T_BUKKEN.F_KAISO_SITA"), 4.5),
            Number(QStringLiteral("床面積"), QStringLiteral("T_BUKKEN.F_YUKA_MEN_CALC"), -1, 2, true),
            Number(QStringLiteral("再調達原価"), QStringLiteral("T_BUKKEN.F_TATE_SAICHITATU_GENKA"), 9.25, 0, true),
            Number(QStringLiteral("経済的全耐用年数"), QStringLiteral("T_BUKKEN.F_ZEN_NEN"), -1),
            Number(QStringLiteral("観察減価等"), QStringLiteral("T_BUKKEN.F_KAN_GENKA"), 6.75),
            // The date of the building's first construction line.
            LookedDate(QStringLiteral("建築年月"), 0, QStringLiteral("T_BUKKEN.F_CODE"), -1),
            Number(QStringLiteral("残価率"), QStringLiteral("T_BUKKEN.F_ZANKA_RITU"), 5.75),
            Number(QStringLiteral("現価率"), QStringLiteral("T_BUKKEN.F_GENKA_RITU"), -1, 2),
            Number(QStringLiteral("市場性修正1"), QStringLiteral("T_BUKKEN.F_SIJO_RITU1"), -1, 2),
            Number(QStringLiteral("市場性修正2"), QStringLiteral("T_BUKKEN.F_SIJO_RITU2"), -1, 2),
        },
        15.37, {{14, 11.62}});
    // Must stay at index 0, the index the construction date column passes. F_BUKKEN_CODE is the
    // key compared with T_BUKKEN.F_CODE, and the next four columns make the date because eraDate
    // is true.
    definition.lookups = {{QStringLiteral("SELECT F_BUKKEN_CODE, F_KEN_NENGO, F_KEN_NEN, F_KEN_TUKI, F_KEN_HI FROM T_KENTIKU "
                                          "WHERE F_ROW=1"),
                           true}};
    using namespace AnalysisChartValues;
    // Both texts must equal headers of the columns above; the second is the one AppraisalDate
    // sets. Number with a single argument, used in the charts below, is the chart value, since the
    // column helper of that name needs at least three.
    const AnalysisChartValue age = YearsBetween(QStringLiteral("建築年月"), QStringLiteral("評価日"));
    definition.charts = {
        {QStringLiteral("再調達原価と築年数"), QStringLiteral("築年数（年）"), QStringLiteral("再調達原価（円／㎡）"), age,
         {{QStringLiteral("再調達原価"), Number(QStringLiteral("再調達原価"))}}},
        {QStringLiteral("経済的全耐用年数と築年数"), QStringLiteral("築年数（年）"), QStringLiteral("経済的全耐用年数（年）"), age,
         {{QStringLiteral("経済的全耐用年数"), Number(QStringLiteral("経済的全耐用年数"))}}},
    };
    definition.entryScreens = {{3, QStringLiteral("frmH40")}, {4, QStringLiteral("frmH40")}};
    return definition;
}

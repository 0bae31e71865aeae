/*
 * Describes the ground rent list as data. It shares its rent filter and selection rows with the
 * building rent list, and the property kinds 2, 10 and 12 set it apart from that list's 3, 4 and
 * 5. After the visible columns are assembled, the appraisal date is appended for the chart, which
 * plots the yield by year.
 */
#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition GroundRentListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition;
    definition.name = QStringLiteral("frmB50");
    definition.caption = QStringLiteral("評価書項目の分析 > 地代");
    definition.heading = QStringLiteral("地代");
    definition.printTitle = QStringLiteral("地代一覧表");
    // Explains the 地代利回り column, whose value is read from F_TIDAI_R and not worked out from the
    // rent and price columns here.
    definition.listNotes = {QStringLiteral("「地代利回り」は支払地代年額／土地価格である")};
    definition.kinds = {2, 10, 12};
    // Land whose ground-rent data were recorded.
    definition.filter = QStringLiteral("T_BUKKEN.F_TINRYO_CHK<>0");
    definition.selectionRows = RentSelectionRows();
    definition.columns = PropertyListColumns(
        {
            Text(QStringLiteral("物件の種類"), QStringLiteral("T_BAIKYAKU.F_BKN_SHURUI"), 8),
            Text(QStringLiteral("土地の種別等"), QStringLiteral("T_BAIKYAKU.F_TOTI_SHUBETU"), -1),
            Flag(QStringLiteral("継続／新規"), QStringLiteral("T_BUKKEN.F_KEIZOKU_KBN"), QStringLiteral("継続"), QStringLiteral("新規"),
                 6.37),
            EraDate(QStringLiteral("契約始期"), QStringLiteral("T_BUKKEN"), QStringLiteral("F_KEIYAKU_"), 9.5),
            Number(QStringLiteral("土地価格"), QStringLiteral("T_BUKKEN.F_SHAKUTI_KAKAKU"), 11.5, 0, true),
            Number(QStringLiteral("支払地代年額"), QStringLiteral("T_BUKKEN.F_TIDAI_NEN"), 11.37, 0, true),
            Number(QStringLiteral("地代利回り"), QStringLiteral("T_BUKKEN.F_TIDAI_R"), 8.25, 2),
        },
        13.87, {{5, 4.75}, {8, 17.37}, {14, 21.87}});
    // Shown by the chart only.
    definition.columns.push_back(AppraisalDate(0));
    using namespace AnalysisChartValues;
    definition.charts = {{QStringLiteral("地代利回りの推移"),
                          QStringLiteral("評価日（年）"),
                          QStringLiteral("地代利回り（％）"),
                          YearOf(QStringLiteral("評価日")),
                          {{QStringLiteral("地代利回り"), Number(QStringLiteral("地代利回り"))}}}};
    // The keys are the same three kinds as above, and all of them open one screen; keep both lists
    // in step when a kind is added.
    definition.entryScreens = {{2, QStringLiteral("frmH31")}, {10, QStringLiteral("frmH31")}, {12, QStringLiteral("frmH31")}};
    return definition;
}

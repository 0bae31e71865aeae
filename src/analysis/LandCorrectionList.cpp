/*
 * Describes the list of market correction rates for land, property kind 2. Five presence columns
 * show which reasons for a correction are recorded, and two rate columns give the corrections
 * themselves. The same two rates are the chart's series, plotted by appraisal year. Unlike the
 * rent lists, no chart-only column is appended, since the appraisal date is already among the
 * visible columns.
 */
#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition LandCorrectionListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition;
    definition.name = QStringLiteral("frmB20");
    definition.caption = QStringLiteral("評価書項目の分析 > 土地の市場性修正率");
    definition.heading = QStringLiteral("市場性修正率");
    definition.printTitle = QStringLiteral("土地の市場性修正率一覧表");
    definition.conditionNote = QStringLiteral("[物件の種類]は市場性修正があるもののみ");
    definition.listNotes = {QStringLiteral("市場性修正1・・・評価書の「基礎となる価格」の計算欄の値"),
                            QStringLiteral("市場性修正2・・・評価書の「内訳価格及び一括価格」の計算欄の値")};
    definition.kinds = {2};
    definition.selectionRows = GeneralSelectionRows();
    definition.columns = PropertyListColumns(
        {
            Text(QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"), -1),
            AppraisalDate(),
            SaleDate(),
            // The reasons for a market correction, as the land screen records them.
            Presence(QStringLiteral("土汚"), QStringLiteral("T_BUKKEN.F_DOJO")),
            Presence(QStringLiteral("地埋"), QStringLiteral("T_BUKKEN.F_TICHU")),
            Presence(QStringLiteral("埋文"), QStringLiteral("T_BUKKEN.F_KIBO_GEN")),
            Presence(QStringLiteral("残置"), QStringLiteral("T_BUKKEN.F_TATE_GEN")),
            Presence(QStringLiteral("その他"), QStringLiteral("T_BUKKEN.F_SONOTA_GEN")),
            Number(QStringLiteral("市場性修正1"), QStringLiteral("T_BUKKEN.F_SIJO_RITU1"), -1, 2),
            Number(QStringLiteral("市場性修正2"), QStringLiteral("T_BUKKEN.F_SIJO_RITU2"), -1, 2),
        },
        14.5, {{5, 4.75}, {14, 10.87}});
    using namespace AnalysisChartValues;
    // The string inside Number in each series repeats a column caption and has to follow it when
    // the caption changes.
    definition.charts = {{QStringLiteral("市場性修正率の推移"),
                          QStringLiteral("評価日（年）"),
                          QStringLiteral("市場性修正率"),
                          YearOf(QStringLiteral("評価日")),
                          {{QStringLiteral("市場性修正1"), Number(QStringLiteral("市場性修正1"))},
                           {QStringLiteral("市場性修正2"), Number(QStringLiteral("市場性修正2"))}}}};
    // One screen is enough because the kinds above hold only 2.
    definition.entryScreens = {{2, QStringLiteral("frmH30")}};
    return definition;
}

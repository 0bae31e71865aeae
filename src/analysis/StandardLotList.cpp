/*
 * Describes the standard lot price screen as plain data, filling a fresh definition field by
 * field. Its list, lookup and chart depend on one another: a list column takes its price from the
 * lookup query, and the chart plots two of the list columns against each other.
 */
#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition StandardLotListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition;
    definition.name = QStringLiteral("frmB10");
    definition.caption = QStringLiteral("評価書項目の分析 > 標準画地の価格");
    definition.heading = QStringLiteral("標準画地");
    definition.printTitle = QStringLiteral("標準画地一覧表");
    definition.listNotes = {QStringLiteral("標準画地査定価格は売却価格から逆算した標準画地の価格である")};
    definition.kinds = {2, 10, 12};
    definition.selectionRows = GeneralSelectionRows();
    definition.columns = PropertyListColumns({
        Text(QStringLiteral("道路の種類"), QStringLiteral("T_BUKKEN.F_DORO_SHURUI"), -1),
        Number(QStringLiteral("道路の幅員"), QStringLiteral("T_BUKKEN.F_DORO_FUKUIN"), 6.37, 1),
        Text(QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"), -1),
        AppraisalDate(),
        Number(QStringLiteral("標準画地価格(円／㎡)"), QStringLiteral("T_BUKKEN.F_HYOJUN_KAKAKU"), 11.5, 0, true),
        SaleDate(),
        // The standard-lot price worked back from the sale price, kept with the standard lot.
        Looked(QStringLiteral("標準画地査定価格"), 0, QStringLiteral("T_BUKKEN.F_HYOJUN_CODE"), 8.25, true),
    });
    // The only lookup, and so the one at index 0, the number given to the looked-up column above.
    // F_CODE is the key that T_BUKKEN.F_HYOJUN_CODE refers to, and the price follows it.
    definition.lookups = {{QStringLiteral("SELECT F_CODE, F_HYOJUN_SATEI_KAKAKU FROM T_HYOJUN")}};
    // What was estimated against what the market paid.
    using namespace AnalysisChartValues;
    // The one-argument Number comes from AnalysisChartValues and names a list column by its title.
    // The spelling has to follow the column's: the price column has half-width brackets, while the
    // axis title has full-width ones.
    definition.charts = {{QStringLiteral("標準画地価格と標準画地査定価格"),
                          QStringLiteral("標準画地価格（円／㎡）"),
                          QStringLiteral("標準画地査定価格（円／㎡）"),
                          Number(QStringLiteral("標準画地価格(円／㎡)")),
                          {{QStringLiteral("標準画地査定価格"), Number(QStringLiteral("標準画地査定価格"))}}}};
    // Maps a property kind to the name of its entry screen; the three kinds this list is set to,
    // 2, 10 and 12, share frmH30.
    definition.entryScreens = {{2, QStringLiteral("frmH30")}, {10, QStringLiteral("frmH30")}, {12, QStringLiteral("frmH30")},
                               {3, QStringLiteral("frmH40")}, {4, QStringLiteral("frmH40")},  {5, QStringLiteral("frmH60")}};
    return definition;
}

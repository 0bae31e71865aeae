/*
 * Describes the building rent list as data: its texts, the property kinds and filter that choose
 * rows, the selection rows, the columns, one yield chart and the entry screen for each kind. The
 * column list is built first and then extended, and the chart names its values by caption, so
 * captions, columns and chart have to change together. A NULL F_TINRYO_CHK fails the <> comparison
 * just as 0 does, which leaves such rows out.
 */
#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition BuildingRentListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition;
    definition.name = QStringLiteral("frmB60");
    definition.caption = QStringLiteral("評価書項目の分析 > 建物賃料");
    definition.heading = QStringLiteral("建物賃料");
    definition.printTitle = QStringLiteral("建物賃料一覧表");
    // The notes only explain the figures: both yields and the yearly income are read from stored
    // T_BUKKEN columns below, so editing a formula here changes no number.
    definition.listNotes = {QStringLiteral("年間総収益＝入居済分収益＋空室想定収益"), QStringLiteral("想定粗利回り：年間総収益／土地価格＋建物価格"),
                            QStringLiteral("現況粗利回り：入居済分収益／土地価格＋建物価格")};
    definition.kinds = {3, 4, 5};
    // Buildings and units whose rent data were recorded.
    definition.filter = QStringLiteral("T_BUKKEN.F_TINRYO_CHK<>0");
    definition.selectionRows = RentSelectionRows();
    definition.columns = PropertyListColumns(
        {
            Text(QStringLiteral("物件の種類"), QStringLiteral("T_BAIKYAKU.F_BKN_SHURUI"), 8),
            Text(QStringLiteral("土地の種別等"), QStringLiteral("T_BAIKYAKU.F_TOTI_SHUBETU"), -1),
            Number(QStringLiteral("入居済分収益"), QStringLiteral("T_BUKKEN.F_NYUKYO_SHUEKI"), 9.12, 0, true),
            Number(QStringLiteral("空室想定収益"), QStringLiteral("T_BUKKEN.F_AKI_SHUEKI"), 9.12, 0, true),
            Number(QStringLiteral("年間総収益"), QStringLiteral("T_BUKKEN.F_SO_SHUEKI"), 11.5, 0, true),
            Number(QStringLiteral("土地価格"), QStringLiteral("T_BUKKEN.F_TOTI_KAKAKU"), 11.37, 0, true),
            Number(QStringLiteral("建物価格"), QStringLiteral("T_BUKKEN.F_TATE_KAKAKU"), 10.62, 0, true),
            Number(QStringLiteral("現況粗利回り"), QStringLiteral("T_BUKKEN.F_GENARA_R"), -1, 1),
            Number(QStringLiteral("想定粗利回り"), QStringLiteral("T_BUKKEN.F_ARA_R"), 8.25, 1),
        },
        14.62, {{5, 5.12}, {8, 17.5}, {14, 13.12}});
    // Shown by the chart only.
    definition.columns.push_back(AppraisalDate(0));
    using namespace AnalysisChartValues;
    // The series strings repeat the captions of the two yield columns; a caption renamed in one
    // place has to be renamed in the other.
    definition.charts = {{QStringLiteral("建物賃料利回りの推移"),
                          QStringLiteral("評価日（年）"),
                          QStringLiteral("粗利回り（％）"),
                          YearOf(QStringLiteral("評価日")),
                          {{QStringLiteral("現況粗利回り"), Number(QStringLiteral("現況粗利回り"))},
                           {QStringLiteral("想定粗利回り"), Number(QStringLiteral("想定粗利回り"))}}}};
    // Units too open the building-rent screen.
    definition.entryScreens = {{3, QStringLiteral("frmH71")}, {4, QStringLiteral("frmH71")}, {5, QStringLiteral("frmH71")}};
    return definition;
}

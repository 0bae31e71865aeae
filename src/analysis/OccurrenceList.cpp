#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition OccurrenceListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition;
    definition.name = QStringLiteral("frmS20");
    definition.caption = QStringLiteral("集計 > 発生状況の分析");
    definition.heading = QStringLiteral("発生状況");
    definition.printTitle = QStringLiteral("発生状況一覧表");
    definition.tablePrintTitle = QStringLiteral("発生状況分析表");
    definition.jumpPanels = {QStringLiteral("1 検索"), QStringLiteral("2 分析"), QStringLiteral("3 一覧")};
    definition.baseTable = QStringLiteral("T_BAIKYAKU");
    definition.crossTable = AnalysisCrossTable::Occurrence;
    definition.selectionRows = GeneralSelectionRows();
    definition.columns = SaleGroupListColumns({
        Text(QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"), 8),
        AppraisalDate(),
        SaleDate(),
        Text(QStringLiteral("物件の種類"), QStringLiteral("T_BAIKYAKU.F_BKN_SHURUI"), 9.12),
        Text(QStringLiteral("物件の類型等"), QStringLiteral("T_BAIKYAKU.F_BKN_RUIKEI"), 21),
        Text(QStringLiteral("土地の種別等"), QStringLiteral("T_BAIKYAKU.F_TOTI_SHUBETU"), 10),
        Text(QStringLiteral("鉄道路線名"), QStringLiteral("T_BAIKYAKU.F_KANSEN"), 10),
        Text(QStringLiteral("駅名"), QStringLiteral("T_BAIKYAKU.F_EKI_NAME"), 9),
        Text(QStringLiteral("担当者"), QStringLiteral("T_BAIKYAKU.F_TANTO_NAME"), 10),
    });
    return definition;
}

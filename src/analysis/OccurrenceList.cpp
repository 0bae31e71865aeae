/*
 * Describes the occurrence analysis screen as plain data. AggregationDefinition supplies the base
 * definition from this screen's names, titles and its Occurrence cross table, and the function
 * then puts in the list columns and returns the result by value.
 */
#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition OccurrenceListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition =
        AggregationDefinition(QStringLiteral("frmS20"), QStringLiteral("集計 > 発生状況の分析"), QStringLiteral("発生状況"),
                              AnalysisCrossTable::Occurrence, QStringLiteral("発生状況一覧表"), QStringLiteral("発生状況分析表"));
    // Assigned as a whole, so it replaces columns the base definition may hold; the other fields
    // stay as AggregationDefinition left them.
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

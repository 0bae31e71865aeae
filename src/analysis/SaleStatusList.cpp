/*
 * Describes the sale status analysis screen as plain data. The base definition comes from
 * AggregationDefinition with the SaleStatus cross table, and the list columns are then set to show
 * what each sale group was appraised at beside what its sale brought.
 */
#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition SaleStatusListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition =
        AggregationDefinition(QStringLiteral("frmS30"), QStringLiteral("集計 > 売却状況の分析"), QStringLiteral("売却状況"),
                              AnalysisCrossTable::SaleStatus, QStringLiteral("売却状況一覧表"), QStringLiteral("売却状況分析表"));
    // Replaces the column list as a whole. Appraisal date and amount come before sale date, price
    // and count, so the two sides can be read across one row.
    definition.columns = SaleGroupListColumns({
        Text(QStringLiteral("物件の種類"), QStringLiteral("T_BAIKYAKU.F_BKN_SHURUI"), 9.12),
        Text(QStringLiteral("物件の類型等"), QStringLiteral("T_BAIKYAKU.F_BKN_RUIKEI"), 21),
        Text(QStringLiteral("土地の種別等"), QStringLiteral("T_BAIKYAKU.F_TOTI_SHUBETU"), 10),
        Text(QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"), 8),
        AppraisalDate(),
        Number(QStringLiteral("評価額"), QStringLiteral("T_BAIKYAKU.F_IKKATU_KAKAKU"), 12, 0, true),
        SaleDate(),
        Number(QStringLiteral("売却価格"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KAKAKU"), 12, 0, true),
        Number(QStringLiteral("売却回数"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KAISU"), 6, 0, true),
        Text(QStringLiteral("担当者"), QStringLiteral("T_BAIKYAKU.F_TANTO_NAME"), 10),
    });
    return definition;
}

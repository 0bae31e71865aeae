#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition PersonInChargeListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition;
    definition.name = QStringLiteral("frmS10");
    definition.caption = QStringLiteral("集計 > 担当者別管理");
    definition.heading = QStringLiteral("担当者別");
    definition.printTitle = QStringLiteral("担当者別一覧表");
    // The sale groups one person handled: no selection grid, the person's name instead.
    definition.baseTable = QStringLiteral("T_BAIKYAKU");
    definition.personField = true;
    definition.columns = {
        Derived(QStringLiteral("印"), AnalysisCellSource::Mark, 0),
        Number(QStringLiteral("事件コード"), QStringLiteral("T_JIKEN.F_CODE"), 0),
        Number(QStringLiteral("ｸﾞﾙｰﾌﾟｺｰﾄﾞ"), QStringLiteral("T_BAIKYAKU.F_CODE"), 0),
        Derived(QStringLiteral("入力画面"), AnalysisCellSource::Jump, 4.25),
        Text(QStringLiteral("裁判所名"), QStringLiteral("T_JIKEN.F_SAIBAN"), 0),
        Text(QStringLiteral("本庁・支部"), QStringLiteral("T_JIKEN.F_SIBU"), 10.63),
        Derived(QStringLiteral("事件番号"), AnalysisCellSource::CaseNumber, 17.25),
        Text(QStringLiteral("売却グループ"), QStringLiteral("T_BAIKYAKU.F_GROUP"), -1),
        Text(QStringLiteral("都道府県"), QStringLiteral("T_BAIKYAKU.F_KEN"), 0),
        Text(QStringLiteral("市町村"), QStringLiteral("T_BAIKYAKU.F_SIKU"), 8),
        Text(QStringLiteral("所在"), QStringLiteral("T_BAIKYAKU.F_OAZA"), 10.75),
        Text(QStringLiteral("地番"), QStringLiteral("T_BAIKYAKU.F_TIBAN"), -1),
        Text(QStringLiteral("物件の種類"), QStringLiteral("T_BAIKYAKU.F_BKN_SHURUI"), 9.12),
        AppraisalDate(),
        Text(QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"), 8),
        SaleDate(),
    };
    // Every row opens the sale-group screen.
    return definition;
}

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
    definition.columns = SaleGroupListColumns({
        Text(QStringLiteral("物件の種類"), QStringLiteral("T_BAIKYAKU.F_BKN_SHURUI"), 9.12),
        AppraisalDate(),
        Text(QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"), 8),
        SaleDate(),
    });
    // Every row opens the sale-group screen.
    return definition;
}

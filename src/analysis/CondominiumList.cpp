/*
 * Describes the condominium list as data, with site figures joined to the unit's own figures. Join
 * and filter work as a pair, the columns mix T_BUKKEN, T_SIKITI and T_BAIKYAKU, and two more
 * columns are appended to feed the charts. Both charts set the same replacement cost against a
 * different horizontal value.
 */
#include "analysis/AnalysisScreenDefinition.h"

AnalysisScreenDefinition CondominiumListDefinition() {
    using namespace AnalysisColumns;
    AnalysisScreenDefinition definition;
    definition.name = QStringLiteral("frmB40");
    definition.caption = QStringLiteral("評価書項目の分析 > マンション");
    definition.heading = QStringLiteral("マンション");
    definition.printTitle = QStringLiteral("マンション一覧表");
    definition.listNotes = {QStringLiteral("市場性修正2：評価書の敷地利用権付建物の価格の計算欄の値")};
    definition.kinds = {5};
    // A unit is listed once, with its first site line; a unit without site lines is not listed.
    definition.joins = QStringLiteral("LEFT JOIN T_SIKITI ON T_BUKKEN.F_CODE=T_SIKITI.F_BUKKEN_CODE");
    // For a unit without site lines the left join yields NULL in F_ROW, and NULL=1 is not true, so
    // this filter drops it. Without the filter a unit with three site lines would come out three
    // times.
    definition.filter = QStringLiteral("T_SIKITI.F_ROW=1");
    definition.selectionRows = SelectionRows({QStringLiteral("本庁・支部"), QStringLiteral("市区町村"), QStringLiteral("担当者"),
                                              QStringLiteral("マンション名"), QStringLiteral("最寄り駅名")});
    definition.columns = PropertyListColumns(
        {
            Text(QStringLiteral("マンション名"), QStringLiteral("T_BUKKEN.F_MAN_NAME"), 12.87),
            Text(QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"), -1),
            AppraisalDate(),
            SaleDate(),
            Number(QStringLiteral("再調達原価"), QStringLiteral("T_BUKKEN.F_TATE_SAICHITATU_GENKA"), 9.25, 0, true),
            Number(QStringLiteral("現価率"), QStringLiteral("T_BUKKEN.F_GENKA_RITU"), -1, 1),
            Number(QStringLiteral("標準画地価格"), QStringLiteral("T_SIKITI.F_HYOJUN_KAKAKU"), 11, 0, true),
            Number(QStringLiteral("個別格差"), QStringLiteral("T_SIKITI.F_KOBETU_RITU"), 4.5, 2),
            Number(QStringLiteral("地積"), QStringLiteral("T_SIKITI.F_TISEKI"), -1, 2, true),
            Number(QStringLiteral("建付減価"), QStringLiteral("T_SIKITI.F_TATE_RITU"), 4.75, 2),
            Number(QStringLiteral("市場性修正2"), QStringLiteral("T_BUKKEN.F_SIJO_RITU2"), 6.37, 2),
        },
        16.62, {{5, 5}, {8, 17.5}, {14, 11.62}});
    // Shown by the chart only.
    definition.columns.push_back(Number(QStringLiteral("床面積"), QStringLiteral("T_BUKKEN.F_YUKA_MEN_CALC"), 0, 2));
    definition.columns.push_back(Number(QStringLiteral("経過年数"), QStringLiteral("T_BUKKEN.F_KEIKA_NEN"), 0, 1));
    using namespace AnalysisChartValues;
    // One series serves both charts. Number with a single argument is the chart value; the column
    // builder of the same name, also in scope, is called with more arguments.
    const AnalysisChartSeries cost{QStringLiteral("再調達原価"), Number(QStringLiteral("再調達原価"))};
    // 床面積 and 経過年数 are the captions of the two columns appended above, so they must match them
    // exactly.
    definition.charts = {
        {QStringLiteral("再調達原価と床面積"), QStringLiteral("床面積（㎡）"), QStringLiteral("再調達原価（円／㎡）"),
         Number(QStringLiteral("床面積")), {cost}},
        {QStringLiteral("再調達原価と経過年数"), QStringLiteral("経過年数（年）"), QStringLiteral("再調達原価（円／㎡）"),
         Number(QStringLiteral("経過年数")), {cost}},
    };
    definition.entryScreens = {{5, QStringLiteral("frmH60")}};
    return definition;
}

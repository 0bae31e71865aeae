/*
 * Holds the table of analysis screens that can be looked up by name, and the parts such screens
 * are put together from: the leading columns of property and sale-group lists, selection rows
 * picked by caption, and a starting definition for aggregation screens. A screen function fills a
 * definition with these helpers and returns it by value; the first lookup gathers the nine results
 * into a static table, which is not changed afterwards. Lookups then hand out names from it or
 * pointers into it. Column order matters, because grid columns are addressed by number from 1.
 */
#include "analysis/AnalysisScreenDefinition.h"

namespace {

// Built on the first call and kept until the program ends. The vector is const, so its elements
// never move and the pointers FindAnalysisScreenDefinition returns stay valid. A screen must be
// entered here to be found by name, and this order is the one AnalysisScreenNames gives.
const std::vector<AnalysisScreenDefinition> &AllDefinitions() {
    static const std::vector<AnalysisScreenDefinition> definitions = {
        StandardLotListDefinition(), LandCorrectionListDefinition(), BuildingCostListDefinition(),
        CondominiumListDefinition(), GroundRentListDefinition(),     BuildingRentListDefinition(),
        PersonInChargeListDefinition(), OccurrenceListDefinition(),  SaleStatusListDefinition(),
    };
    return definitions;
}

}  // namespace

// Turns the index of the first Jump cell into a grid number: index 4 in a property list gives 5,
// index 3 in a sale-group list gives 4. The result is 0, which is no grid column, when the screen
// has no jump button.
int AnalysisScreenDefinition::JumpColumn() const {
    for (size_t index = 0; index < columns.size(); ++index)
        if (columns[index].source == AnalysisCellSource::Jump) return int(index + 1);
    return 0;
}

// A screen enters only the kinds that need another form; with an empty map every kind opens
// frmH10.
QString AnalysisScreenDefinition::EntryScreenOf(int kind) const {
    const auto found = entryScreens.find(kind);
    return found != entryScreens.end() ? found->second : QStringLiteral("frmH10");
}

// The first four positions must stay put: kCaseCodeColumn, kRecordCodeColumn and kKindColumn refer
// to 2, 3 and 4. Hidden columns (width 0) count in the numbering too. A screen's own columns start
// at 16, and the person in charge comes last, so its number depends on how many the screen adds.
std::vector<AnalysisListColumn> PropertyListColumns(const std::vector<AnalysisListColumn> &own, double inChargeWidth,
                                                    const std::map<int, double> &widths) {
    using namespace AnalysisColumns;
    constexpr double kDefault = -1;
    std::vector<AnalysisListColumn> columns = {
        Derived(QStringLiteral("印"), AnalysisCellSource::Mark, 0),
        Number(QStringLiteral("事件コード"), QStringLiteral("T_BUKKEN.F_LINK_CODE"), 0),
        Number(QStringLiteral("物件コード"), QStringLiteral("T_BUKKEN.F_CODE"), 0),
        Number(QStringLiteral("物件種類番号"), QStringLiteral("T_BUKKEN.F_BUKKEN_TYPE"), 0),
        Derived(QStringLiteral("入力画面"), AnalysisCellSource::Jump, 5.12),
        Text(QStringLiteral("裁判所名"), QStringLiteral("T_JIKEN.F_SAIBAN"), 0),
        Text(QStringLiteral("本庁・支部"), QStringLiteral("T_JIKEN.F_SIBU"), 10.63),
        Derived(QStringLiteral("事件番号"), AnalysisCellSource::CaseNumber, 17.12),
        Text(QStringLiteral("売却グループ"), QStringLiteral("T_BAIKYAKU.F_GROUP"), kDefault),
        Text(QStringLiteral("物件番号"), QStringLiteral("T_BUKKEN.F_BUKKEN_NO"), 4.87),
        Number(QStringLiteral("枝番"), QStringLiteral("T_BUKKEN.F_EDA_NO"), 0),
        Text(QStringLiteral("都道府県"), QStringLiteral("T_BAIKYAKU.F_KEN"), 0),
        Text(QStringLiteral("市町村"), QStringLiteral("T_BAIKYAKU.F_SIKU"), 8),
        Text(QStringLiteral("所在"), QStringLiteral("T_BAIKYAKU.F_OAZA"), 10.37),
        Text(QStringLiteral("地番"), QStringLiteral("T_BAIKYAKU.F_TIBAN"), kDefault),
    };
    // Runs before the screen's own columns are added, so only the common columns 1 to 15 can be
    // given a width here. For example {14, 11.62} changes index 13, the place column, from 10.37.
    // A number outside that range makes at() throw std::out_of_range.
    for (const auto &[number, width] : widths) columns.at(size_t(number - 1)).width = width;
    columns.insert(columns.end(), own.begin(), own.end());
    columns.push_back(Text(QStringLiteral("担当者"), QStringLiteral("T_BAIKYAKU.F_TANTO_NAME"), inChargeWidth));
    return columns;
}

// Here column 3 holds the sale group's code and column 4 is the jump button, so kKindColumn does
// not apply to these lists. The screen's own columns start at 13, and no person-in-charge column
// is added at the end.
std::vector<AnalysisListColumn> SaleGroupListColumns(const std::vector<AnalysisListColumn> &own,
                                                     const std::map<int, double> &widths) {
    using namespace AnalysisColumns;
    constexpr double kDefault = -1;
    std::vector<AnalysisListColumn> columns = {
        Derived(QStringLiteral("印"), AnalysisCellSource::Mark, 0),
        Number(QStringLiteral("事件コード"), QStringLiteral("T_JIKEN.F_CODE"), 0),
        Number(QStringLiteral("ｸﾞﾙｰﾌﾟｺｰﾄﾞ"), QStringLiteral("T_BAIKYAKU.F_CODE"), 0),
        Derived(QStringLiteral("入力画面"), AnalysisCellSource::Jump, 4.25),
        Text(QStringLiteral("裁判所名"), QStringLiteral("T_JIKEN.F_SAIBAN"), 0),
        Text(QStringLiteral("本庁・支部"), QStringLiteral("T_JIKEN.F_SIBU"), 10.63),
        Derived(QStringLiteral("事件番号"), AnalysisCellSource::CaseNumber, 17.25),
        Text(QStringLiteral("売却グループ"), QStringLiteral("T_BAIKYAKU.F_GROUP"), kDefault),
        Text(QStringLiteral("都道府県"), QStringLiteral("T_BAIKYAKU.F_KEN"), 0),
        Text(QStringLiteral("市町村"), QStringLiteral("T_BAIKYAKU.F_SIKU"), 8),
        Text(QStringLiteral("所在"), QStringLiteral("T_BAIKYAKU.F_OAZA"), 10.75),
        Text(QStringLiteral("地番"), QStringLiteral("T_BAIKYAKU.F_TIBAN"), kDefault),
    };
    // Only columns 1 to 12 exist at this point; at() throws for any other number.
    for (const auto &[number, width] : widths) columns.at(size_t(number - 1)).width = width;
    columns.insert(columns.end(), own.begin(), own.end());
    return columns;
}

// Changing baseTable from its default makes each list row a sale group instead of a property. The
// three jump panels match the additional cross-table page. Columns, kinds, lookups and charts are
// left empty for the calling screen to fill in.
AnalysisScreenDefinition AggregationDefinition(const QString &name, const QString &caption, const QString &heading,
                                               AnalysisCrossTable crossTable, const QString &listTitle, const QString &tableTitle) {
    AnalysisScreenDefinition definition;
    definition.name = name;
    definition.caption = caption;
    definition.heading = heading;
    definition.printTitle = listTitle;
    definition.tablePrintTitle = tableTitle;
    definition.jumpPanels = {QStringLiteral("1 検索"), QStringLiteral("2 分析"), QStringLiteral("3 一覧")};
    definition.baseTable = QStringLiteral("T_BAIKYAKU");
    definition.crossTable = crossTable;
    definition.selectionRows = GeneralSelectionRows();
    return definition;
}

std::vector<AnalysisSelectionRow> GeneralSelectionRows() {
    return SelectionRows({QStringLiteral("本庁・支部"), QStringLiteral("市区町村"), QStringLiteral("担当者"), QStringLiteral("物件の種類"),
                          QStringLiteral("物件の類型等"), QStringLiteral("土地の種別等"), QStringLiteral("最寄り駅名")});
}

std::vector<AnalysisSelectionRow> RentSelectionRows() {
    return SelectionRows({QStringLiteral("本庁・支部"), QStringLiteral("担当者"), QStringLiteral("市区町村"), QStringLiteral("最寄り駅名")});
}

// The captions work as keys and must equal an offered caption exactly. One that matches nothing
// adds no row and reports nothing, so a caption changed in the table has to be changed in the
// callers as well.
std::vector<AnalysisSelectionRow> SelectionRows(const QStringList &captions) {
    static const std::vector<AnalysisSelectionRow> offered = {
        {QStringLiteral("本庁・支部"), QStringLiteral("T_JIKEN.F_SIBU"), QStringLiteral("T_SIBU")},
        {QStringLiteral("市区町村"), QStringLiteral("T_BAIKYAKU.F_SIKU"), QStringLiteral("T_SHIKU")},
        {QStringLiteral("担当者"), QStringLiteral("T_BAIKYAKU.F_TANTO_NAME"), QStringLiteral("T_TANTO")},
        {QStringLiteral("物件の種類"), QStringLiteral("T_BAIKYAKU.F_BKN_SHURUI"), QStringLiteral("T_BUKKEN_SHURUI")},
        {QStringLiteral("物件の類型等"), QStringLiteral("T_BAIKYAKU.F_BKN_RUIKEI"), QStringLiteral("T_RUIKEI")},
        {QStringLiteral("土地の種別等"), QStringLiteral("T_BAIKYAKU.F_TOTI_SHUBETU"), QStringLiteral("T_TOTI_SHUBETU")},
        {QStringLiteral("最寄り駅名"), QStringLiteral("T_BAIKYAKU.F_EKI_NAME"), QStringLiteral("T_EKI_NAME")},
        // The names found in the case database.
        {QStringLiteral("マンション名"), QStringLiteral("T_BUKKEN.F_MAN_NAME"), QString()},
    };
    std::vector<AnalysisSelectionRow> rows;
    // The captions drive the outer loop, so the rows follow the caller's order and not the
    // table's: the rent lists get the person in charge before the municipality.
    for (const QString &caption : captions)
        for (const AnalysisSelectionRow &row : offered)
            if (row.caption == caption) rows.push_back(row);
    return rows;
}

// The name "FRMB30" finds frmB30. The pointer leads into the static table, so the caller must not
// delete it.
const AnalysisScreenDefinition *FindAnalysisScreenDefinition(const QString &name) {
    for (const AnalysisScreenDefinition &definition : AllDefinitions())
        if (definition.name.compare(name, Qt::CaseInsensitive) == 0) return &definition;
    return nullptr;
}

QStringList AnalysisScreenNames() {
    QStringList names;
    for (const AnalysisScreenDefinition &definition : AllDefinitions()) names.append(definition.name);
    return names;
}

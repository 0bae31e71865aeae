/*
 * Holds the lookups over the entry screens' definitions and the helpers that fill a definition in.
 * The screens' own functions return their definitions by value; these are gathered once into a
 * shared list, which the search by name and the list of names both read. AddEraDate and
 * SetNavigation change a definition and so belong to its building, while Field and RecordTable
 * only read it. EntryScreenOfIndex turns a panel index into a name that can be passed on to
 * FindEntryScreenDefinition.
 */
#include "entry/EntryScreenDefinition.h"

#include "data/TableDefinitions.h"

#include <map>

// Fields without a column are never found: an empty name matches nothing, not even another empty
// one.
const EntryField *EntryScreenDefinition::Field(const QString &column) const {
    for (const EntryField &field : fields)
        if (!column.isEmpty() && field.column == column) return &field;
    return nullptr;
}

const TableDefinition &EntryScreenDefinition::RecordTable() const {
    if (table == QLatin1String("T_BAIKYAKU")) return TableDefinitions::T_BAIKYAKU();
    if (table == QLatin1String("T_SHUEKI")) return TableDefinitions::T_SHUEKI();
    // A table name that is neither of the two above ends here, so a definition over another table
    // needs its own branch.
    return TableDefinitions::T_BUKKEN();
}

void EntryScreenDefinition::AddEraDate(int page, int line, const QString &label, const EraDateColumns &date, bool eraMaster) {
    using namespace EntryFields;
    fields.push_back(Text(page, line, label, date.era).Master(eraMaster ? QStringLiteral("和暦") : QString()).Width(4));
    fields.push_back(Number(page, line, QString(), date.year).Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("年")));
    fields.push_back(Number(page, line, QString(), date.month).Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("月")));
    fields.push_back(Number(page, line, QString(), date.day).Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("日")));
    // Kept besides the four fields because saving derives the Western date from this list, not
    // from the fields.
    eraDates.push_back(date);
}

void EntryScreenDefinition::SetNavigation(const QStringList &targets) {
    static const std::map<QString, NavTarget> kTargets = {
        {QStringLiteral("own"), NavTarget::Own},      {QStringLiteral("G"), NavTarget::Group},
        {QStringLiteral("C"), NavTarget::Current},    {QStringLiteral("L"), NavTarget::Land},
        {QStringLiteral("B"), NavTarget::Building},   {QStringLiteral("M"), NavTarget::Condo},
        {QStringLiteral("BM"), NavTarget::BuildingOrCondo}, {QStringLiteral("I"), NavTarget::Income},
    };
    navigation.fill(NavTarget::None);
    // Panels beyond the end of the list stay None, words beyond the tenth are ignored, and an
    // unknown word gives None as well.
    for (int index = 0; index < targets.size() && index < kNavigationPanels; ++index) {
        const auto target = kTargets.find(targets.at(index));
        navigation[size_t(index)] = target == kTargets.end() ? NavTarget::None : target->second;
    }
}

namespace {

const std::vector<EntryScreenDefinition> &AllDefinitions() {
    // Built on the first call and kept until the program ends, so the pointers
    // FindEntryScreenDefinition hands out stay valid.
    static const std::vector<EntryScreenDefinition> definitions = {
        SaleGroupEntryDefinition(),
        SaleResultEntryDefinition(),
        LandEntryDefinition(),
        GroundRentEntryDefinition(),
        BuildingEntryDefinition(),
        CommonUseEntryDefinition(),
        CondominiumEntryDefinition(),
        BuildingRentEntryDefinition(),
        IncomeEntryDefinition(),
        CoefficientEntryDefinition(),
    };
    return definitions;
}

}  // namespace

const EntryScreenDefinition *FindEntryScreenDefinition(const QString &name) {
    for (const EntryScreenDefinition &definition : AllDefinitions())
        if (definition.name.compare(name, Qt::CaseInsensitive) == 0) return &definition;
    return nullptr;
}

QStringList EntryScreenNames() {
    QStringList names;
    for (const EntryScreenDefinition &definition : AllDefinitions()) names.append(definition.name);
    return names;
}

QString EntryScreenOfIndex(int navIndex) {
    static const char *const kScreens[] = {"frmH10", "frmH30", "frmH40", "frmH60", "frmH31",
                                           "frmH71", "frmH80", "frmH20", "frmH70"};
    // There are nine names for ten panels: index 9 gives "", just as -1 does.
    if (navIndex < 0 || navIndex >= int(std::size(kScreens))) return QString();
    return QString::fromLatin1(kScreens[navIndex]);
}

QStringList NavigationCaptions() {
    return {QStringLiteral("売却ｸﾞﾙｰﾌﾟ"), QStringLiteral("土地"), QStringLiteral("建物"), QStringLiteral("マンション"),
            QStringLiteral("地代"),       QStringLiteral("賃料"), QStringLiteral("係数"), QStringLiteral("売却"),
            QStringLiteral("収益"),       QStringLiteral("供用")};
}

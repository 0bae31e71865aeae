/*
 * Builds the parts of an entry screen's description and finds finished ones again. AddEraDate and
 * SetNavigation fill in a single spec, while the list of specs is made once, on first use, and
 * serves both the lookup by name and the list of names. The index functions tie a navigation
 * position to a screen name and a caption.
 */
#include "entry/EntryScreenSpec.h"

#include <map>

// The pointer goes into the field list, so adding fields afterwards can leave it dangling. An
// empty name gives null, even when a field has no column.
const EntryField *EntryScreenSpec::Field(const QString &column) const {
    for (const EntryField &field : fields)
        if (!column.isEmpty() && field.column == column) return &field;
    return nullptr;
}

// Only the era field carries the label; the three numbers follow it on the same line.
void EntryScreenSpec::AddEraDate(int page, int line, const QString &label, const EraDateColumns &date) {
    using namespace EntryFields;
    fields.push_back(Text(page, line, label, date.era).Master(QStringLiteral("和暦")).Width(4));
    fields.push_back(Number(page, line, QString(), date.year).Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("年")));
    fields.push_back(Number(page, line, QString(), date.month).Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("月")));
    fields.push_back(Number(page, line, QString(), date.day).Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("日")));
    eraDates.push_back(date);
}

void EntryScreenSpec::SetNavigation(const QStringList &targets) {
    static const std::map<QString, NavTarget> kTargets = {
        {QStringLiteral("own"), NavTarget::Own},      {QStringLiteral("G"), NavTarget::Group},
        {QStringLiteral("C"), NavTarget::Current},    {QStringLiteral("L"), NavTarget::Land},
        {QStringLiteral("B"), NavTarget::Building},   {QStringLiteral("M"), NavTarget::Condo},
        {QStringLiteral("BM"), NavTarget::BuildingOrCondo}, {QStringLiteral("I"), NavTarget::Income},
    };
    // Clearing first means that positions past the end of a short list stay None.
    navigation.fill(NavTarget::None);
    for (int index = 0; index < targets.size() && index < kNavigationPanels; ++index) {
        const auto target = kTargets.find(targets.at(index));
        navigation[size_t(index)] = target == kTargets.end() ? NavTarget::None : target->second;
    }
}

namespace {

const std::vector<EntryScreenSpec> &AllSpecs() {
    static const std::vector<EntryScreenSpec> specs = {SaleGroupEntrySpec(), SaleResultEntrySpec(), LandEntrySpec()};
    return specs;
}

}  // namespace

// Null when no name matches. A found pointer stays valid because the list is static.
const EntryScreenSpec *FindEntryScreenSpec(const QString &name) {
    for (const EntryScreenSpec &spec : AllSpecs())
        if (spec.name.compare(name, Qt::CaseInsensitive) == 0) return &spec;
    return nullptr;
}

QStringList EntryScreenNames() {
    QStringList names;
    for (const EntryScreenSpec &spec : AllSpecs()) names.append(spec.name);
    return names;
}

// Index 4 gives frmH31. Index 9 has a caption below but gives an empty name here.
QString EntryScreenOfIndex(int navIndex) {
    static const char *const kScreens[] = {"frmH10", "frmH30", "frmH40", "frmH60", "frmH31",
                                           "frmH71", "frmH80", "frmH20", "frmH70"};
    if (navIndex < 0 || navIndex >= int(std::size(kScreens))) return QString();
    return QString::fromLatin1(kScreens[navIndex]);
}

QStringList NavigationCaptions() {
    return {QStringLiteral("売却ｸﾞﾙｰﾌﾟ"), QStringLiteral("土地"), QStringLiteral("建物"), QStringLiteral("マンション"),
            QStringLiteral("地代"),       QStringLiteral("賃料"), QStringLiteral("係数"), QStringLiteral("売却"),
            QStringLiteral("収益"),       QStringLiteral("供用")};
}

/*
 * Describes the condominium screen: fields for the whole building, the site and the unit, with a
 * grid of site lines and one of construction dates. Editing a site line prices that line and looks
 * up the number of the land it refers to. The compute routine then adds up the line prices and
 * works out the building price from the unit's fields. Line prices therefore have to be in their
 * cells before the totals are formed. Rates and rounding rest with CondominiumFigures, which gets
 * the model's options.
 */
#include "entry/CondominiumFigures.h"
#include "entry/EntryRoutines.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/EntryScreenModel.h"

#include "data/SqliteDatabase.h"

namespace {

// The grids in the order of the table: the site lines, then the construction dates.
constexpr int kSiteGrid = 0;

namespace SiteCol {
// Numbers count from 1 in the order of site.columns in SiteGrid. The two buttons are 1 and 2 and
// the manual-entry box is 13, which is why no constant has those numbers; a column inserted there
// shifts the ones after it.
constexpr int kPropertyId = 3;
constexpr int kPropertyNo = 4;
constexpr int kStandardPrice = 5;
constexpr int kIndividualRate = 6;
constexpr int kBuiltOnRate = 7;
constexpr int kShareNumerator = 8;
constexpr int kShareDenominator = 9;
constexpr int kRightNumerator = 10;
constexpr int kRightDenominator = 11;
constexpr int kLeaseholdRate = 12;
constexpr int kArea = 14;
constexpr int kPrice = 15;
}  // namespace SiteCol

// 物件番号 of the property a site line refers to within the case, with its branch number ("1-2")
// when it has one; "" when there is none.
QString ReferencedNumber(const EntryScreenModel &model, qint32 code) {
    SqliteDatabase *db = model.CaseDatabase();
    // Code 0 means the line refers to no land, so the database is not asked.
    if (!db || code == 0) return QString();
    // The second condition keeps the lookup within the open case: a code that belongs to another
    // case finds nothing and gives an empty text.
    SqliteStatement query =
        db->cached(QStringLiteral("SELECT F_BUKKEN_NO, F_EDA_NO FROM T_BUKKEN WHERE F_CODE=? AND F_LINK_CODE=?"));
    // The values fill the question marks from left to right, first the property code and then the
    // case code.
    query.bind(code).bind(model.CaseCode());
    if (!query.step()) return QString();
    const qint64 branch = query.integer(1);
    // Number 3 with branch 2 becomes "3-2", while branch 0 leaves plain "3".
    return branch != 0 ? QStringLiteral("%1-%2").arg(query.text(0)).arg(branch) : query.text(0);
}

// The number is looked up each time from the property ID in the line. Once a reference is cleared
// the ID reads 0, and the cell is emptied with it.
void ShowReferencedNumber(const EntryScreenModel &model, EntryGridRows &lines, int line) {
    lines.Put(line, SiteCol::kPropertyNo, ReferencedNumber(model, qint32(lines.Number(line, SiteCol::kPropertyId))));
}

// Prices the line anew from all its input cells, whichever of them was edited, so no cell needs a
// case of its own.
void SiteLineEdited(const EntryScreenModel &model, EntryGridRows &lines, int line) {
    using namespace SiteCol;
    CondominiumFigures::SiteLine site;
    // The standard price through to the area are read from the grid and not from the fields of the
    // same names on page 2, which belong to the property's own record.
    site.standardPrice = lines.Number(line, kStandardPrice);
    site.individualRate = lines.Number(line, kIndividualRate);
    site.builtOnRate = lines.Number(line, kBuiltOnRate);
    site.shareNumerator = lines.Number(line, kShareNumerator);
    site.shareDenominator = lines.Number(line, kShareDenominator);
    site.rightNumerator = lines.Number(line, kRightNumerator);
    site.rightDenominator = lines.Number(line, kRightDenominator);
    site.leaseholdRate = lines.Number(line, kLeaseholdRate);
    site.area = lines.Number(line, kArea);
    // The price cell is not among the inputs read above, so pricing a line twice does not change
    // its result. ComputeTotals later reads this cell.
    lines.Put(line, kPrice, CondominiumFigures::SiteLinePrice(site, model.Options()));
    // Done on every edit, since the edited cell may have been the reference itself.
    ShowReferencedNumber(model, lines, line);
}

// Only the looked-up numbers are filled in; the line prices stay as loaded until a line is edited.
// Lines without a reference get an empty text.
void SiteLinesLoaded(const EntryScreenModel &model, EntryGridRows &lines) {
    for (int line = 1; line <= lines.LineCount(); ++line) ShowReferencedNumber(model, lines, line);
}

// The building price of the unit and the total of the site lines.
void ComputeTotals(EntryScreenModel &model) {
    // The building price rests on four fields of page 3: replacement cost, floor area, remaining
    // rate and the first market rate. The second market rate plays no part in it.
    CondominiumFigures::Building building;
    building.replacementCost = model.Number(QStringLiteral("F_TATE_SAICHITATU_GENKA"));
    building.floorArea = model.Number(QStringLiteral("F_YUKA_MEN_CALC"));
    building.remainingRate = model.Number(QStringLiteral("F_GENKA_RITU"));
    building.marketRate1 = model.Number(QStringLiteral("F_SIJO_RITU1"));
    model.SetValue(QStringLiteral("F_KISO_KAKAKU"), CondominiumFigures::BuildingPrice(building, model.Options()));

    // Taken as const because the totals only read the lines; a line's price is written by
    // SiteLineEdited.
    const EntryGridRows &site = model.Grid(kSiteGrid);
    QList<double> prices;
    // Collects the prices already in the cells and does not price the lines again. With no data
    // lines the list stays empty, and SiteTotal is still called so that the field is set anew.
    for (int line = 1; line <= site.LastDataLine(); ++line) prices.append(site.Number(line, SiteCol::kPrice));
    model.SetValue(QStringLiteral("F_SIKITI_KAKAKU"), CondominiumFigures::SiteTotal(prices));
}

// Sets up the site lines on page 2, one row for each piece of land.
EntryGridDefinition SiteGrid() {
    EntryGridDefinition site;
    site.name = QStringLiteral("spdSikiti");
    site.page = 2;
    site.table = QStringLiteral("T_SIKITI");
    site.keepsRowGaps = false;
    namespace Cell = EntryGridColumns;
    // Shared by the two buttons and the property ID cell, so picking a land, clearing it and
    // typing an ID all concern the same column.
    const QString reference = QStringLiteral("F_SANSHO_BUKKEN_CODE");
    // The order of this list is what the SiteCol numbers stand for. The number cell after the ID
    // has no column behind it; ShowReferencedNumber fills it.
    site.columns = {Cell::Button(QStringLiteral("土地参照"), EntryGridButton::PickLand, reference, 7),
                    Cell::Button(QStringLiteral("参照解除"), EntryGridButton::ClearReference, reference, 7),
                    Cell::Number(QStringLiteral("物件ID"), reference, 5),
                    Cell::Shown(QStringLiteral("物件番号"), 6),
                    Cell::Amount(QStringLiteral("標準画地価格\n(円／㎡)"), QStringLiteral("F_HYOJUN_KAKAKU"), 10),
                    Cell::Number(QStringLiteral("個別格差"), QStringLiteral("F_KOBETU_RITU"), 6, 3),
                    Cell::Number(QStringLiteral("建付減価"), QStringLiteral("F_TATE_RITU"), 6, 3),
                    Cell::Number(QStringLiteral("共有持分\n(分子)"), QStringLiteral("F_KYOYU_BUNSI"), 7),
                    Cell::Number(QStringLiteral("共有持分\n(分母)"), QStringLiteral("F_KYOYU_BUNBO"), 7),
                    Cell::Number(QStringLiteral("権利割合\n(分子)"), QStringLiteral("F_SIKITI_RITU"), 7),
                    Cell::Number(QStringLiteral("権利割合\n(分母)"), QStringLiteral("F_SIKITI_RITU2"), 7),
                    Cell::Number(QStringLiteral("借地権\n割合"), QStringLiteral("F_SHAKUTI_RITU"), 6, 3),
                    Cell::Check(QStringLiteral("手入力"), QStringLiteral("F_TISEKI_CHK"), 5),
                    Cell::Number(QStringLiteral("地積(㎡)"), QStringLiteral("F_TISEKI"), 8, 2),
                    Cell::Computed(QStringLiteral("敷地利用権\n価格"), QStringLiteral("F_SIKITI_KAKAKU"), 10)};
    // The edit handler prices the line and shows the number, the load handler shows the numbers
    // only.
    site.lineEdited = SiteLineEdited;
    site.afterLoad = SiteLinesLoaded;
    return site;
}

}  // namespace

// Builds the screen page by page, then adds the grids and the compute routine that depends on
// their order.
EntryScreenDefinition CondominiumEntryDefinition() {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.name = QStringLiteral("frmH60");
    definition.caption = QStringLiteral("物件データの入力 > マンションデータの入力");
    definition.heading = QStringLiteral("ﾏﾝｼｮﾝ");
    definition.navIndex = 3;
    definition.family = EntryFamily::Property;
    definition.table = QStringLiteral("T_BUKKEN");
    // This screen takes a single kind, and newKind is the same one.
    definition.kinds = {BukkenKind::kMan};
    definition.newKind = BukkenKind::kMan;
    definition.hintSubject = QStringLiteral("マンション");
    definition.pages = {{QStringLiteral("1 一棟全体")},
                        {QStringLiteral("2 敷地"), true},
                        {QStringLiteral("3 専有部分"), true},
                        {QStringLiteral("4 特記事項")}};
    const QString yesNo = QStringLiteral("有無");
    const QString yen = QStringLiteral("#,##0");
    const QString rate = QStringLiteral("#,##0.0##");
    const QString area = QStringLiteral("#,##0.00");
    // A reference to the vector and not to an element, so growth by push_back does not invalidate
    // it.
    std::vector<EntryField> &fields = definition.fields;

    fields.push_back(Text(1, 0, QStringLiteral("マンション名："), QStringLiteral("F_MAN_NAME")).Width(20));
    fields.push_back(Text(1, 1, QStringLiteral("建物の用途："), QStringLiteral("F_TATE_YOTO")).Master(QStringLiteral("用途現況")).Width(24));
    fields.push_back(Number(1, 2, QStringLiteral("総戸数"), QStringLiteral("F_KOSU")).Format(yen).Width(5).Unit(QStringLiteral("戸")));
    fields.push_back(Text(1, 3, QStringLiteral("構造："), QStringLiteral("F_KOZO_IT")).Master(QStringLiteral("構造")).Width(24));
    fields.push_back(Notes(1, 4, QStringLiteral("仕　　様："), QStringLiteral("F_SIYO_IT")));
    fields.push_back(Notes(1, 5, QStringLiteral("設　備："), QStringLiteral("F_SETUBI_IT")));
    fields.push_back(Notes(1, 6, QStringLiteral("管理の形態等："), QStringLiteral("F_KANRI_KETAI_BUN")));
    // Repairs 1 to 3 land on rows 7 to 9, with the number as suffix of their columns: repair 2 is
    // on row 8 and uses F_SHUZEN_NENGO2. Only the first has a caption. The storeys follow on row
    // 10, so a fourth repair would need the later rows moved.
    for (int repair = 1; repair <= 3; ++repair) {
        const QString n = QString::number(repair);
        definition.AddEraDate(1, 6 + repair, repair == 1 ? QStringLiteral("大規模修繕の年月：") : QString(),
                              {QStringLiteral("F_SHUZEN_NENGO") + n, QStringLiteral("F_SHUZEN_NEN") + n,
                               QStringLiteral("F_SHUZEN_TUKI") + n, QStringLiteral("F_SHUZEN_HI") + n,
                               QStringLiteral("F_SHUZEN_YYYYMMDD") + n});
    }
    // Storeys above and below ground share row 10 and read as one phrase, such as 地上 5 階 地下 1 階建て.
    fields.push_back(Number(1, 10, QStringLiteral("階層："), QStringLiteral("F_KAISO_UE")).Lead(QStringLiteral("地上"))
                         .Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("階")));
    fields.push_back(Number(1, 10, QStringLiteral("地下"), QStringLiteral("F_KAISO_SITA")).Format(QStringLiteral("#")).Width(3)
                         .Unit(QStringLiteral("階建て")));
    fields.push_back(Number(1, 11, QStringLiteral("経過年数："), QStringLiteral("F_KEIKA_NEN")).Option(QStringLiteral("耐用年数"))
                         .Width(6).Unit(QStringLiteral("年")));
    fields.push_back(Number(1, 12, QStringLiteral("経済的全耐用年数："), QStringLiteral("F_ZEN_NEN")).Option(QStringLiteral("耐用年数"))
                         .Width(6).Unit(QStringLiteral("年")));
    fields.push_back(Text(1, 13, QStringLiteral("管理組合の有無："), QStringLiteral("F_KANRI_UMU")).Master(yesNo).Width(6));
    fields.push_back(Text(1, 14, QStringLiteral("管理組合名："), QStringLiteral("F_KANRI_NAME")).Width(20));

    // Written by ComputeTotals from the prices of the site lines, hence Computed. The other fields
    // of this row are typed.
    fields.push_back(Number(2, 0, QStringLiteral("敷地利用権価格\n（計）"), QStringLiteral("F_SIKITI_KAKAKU")).Format(yen).Width(13)
                         .Computed());
    // Several columns from here on have namesakes in the site grid, but those belong to T_SIKITI
    // and these to T_BUKKEN. ComputeTotals reads none of the typed fields in this row.
    fields.push_back(Number(2, 0, QStringLiteral("標準画地価格\n（円／㎡）"), QStringLiteral("F_HYOJUN_KAKAKU")).Format(yen).Width(11));
    fields.push_back(Number(2, 0, QStringLiteral("個別格差"), QStringLiteral("F_KOBETU_RITU")).Option(QStringLiteral("個別格差")).Width(7));
    fields.push_back(Number(2, 0, QStringLiteral("地積\n（㎡）"), QStringLiteral("F_TISEKI_CALC")).Format(area).Width(10));
    fields.push_back(Number(2, 0, QStringLiteral("建付減価\n補正率"), QStringLiteral("F_TATE_RITU")).Option(QStringLiteral("建付減価"))
                         .Width(7));
    fields.push_back(Number(2, 0, QStringLiteral("権利割合"), QStringLiteral("F_KEN_WARI")).Format(rate).Width(7));
    fields.push_back(Number(2, 0, QStringLiteral("評価額\n（円）"), QStringLiteral("F_HYOKAGAKU")).Format(yen).Width(13));
    fields.push_back(Hint(2, 1, QStringLiteral("地積：")));
    fields.push_back(Hint(2, 1, QStringLiteral("現況優先で代入、手入力も可")));
    fields.push_back(Text(2, 2, QStringLiteral("権利の内容："), QStringLiteral("F_SIKITI_NAIYO")).Master(QStringLiteral("敷地権の種類")));

    // The row runs from the replacement cost to the price it leads to; the cost, the floor area
    // and the two rates after them are the inputs of ComputeTotals.
    fields.push_back(Number(3, 0, QStringLiteral("再調達原価\n（円／㎡）"), QStringLiteral("F_TATE_SAICHITATU_GENKA")).Format(yen)
                         .Width(11));
    fields.push_back(Number(3, 0, QStringLiteral("床面積\n（㎡）"), QStringLiteral("F_YUKA_MEN_CALC")).Format(area).Width(10));
    fields.push_back(Number(3, 0, QStringLiteral("現価率"), QStringLiteral("F_GENKA_RITU")).Option(QStringLiteral("建物現価率")).Width(7));
    fields.push_back(Number(3, 0, QStringLiteral("市場性\n修正率1"), QStringLiteral("F_SIJO_RITU1"))
                         .Option(QStringLiteral("市場性修正率")).Width(7).Breakdown(3, QStringLiteral("市場性\n修正率1")));
    // The one computed price goes to two columns, F_KISO_KAKAKU and F_TATE_KISO_KAKAKU.
    // ComputeTotals sets only the first, so the second depends on this declaration.
    fields.push_back(Number(3, 0, QStringLiteral("建物の価格\n（円）"), QStringLiteral("F_KISO_KAKAKU")).Format(yen).Width(13)
                         .Computed().AlsoStoredIn(QStringLiteral("F_TATE_KISO_KAKAKU")));
    // Stands after the price because it does not enter it: changing this rate leaves the building
    // price as it is.
    fields.push_back(Number(3, 0, QStringLiteral("市場性\n修正率2"), QStringLiteral("F_SIJO_RITU2"))
                         .Option(QStringLiteral("市場性修正率")).Width(7).Breakdown(5, QStringLiteral("市場性\n修正率2")));
    fields.push_back(Hint(3, 1, QStringLiteral("床面積：")));
    fields.push_back(Hint(3, 1, QStringLiteral("現況優先で代入、手入力も可")));
    fields.push_back(Notes(3, 2, QStringLiteral("対象専有部分の構造："), QStringLiteral("F_KOZO")));
    fields.push_back(Text(3, 3, QStringLiteral("対象専有部分の位置："), QStringLiteral("F_SENYU_ITI")).Master(QStringLiteral("専有部分位置")));
    fields.push_back(Hint(3, 3, QStringLiteral("階数・階に置ける位置・向きを入力してください")));
    fields.push_back(Text(3, 4, QStringLiteral("対象専有部分の間取り："), QStringLiteral("F_SENYU_MADORI")).Master(QStringLiteral("間取り")));
    fields.push_back(Number(3, 5, QStringLiteral("対象専有部分の階数："), QStringLiteral("F_SENYU_KAISU")).Format(QStringLiteral("#"))
                         .Width(3).Unit(QStringLiteral("階")));
    fields.push_back(Text(3, 6, QStringLiteral("対象専有部分の向き："), QStringLiteral("F_SENYU_MUKI")).Master(QStringLiteral("方位")).Width(6));
    fields.push_back(Number(3, 7, QStringLiteral("残価率："), QStringLiteral("F_ZANKA_RITU")).Format(QStringLiteral("#,##0.##"))
                         .Width(6).Unit(QStringLiteral("％")));
    fields.push_back(Text(3, 8, QStringLiteral("リフォームの有無："), QStringLiteral("F_REFORM")).Master(yesNo).Width(6));
    // The lead text makes the entry read as a deduction: a typed 20 shows as 100-20 ％. The field
    // holds the 20, and no routine here does the subtraction.
    fields.push_back(Number(3, 9, QStringLiteral("観察減価及び中古建物の市場性減価："), QStringLiteral("F_KAN_GENKA"))
                         .Lead(QStringLiteral("100-")).Option(QStringLiteral("観察減価")).Width(6).Unit(QStringLiteral("％")));
    // These two notes tell the rates apart by the calculation in the report that each one belongs
    // to.
    fields.push_back(Hint(3, 10, QStringLiteral("市場性修正率1・・・評価書の「建物の価格」の計算欄の値")));
    fields.push_back(Hint(3, 11, QStringLiteral("市場性修正率2・・・評価書の「敷地権付建物の価格」の計算欄の値")));

    fields.push_back(Notes(4, 0, QStringLiteral("特記事項："), QStringLiteral("F_TOKKI")).Master(QStringLiteral("特記事項文章")));

    // The site grid has to be pushed first, because ComputeTotals fetches it by index 0. In the
    // other order it would read its prices from the construction dates.
    definition.grids.push_back(SiteGrid());
    definition.grids.push_back(ConstructionDateGrid(3, QStringLiteral("建築時期：　１行目に新築を入力します")));
    // Fills the building price on page 3 and the site total on page 2.
    definition.compute = ComputeTotals;
    // "own" is at position 3 counted from 0, the same as navIndex.
    definition.SetNavigation({"G", "L", "B", "own", "L", "C", "G", "G", "I"});
    return definition;
}

/*
 * Describes the building-rent screen as data: its pages, the fields bound to columns of T_BUKKEN,
 * and the routine that fills the computed ones. The definition and that routine meet only through
 * column names, so a name changed in a field has to change in ComputeYields too. When the routine
 * runs, it takes the typed incomes and prices from the model, has BuildingRentFigures work out the
 * results and writes them back to the model. Nothing is kept here between calls.
 */
#include "entry/BuildingRentFigures.h"
#include "entry/EntryRoutines.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/EntryScreenModel.h"

namespace {

// With 600,000 let, 400,000 assumed for vacant rooms, and prices of 8,000,000 and 2,000,000, the
// total is 1,000,000 and the yields are 6 and 10 percent before rounding.
void ComputeYields(EntryScreenModel &model) {
    BuildingRentFigures::Typed typed;
    typed.letIncome = model.Number(QStringLiteral("F_NYUKYO_SHUEKI"));
    typed.vacantIncome = model.Number(QStringLiteral("F_AKI_SHUEKI"));
    typed.landPrice = model.Number(QStringLiteral("F_TOTI_KAKAKU"));
    typed.buildingPrice = model.Number(QStringLiteral("F_TATE_KAKAKU"));
    const BuildingRentFigures figures = BuildingRentFigures::Compute(typed, model.Options());
    // The three columns written here are the fields marked Computed in the definition. None of
    // them is read above, so running the routine again on the same input gives the same result.
    model.SetValue(QStringLiteral("F_SO_SHUEKI"), figures.totalIncome);
    model.SetValue(QStringLiteral("F_GENARA_R"), figures.currentYield);
    model.SetValue(QStringLiteral("F_ARA_R"), figures.assumedYield);
}

}  // namespace

// Fills the definition page by page; the first two arguments of a field call are its page and its
// row.
EntryScreenDefinition BuildingRentEntryDefinition() {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.name = QStringLiteral("frmH71");
    definition.caption = QStringLiteral("物件データの入力 > 建物賃料データの入力");
    definition.heading = QStringLiteral("建物賃料");
    definition.navIndex = 5;
    definition.family = EntryFamily::Property;
    definition.table = QStringLiteral("T_BUKKEN");
    // The kind set as newKind below, kMan, is also in this list.
    definition.kinds = {BukkenKind::kTate, BukkenKind::kFuzoku, BukkenKind::kMan};
    definition.newKind = BukkenKind::kMan;
    definition.hintSubject = QStringLiteral("建物");
    // Pages count from 1 in the field calls, so the first argument 1 to 3 matches the number at
    // the head of these captions.
    definition.pages = {{QStringLiteral("1 賃料等")}, {QStringLiteral("2 建物等")}, {QStringLiteral("3 特記事項")}};
    const QString yen = QStringLiteral("#,##0");
    const QString area = QStringLiteral("#,##0.00");
    const QString perYear = QStringLiteral("年間収益（支払賃料ベース）");
    // Refers to the vector itself and not to an element, so it stays valid while push_back makes
    // the vector grow.
    std::vector<EntryField> &fields = definition.fields;

    fields.push_back(OptionPair(1, 0, QStringLiteral("建物賃料データの有無"), QStringLiteral("F_TINRYO_CHK"), QStringLiteral("無し"),
                                QStringLiteral("有り")));
    fields.push_back(Number(1, 1, QStringLiteral("入居済分収益："), QStringLiteral("F_NYUKYO_SHUEKI")).Format(yen).Width(14)
                         .Unit(QStringLiteral("円")));
    // Has the same page and row as the amount before it, so the note belongs to that line.
    fields.push_back(Hint(1, 1, perYear));
    fields.push_back(Number(1, 2, QStringLiteral("空室想定収益："), QStringLiteral("F_AKI_SHUEKI")).Format(yen).Width(14)
                         .Unit(QStringLiteral("円")));
    fields.push_back(Hint(1, 2, perYear));
    // Computed because ComputeYields writes it; the note after it gives the sum that is used.
    fields.push_back(Number(1, 3, QStringLiteral("年間総収益："), QStringLiteral("F_SO_SHUEKI")).Format(yen).Width(14)
                         .Unit(QStringLiteral("円")).Computed());
    fields.push_back(Hint(1, 3, QStringLiteral("入居済分収益＋空室想定収益")));
    fields.push_back(Number(1, 4, QStringLiteral("土地価格："), QStringLiteral("F_TOTI_KAKAKU")).Format(yen).Width(14)
                         .Unit(QStringLiteral("円")));
    fields.push_back(Hint(1, 4, QStringLiteral("競売市場修正前の建付地価格")));
    fields.push_back(Number(1, 5, QStringLiteral("建物価格："), QStringLiteral("F_TATE_KAKAKU")).Format(yen).Width(14)
                         .Unit(QStringLiteral("円")));
    fields.push_back(Hint(1, 5, QStringLiteral("競売市場修正前の建物自体の価格")));
    // A land price left at 0 does no harm to the yields here, because only the sum of both prices
    // is the divisor: 0 + 20,000,000 divides like 5,000,000 + 15,000,000.
    fields.push_back(Hint(1, 6, QStringLiteral("一体型マンションの場合には建物価格へ入力")));
    // Names the same option, 還元利回り, that BuildingRentFigures::Compute rounds by, in place of a
    // fixed format. Change the key in both places or in neither.
    fields.push_back(Number(1, 7, QStringLiteral("現況粗利回り："), QStringLiteral("F_GENARA_R")).Option(QStringLiteral("還元利回り"))
                         .Width(7).Unit(QStringLiteral("％")).Computed());
    // The divisor is the sum of the two prices: Compute adds them before it divides.
    fields.push_back(Hint(1, 7, QStringLiteral("入居済分収益／土地価格＋建物価格")));
    fields.push_back(Number(1, 8, QStringLiteral("想定粗利回り："), QStringLiteral("F_ARA_R")).Option(QStringLiteral("還元利回り"))
                         .Width(7).Unit(QStringLiteral("％")).Computed());
    fields.push_back(Hint(1, 8, QStringLiteral("年間総収益／土地価格＋建物価格")));

    fields.push_back(Number(2, 0, QStringLiteral("敷地面積："), QStringLiteral("F_SIKI_MEN")).Format(area).Width(10)
                         .Unit(QStringLiteral("㎡")));
    fields.push_back(Hint(2, 1, QStringLiteral("建物")));
    fields.push_back(Text(2, 2, QStringLiteral("構造："), QStringLiteral("F_TATE_KOZO")).Master(QStringLiteral("構造")).Width(24));
    fields.push_back(Text(2, 3, QStringLiteral("種類："), QStringLiteral("F_TATE_SHURUI")).Master(QStringLiteral("建物種類")));
    fields.push_back(Number(2, 4, QStringLiteral("延床面積："), QStringLiteral("F_TATE_MEN")).Format(area).Width(10)
                         .Unit(QStringLiteral("㎡")));
    fields.push_back(Number(2, 5, QStringLiteral("賃貸借面積："), QStringLiteral("F_SHAKUTI_MEN")).Format(area).Width(10)
                         .Unit(QStringLiteral("㎡")));
    fields.push_back(Number(2, 6, QStringLiteral("経過年数："), QStringLiteral("F_TIN_KEIKA_NEN")).Option(QStringLiteral("耐用年数"))
                         .Width(6).Unit(QStringLiteral("年")));
    fields.push_back(Number(2, 7, QStringLiteral("経済的全耐用年数："), QStringLiteral("F_TIN_ZEN_NEN")).Option(QStringLiteral("耐用年数"))
                         .Width(6).Unit(QStringLiteral("年")));
    // The columns are told apart by their position in this list, from F_KEIYAKU_NENGO to
    // F_KEIYAKU_YYYYMMDD, so their order matters.
    definition.AddEraDate(2, 8, QStringLiteral("契約の始期："),
                          {QStringLiteral("F_KEIYAKU_NENGO"), QStringLiteral("F_KEIYAKU_NEN"), QStringLiteral("F_KEIYAKU_TUKI"),
                           QStringLiteral("F_KEIYAKU_HI"), QStringLiteral("F_KEIYAKU_YYYYMMDD")},
                          false);
    fields.push_back(Hint(2, 8, QStringLiteral("複数物件の契約があるときは代表的な物件について記載する")));
    // The contract period takes two fields on one row, years here and months in the next, which
    // has no caption of its own. Three and a half years is entered as 3 and 6.
    fields.push_back(Number(2, 9, QStringLiteral("契約期間："), QStringLiteral("F_KEIYAKU_KIKAN_YY")).Format(QStringLiteral("#"))
                         .Width(3).Unit(QStringLiteral("年")));
    fields.push_back(Number(2, 9, QString(), QStringLiteral("F_KEIYAKU_KIKAN")).Format(QStringLiteral("#")).Width(3)
                         .Unit(QStringLiteral("月")));
    fields.push_back(Hint(2, 10, QStringLiteral("一時金")));
    // The format leaves room for one decimal, so two and a half months' rent can stand as 2.5.
    fields.push_back(Number(2, 11, QStringLiteral("敷金："), QStringLiteral("F_SIKI_TUKI")).Format(QStringLiteral("#,##0.#"))
                         .Width(5).Unit(QStringLiteral("ヶ月分")));
    fields.push_back(Number(2, 12, QStringLiteral("権利金："), QStringLiteral("F_REI_TUKI")).Format(QStringLiteral("#,##0.#"))
                         .Width(5).Unit(QStringLiteral("ヶ月分")));
    fields.push_back(Text(2, 12, QStringLiteral("具体的内容："), QStringLiteral("F_ITIJI_SHURUI")).Master(QStringLiteral("一時金種類")));
    fields.push_back(Hint(2, 13, QStringLiteral("共益費・その他の賃料")));
    fields.push_back(Number(2, 14, QStringLiteral("共益費："), QStringLiteral("F_KYOEKI_KAKAKU")).Format(yen).Width(10)
                         .Unit(QStringLiteral("円／月")));
    fields.push_back(Number(2, 15, QStringLiteral("駐車場使用料："), QStringLiteral("F_CHUSHA_KAKAKU")).Format(yen).Width(10)
                         .Unit(QStringLiteral("円／月")));
    fields.push_back(Number(2, 16, QStringLiteral("その他の賃料："), QStringLiteral("F_SONOTA_TINRYO")).Format(yen).Width(10)
                         .Unit(QStringLiteral("円／月")));

    fields.push_back(Notes(3, 0, QStringLiteral("特記事項："), QStringLiteral("F_TIDAI_TOKKI")).Master(QStringLiteral("特記事項文章")));
    // Without this hook nothing here would fill the three Computed fields.
    definition.compute = ComputeYields;
    // "own" stands at position 5 counted from 0, the same number as navIndex; keep the two in step
    // when entries are added or moved.
    definition.SetNavigation({"G", "L", "C", "C", "L", "own", "G", "G", "I"});
    return definition;
}

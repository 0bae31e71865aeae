/*
 * Describes the ground-rent screen frmH31, which edits records of T_BUKKEN, and supplies its
 * computation. The definition lays the fields out page by page and hands ComputeRent to the model.
 * ComputeRent collects the typed numbers by column name, lets GroundRentFigures work them out and
 * writes the results back by column name. A column name therefore has to be the same in the field
 * list and in ComputeRent.
 */
#include "entry/BukkenKinds.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/EntryScreenModel.h"
#include "entry/GroundRentFigures.h"

namespace {

// The names stand in the order era, year, month, day and then the whole date; all five are
// strings, so a swapped pair would still compile.
const EraDateColumns kKeiyakuDate{QStringLiteral("F_KEIYAKU_NENGO"), QStringLiteral("F_KEIYAKU_NEN"), QStringLiteral("F_KEIYAKU_TUKI"),
                                  QStringLiteral("F_KEIYAKU_HI"), QStringLiteral("F_KEIYAKU_YYYYMMDD")};
const EraDateColumns kItijiDate{QStringLiteral("F_ITIJI_NENGO"), QStringLiteral("F_ITIJI_NEN"), QStringLiteral("F_ITIJI_TUKI"),
                                QStringLiteral("F_ITIJI_HI"), QStringLiteral("F_ITIJI_YYYYMMDD")};

EraDateColumns KaiteiDate(int line) {
    const QString n = QString::number(line);
    return {QStringLiteral("F_KAITEI_NENGO") + n, QStringLiteral("F_KAITEI_NEN") + n, QStringLiteral("F_KAITEI_TUKI") + n,
            QStringLiteral("F_KAITEI_HI") + n, QStringLiteral("F_KAITEI_YYYYMMDD") + n};
}

// Kaitei("F_KAITEI_KIN", 2) gives F_KAITEI_KIN2. The column part has to be plain Latin-1 text.
QString Kaitei(const char *column, int line) { return QString::fromLatin1(column) + QString::number(line); }

// The land price, the monthly rents and the yield follow what was typed.
void ComputeRent(EntryScreenModel &model) {
    // All inputs are read before the first result is written, so the figures come from one state
    // of the fields.
    GroundRentFigures::Typed typed;
    typed.standardPrice = model.Number(QStringLiteral("F_HYOJUN_KAKAKU_TIDAI"));
    typed.individualRate = model.Number(QStringLiteral("F_KOBETU_RITU_TIDAI"));
    typed.area = model.Number(QStringLiteral("F_SHAKUTI_MEN"));
    typed.annualRent = model.Number(QStringLiteral("F_TIDAI_NEN"));
    typed.initialRent = model.Number(QStringLiteral("F_TOSHO_TIDAI_TANKA"));
    // Columns count from 1 and the array from 0: F_KAITEI_KIN3 goes into element 2.
    for (int line = 1; line <= 3; ++line) typed.revisedRents[size_t(line - 1)] = model.Number(Kaitei("F_KAITEI_KIN", line));
    // With a price of 100,000, a rate of 1.05 and an area of 200, the land price is 21,000,000
    // before rounding. An annual rent of 630,000 then gives 52,500 a month and a yield of 3
    // percent.
    const GroundRentFigures figures = GroundRentFigures::Compute(typed, model.Options());
    // Page 4 shows this price through a copy field, which the model fills after the computation
    // has run.
    model.SetValue(QStringLiteral("F_SHAKUTI_KAKAKU"), figures.landPrice);
    model.SetValue(QStringLiteral("F_TUKI_NEN"), figures.monthlyRent);
    model.SetValue(QStringLiteral("F_TIDAI_R"), figures.yield);
    model.SetValue(QStringLiteral("txtToshoTidaiTuki"), figures.initialMonthly);
    // The same shift as for the inputs: element 0 belongs to F_KAITEI_TANKA1.
    for (int line = 1; line <= 3; ++line) model.SetValue(Kaitei("F_KAITEI_TANKA", line), figures.revisedMonthly[size_t(line - 1)]);
}

}  // namespace

EntryScreenDefinition GroundRentEntryDefinition() {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.name = QStringLiteral("frmH31");
    definition.caption = QStringLiteral("物件データの入力 > 地代データの入力");
    definition.heading = QStringLiteral("地代");
    // This is also the position of "own" in the SetNavigation call at the end and of frmH31 in
    // EntryScreenOfIndex, so the three have to change together.
    definition.navIndex = 4;
    definition.family = EntryFamily::Property;
    definition.table = QStringLiteral("T_BUKKEN");
    // Three kinds of record share this screen, but a record made here gets kToti.
    definition.kinds = {BukkenKind::kToti, BukkenKind::kSikiti, BukkenKind::kManSikiti};
    definition.newKind = BukkenKind::kToti;
    definition.hintSubject = QStringLiteral("土地");
    // The first argument of each field below is its page, counted from 1 as in these captions, and
    // the second is its line on that page. Fields with the same page and line belong to one row.
    definition.pages = {{QStringLiteral("1 地代継続／新規")}, {QStringLiteral("2 土地価格")}, {QStringLiteral("3 契約内容")},
                        {QStringLiteral("4 地代利回り")},     {QStringLiteral("5 その他")},   {QStringLiteral("6 特記事項")}};
    const QString yen = QStringLiteral("#,##0");
    const QString monthly = QStringLiteral("÷ 12月 ＝");
    definition.fields = {
        OptionPair(1, 0, QStringLiteral("地代データの有無"), QStringLiteral("F_TINRYO_CHK"), QStringLiteral("無し"),
                   QStringLiteral("有り")),
        OptionPair(1, 1, QStringLiteral("継続地代・新規地代の別"), QStringLiteral("F_KEIZOKU_KBN"), QStringLiteral("新規"),
                   QStringLiteral("継続")),

        Number(2, 0, QStringLiteral("標準画地価格"), QStringLiteral("F_HYOJUN_KAKAKU_TIDAI")).Format(yen).Width(10)
            .Unit(QStringLiteral("円／㎡×")),
        Number(2, 0, QStringLiteral("個別格差"), QStringLiteral("F_KOBETU_RITU_TIDAI")).Format(QStringLiteral("#,##0.00##")).Width(6)
            .Unit(QStringLiteral("×")),
        Number(2, 0, QStringLiteral("面積"), QStringLiteral("F_SHAKUTI_MEN")).Format(QStringLiteral("#,##0.00")).Width(9)
            .Unit(QStringLiteral("㎡")),
        Number(2, 0, QStringLiteral("＝"), QStringLiteral("F_SHAKUTI_KAKAKU")).Lead(QStringLiteral("土地価格")).Format(yen).Width(13)
            .Unit(QStringLiteral("円")).Computed(),

        Text(3, 0, QStringLiteral("借地権の種類："), QStringLiteral("F_SHAKUTI_SHURUI")).Master(QStringLiteral("借地権種類")),
        Text(3, 1, QStringLiteral("定期借地権の場合："), QStringLiteral("F_TEIKI_SHAKUTI")).Master(QStringLiteral("定期借地権種類")),
    };
    definition.AddEraDate(3, 2, QStringLiteral("契約の始期："), kKeiyakuDate);
    definition.fields.insert(definition.fields.end(), {
        Number(3, 3, QStringLiteral("契約期間："), QStringLiteral("F_KEIYAKU_KIKAN_YY")).Format(QStringLiteral("#")).Width(3)
            .Unit(QStringLiteral("年")),
        Number(3, 3, QString(), QStringLiteral("F_KEIYAKU_KIKAN")).Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("月")),
        Number(3, 4, QStringLiteral("年額支払地代："), QStringLiteral("F_TIDAI_NEN")).Format(yen).Width(11).Unit(QStringLiteral("円")),
        Number(3, 4, QStringLiteral("÷12ヶ月＝"), QStringLiteral("F_TUKI_NEN")).Lead(QStringLiteral("月額地代")).Format(yen).Width(10)
            .Unit(QStringLiteral("円／月")).Computed(),
        Hint(3, 5, QStringLiteral("一時金の授受")),
        Number(3, 6, QStringLiteral("一時金："), QStringLiteral("F_ITIJI_KAKAKU")).Format(yen).Width(11).Unit(QStringLiteral("円")),
        Text(3, 7, QStringLiteral("一時金の種類："), QStringLiteral("F_ITIJI_SHURUI")).Master(QStringLiteral("一時金種類")),
    });
    definition.AddEraDate(3, 8, QStringLiteral("一時金の支払年月日："), kItijiDate);
    // The annual rent and the land price already have fields on pages 3 and 2. Page 4 repeats them
    // under names of its own with CopyOf, so they are changed in one place and the yield reads as
    // a formula.
    definition.fields.insert(definition.fields.end(), {
        Number(4, 0, QStringLiteral("年額支払地代"), QStringLiteral("txtTidaiNen4")).Format(yen).Width(11)
            .Unit(QStringLiteral("円／年　÷")).CopyOf(QStringLiteral("F_TIDAI_NEN")),
        Number(4, 0, QStringLiteral("土地価格"), QStringLiteral("txtShakutiKakaku4")).Format(yen).Width(13)
            .Unit(QStringLiteral("円")).CopyOf(QStringLiteral("F_SHAKUTI_KAKAKU")),
        Number(4, 0, QStringLiteral("＝"), QStringLiteral("F_TIDAI_R")).Lead(QStringLiteral("地代利回り"))
            .Format(QStringLiteral("#,##0.0##")).Width(6).Unit(QStringLiteral("％")).Computed(),
        Hint(4, 1, QStringLiteral("実質賃料ではなく支払賃料ベース")),

        Number(5, 0, QString(), QStringLiteral("F_TOSHO_TIDAI_YY")).Format(QStringLiteral("#")).Width(4).Unit(QStringLiteral("年")),
        Number(5, 1, QStringLiteral("当初地代："), QStringLiteral("F_TOSHO_TIDAI_TANKA")).Format(yen).Width(11)
            .Unit(QStringLiteral("円")),
        Number(5, 1, monthly, QStringLiteral("txtToshoTidaiTuki")).Format(yen).Width(10).Unit(QStringLiteral("円／月")).ShownOnly(),
        Hint(5, 2, QStringLiteral("地代改定年月日：")),
    });
    for (int line = 1; line <= 3; ++line) {
        definition.AddEraDate(5, 2 + line, QString(), KaiteiDate(line));
        definition.fields.push_back(
            Number(5, 2 + line, QString(), Kaitei("F_KAITEI_KIN", line)).Format(yen).Width(11).Unit(QStringLiteral("円")));
        definition.fields.push_back(Number(5, 2 + line, monthly, Kaitei("F_KAITEI_TANKA", line))
                                        .Format(yen).Width(10).Unit(QStringLiteral("円／月")).Computed());
    }
    definition.fields.push_back(
        Notes(6, 0, QStringLiteral("特記事項："), QStringLiteral("F_TIDAI_TOKKI")).Master(QStringLiteral("特記事項文章")));
    // The land position gets "C", the current record, because the ground rent is held in a record
    // of a land kind. The income screen uses "L" there.
    definition.SetNavigation({"G", "C", "B", "M", "own", "BM", "G", "G", "I"});
    definition.compute = ComputeRent;
    return definition;
}

/*
 * Describes the income screen frmH70 over T_SHUEKI and supplies its computation and its step after
 * saving. The method chosen in F_HYOKA_KBN decides which of two panels is shown and whether the
 * figures come from Discount or from Capitalise. Both ways end in the same two columns,
 * F_SISAN_KAKAKU and F_SHUEKI_KAKAKU, so a record holds one result whatever the method. The field
 * list puts each field into its panel by the section names that the computation shows and hides.
 */
#include "entry/BukkenKinds.h"
#include "entry/EntryRoutines.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/EntryScreenModel.h"
#include "entry/IncomeValueFigures.h"

namespace {

using IncomeValueFigures::Method;

// These names link a field's In() to SetSectionShown. Using the constants on both sides keeps a
// panel from losing its fields through a misspelt name.
const QString kMethodsPanel = QStringLiteral("methods");
const QString kDcfPanel = QStringLiteral("dcf");

// Reads the five typed figures first and then writes the eight results, so no result can change an
// input halfway.
void ComputeByDiscounting(EntryScreenModel &model) {
    IncomeValueFigures::Discounting typed;
    typed.resaleYear = model.Number(QStringLiteral("F_TENBAI_NEN"));
    typed.netIncomesPresentValue = model.Number(QStringLiteral("F_JUNSHUEKI_GENKA_TTL"));
    typed.yearNetIncome = model.Number(QStringLiteral("F_N_SHOMI_JUNSHUEKI"));
    // The rates are passed on as they stand in fields whose unit is percent: a terminal rate of
    // 5.5 goes in as 5.5, not as 0.055.
    typed.terminalRate = model.Number(QStringLiteral("F_TR"));
    typed.discountRate = model.Number(QStringLiteral("F_FUKURI_GENKA"));
    const IncomeValueFigures::DiscountedValue value = IncomeValueFigures::Discount(typed, model.Options());
    model.SetValue(QStringLiteral("F_FUKKI_SISAN"), value.trialReversion);
    model.SetValue(QStringLiteral("F_FUKKI_KAKAKU"), value.reversion);
    model.SetValue(QStringLiteral("F_FUKURI_SHUKA"), value.factor);
    model.SetValue(QStringLiteral("F_FUKKI_GENKA_TTL"), value.reversionPresentValue);
    model.SetValue(QStringLiteral("F_JUNSHUEKI_GENKA_WARI"), value.netIncomesShare);
    model.SetValue(QStringLiteral("F_FUKKI_GENKA_WARI"), value.reversionShare);
    // The DCF panel's value boxes show these columns: the chosen panel's values are saved.
    model.SetValue(QStringLiteral("F_SISAN_KAKAKU"), value.trialValue);
    // The DCF panel has no field of its own on this column; txtDcfShuekiKakaku shows it as a copy.
    model.SetValue(QStringLiteral("F_SHUEKI_KAKAKU"), value.incomeValue);
}

// Serves the three methods other than DCF. The method goes along with the figures because it
// decides how Capitalise combines them.
void ComputeByCapitalising(EntryScreenModel &model, Method method) {
    IncomeValueFigures::Capitalisation typed;
    typed.method = method;
    typed.grossIncome = model.Number(QStringLiteral("F_SO_SHUEKI"));
    typed.expenseRatio = model.Number(QStringLiteral("F_HIYO_RITU"));
    typed.totalExpenses = model.Number(QStringLiteral("F_SO_HIYO"));
    // Net income is both an input and a result: the present value goes in here, and the same
    // column is written below with what comes back. It has to be read before that write, or a
    // typed amount would be lost.
    typed.netIncome = model.Number(QStringLiteral("F_JUN_SHUEKI"));
    typed.rentCorrection = model.Number(QStringLiteral("F_YATIN_RITU"));
    typed.rate = model.Number(QStringLiteral("F_RATE"));
    typed.otherCorrection = model.Number(QStringLiteral("F_SONOTA_RITU"));
    const IncomeValueFigures::CapitalisedValue value = IncomeValueFigures::Capitalise(typed, model.Options());
    model.SetValue(QStringLiteral("F_JUN_SHUEKI"), value.netIncome);
    // Capitalise reports whether the net income counts as typed. The state is set on each run, so
    // the field changes between Typed and Worked as the other figures change.
    model.SetFieldState(QStringLiteral("F_JUN_SHUEKI"), value.netIncomeTyped ? EntryFieldState::Typed : EntryFieldState::Worked);
    model.SetValue(QStringLiteral("F_SISAN_KAKAKU"), value.trialValue);
    model.SetValue(QStringLiteral("F_SHUEKI_KAKAKU"), value.incomeValue);
}

// The chosen method decides the panel, the fields that can be typed, and the figures.
void ComputeIncomeValue(EntryScreenModel &model) {
    const Method method = IncomeValueFigures::MethodOf(model.Number(QStringLiteral("F_HYOKA_KBN")));
    // Both sections are set on each run with opposite conditions, so a change of method hides one
    // panel as it shows the other.
    model.SetSectionShown(kMethodsPanel, method != Method::Dcf);
    model.SetSectionShown(kDcfPanel, method == Method::Dcf);
    auto typedOnlyWith = [&](const char *column, Method only) {
        model.SetFieldState(QString::fromLatin1(column), method == only ? EntryFieldState::Typed : EntryFieldState::Disabled);
    };
    // At most one of these two can be typed. With NetOfExpenseRatio the ratio is open and the
    // total disabled, with NetOfExpenses it is the other way round, and with the remaining methods
    // both are disabled.
    typedOnlyWith("F_HIYO_RITU", Method::NetOfExpenseRatio);
    typedOnlyWith("F_SO_HIYO", Method::NetOfExpenses);
    // With DCF the net income column and its state stay as they were, since only the other branch
    // writes them.
    if (method == Method::Dcf) ComputeByDiscounting(model);
    else ComputeByCapitalising(model, method);
}

// Needs an open case, because the database pointer is dereferenced and is null when the model is
// closed. The recount covers the current case and sale group, and its failure is returned to the
// caller.
bool RecountAfterSave(EntryScreenModel &model, ErrorInfo *error) {
    return RecountShueki(*model.CaseDatabase(), model.CaseCode(), model.GroupCode(), error);
}

}  // namespace

EntryScreenDefinition IncomeEntryDefinition() {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.name = QStringLiteral("frmH70");
    definition.caption = QStringLiteral("物件データの入力 > 収益データの入力");
    definition.heading = QStringLiteral("収益");
    // Matches the position of "own" in SetNavigation below and of frmH70 in EntryScreenOfIndex.
    definition.navIndex = 8;
    definition.family = EntryFamily::Property;
    definition.table = QStringLiteral("T_SHUEKI");
    definition.kinds = {BukkenKind::kShueki};
    definition.newKind = BukkenKind::kShueki;
    definition.hintSubject = QStringLiteral("収益");
    definition.pages = {{QStringLiteral("1 収益価格")}, {QStringLiteral("2 特記事項")}};
    const QString yen = QStringLiteral("#,##0");
    const QString en = QStringLiteral("円");
    const QString lineBreak = QStringLiteral("※改行は[Ctrl]+{Enter]");
    // The reference stays valid while the vector grows, because it refers to the vector and not to
    // an element. The two lambdas below add their fields through it.
    std::vector<EntryField> &fields = definition.fields;

    fields.push_back(Notes(1, 0, QStringLiteral("収益価格決定の理由："), QStringLiteral("F_HYOKA_RIYU_BUN"))
                         .Master(QStringLiteral("収益価格判定文章")));
    fields.push_back(Hint(1, 1, lineBreak));
    fields.push_back(Options(1, 2, QStringLiteral("手法"), QStringLiteral("F_HYOKA_KBN"),
                             {QStringLiteral("手法①：総収益から総収益に対する費用率を控除した純収益を還元利回りする手法"),
                              QStringLiteral("手法②：総収益を粗利回りで還元する手法"),
                              QStringLiteral("手法③総収益から総費用を控除して求めた純収益を還元利回りで還元する手法"),
                              QStringLiteral("手法④：ＤＣＦ法")}));

    // Methods ① to ③, read as a formula from line to line.
    auto methods = [&](EntryField field) { fields.push_back(field.In(kMethodsPanel)); };
    methods(Button(1, 3, QStringLiteral("cmdUtiwake"), QStringLiteral("収入・費用内訳入力..."), EntryFieldAction::None));
    methods(Number(1, 4, QStringLiteral("総収益："), QStringLiteral("F_SO_SHUEKI")).Format(yen).Width(14).Unit(en));
    methods(Number(1, 4, QStringLiteral("×（1-費用率"), QStringLiteral("F_HIYO_RITU")).Option(QStringLiteral("収益総費用割合"))
                .Width(6).Unit(QStringLiteral("）")));
    methods(Number(1, 4, QStringLiteral("総費用"), QStringLiteral("F_SO_HIYO")).Format(yen).Width(14).Unit(en));
    methods(Hint(1, 5, QStringLiteral("手入力する場合は費用率／総費用を０")));
    // ComputedToo, unlike Computed on the next value, leaves room for typing; the state set in
    // ComputeByCapitalising says which applies at the moment.
    methods(Number(1, 6, QStringLiteral("純収益："), QStringLiteral("F_JUN_SHUEKI")).Format(yen).Width(14).Unit(en).ComputedToo());
    methods(Number(1, 6, QStringLiteral("×家賃等補正"), QStringLiteral("F_YATIN_RITU")).Format(QStringLiteral("0.00")).Width(6));
    methods(Number(1, 7, QStringLiteral("÷①③還元利回り／②粗利回り："), QStringLiteral("F_RATE")).Option(QStringLiteral("還元利回り"))
                .Width(6).Unit(QStringLiteral("％")));
    methods(Number(1, 7, QStringLiteral("×その他補正"), QStringLiteral("F_SONOTA_RITU")).Format(QStringLiteral("0.00")).Width(6));
    // The computed value and the arrow field after it are separate columns, so the decided value
    // can differ from the trial value without overwriting it.
    methods(Number(1, 8, QStringLiteral("収益価格："), QStringLiteral("F_SISAN_KAKAKU")).Format(yen).Width(14).Unit(en).Computed());
    // Typed over, the value is kept as typed until another figure changes.
    methods(Number(1, 8, QStringLiteral("→"), QStringLiteral("F_SHUEKI_KAKAKU")).Format(yen).Width(14).Unit(en).ComputedToo()
                .KeptAsTyped());

    // Method ④ in the same place.
    auto dcf = [&](EntryField field) { fields.push_back(field.In(kDcfPanel)); };
    dcf(Button(1, 3, QStringLiteral("cmdDCF"), QStringLiteral("DCFの入力..."), EntryFieldAction::DcfYears));
    dcf(Hint(1, 3, QStringLiteral("入力は円単位。価格が大きい場合は千円単位で印字されます。")));
    dcf(Number(1, 9, QStringLiteral("転売時期（ｎ）："), QStringLiteral("F_TENBAI_NEN")).Format(QStringLiteral("#0")).Width(4)
            .Unit(QStringLiteral("年期初")));
    dcf(Number(1, 10, QStringLiteral("ｎ－１年間の有効純収益現価の合計："), QStringLiteral("F_JUNSHUEKI_GENKA_TTL")).Format(yen)
            .Width(14).Unit(en));
    dcf(Number(1, 10, QStringLiteral("（"), QStringLiteral("F_JUNSHUEKI_GENKA_WARI")).Format(QStringLiteral("0.0")).Width(5)
            .Unit(QStringLiteral("％）")).Computed());
    dcf(Number(1, 11, QStringLiteral("ｎ年目の正味純収益："), QStringLiteral("F_N_SHOMI_JUNSHUEKI")).Format(yen).Width(14).Unit(en));
    dcf(Number(1, 11, QStringLiteral("÷最終還元利回り"), QStringLiteral("F_TR")).Format(QStringLiteral("0.0#")).Width(6)
            .Unit(QStringLiteral("％")));
    dcf(Number(1, 12, QStringLiteral("ｎ－１年目期末復帰価格："), QStringLiteral("F_FUKKI_SISAN")).Format(yen).Width(14).Unit(en)
            .Computed());
    dcf(Number(1, 12, QStringLiteral("→"), QStringLiteral("F_FUKKI_KAKAKU")).Format(yen).Width(14).Unit(en).Computed());
    // The typed value is a yearly rate in percent; the field after the arrow holds the factor
    // worked out from it, shown to five decimals.
    dcf(Number(1, 13, QStringLiteral("×複利現価率："), QStringLiteral("F_FUKURI_GENKA")).Format(QStringLiteral("0.0#")).Width(6)
            .Unit(QStringLiteral("％")));
    dcf(Number(1, 13, QStringLiteral("→"), QStringLiteral("F_FUKURI_SHUKA")).Format(QStringLiteral("0.00000")).Width(8).Computed());
    dcf(Number(1, 14, QStringLiteral("正味復帰価値現価："), QStringLiteral("F_FUKKI_GENKA_TTL")).Format(yen).Width(14).Unit(en)
            .Computed());
    dcf(Number(1, 14, QStringLiteral("（"), QStringLiteral("F_FUKKI_GENKA_WARI")).Format(QStringLiteral("0.0")).Width(5)
            .Unit(QStringLiteral("％）")).Computed());
    // F_SISAN_KAKAKU and F_SHUEKI_KAKAKU already have fields in the methods panel, which is hidden
    // with DCF. These copies make the same values visible here, and the model fills them after the
    // computation.
    dcf(Number(1, 15, QStringLiteral("収益価格："), QStringLiteral("txtDcfSisanKakaku")).Format(yen).Width(14).Unit(en)
            .CopyOf(QStringLiteral("F_SISAN_KAKAKU")));
    dcf(Number(1, 15, QStringLiteral("→"), QStringLiteral("txtDcfShuekiKakaku")).Format(yen).Width(14).Unit(en)
            .CopyOf(QStringLiteral("F_SHUEKI_KAKAKU")));

    fields.push_back(Notes(1, 16, QStringLiteral("その他記載事項："), QStringLiteral("F_SONOTA_BUN")).Master(QStringLiteral("追記文章")));
    fields.push_back(Hint(1, 17, lineBreak));
    fields.push_back(Notes(2, 0, QStringLiteral("特記事項："), QStringLiteral("F_TOKKI")).Master(QStringLiteral("特記事項文章")));

    definition.compute = ComputeIncomeValue;
    definition.afterSave = RecountAfterSave;
    // Both the land and the ground-rent positions get "L", as an income record is not itself a
    // land record.
    definition.SetNavigation({"G", "L", "B", "M", "L", "BM", "G", "G", "own"});
    return definition;
}

/*
 * Describes two entry screens over T_BUKKEN as data: one for buildings, one for common-use
 * property. A shared builder lays out the pages, fields, hints and date grid, taking the differing
 * words and one flag from a small struct. Each public function then adds its own identity, the
 * kinds of row it covers and its navigation. The date grid has a function of its own outside the
 * unnamed namespace, which takes the page and note from its caller.
 */
#include "entry/EntryRoutines.h"
#include "entry/EntryScreenDefinition.h"

namespace {

// What the building and the common-use screen call their figures, and what only one of them has.
struct BuildingScreenWords {
    // Both screens fill this struct by position in a brace list. Swapping two of the strings here
    // would still compile and would exchange captions or masters without an error.
    QString costCaption;
    QString datePage;
    QString kindMaster;
    QString structureMaster;
    bool floors = false;  // floor area and storeys
};

// Both screens: the cost figures, the grid of construction (or manufacture) dates, the remarks.
EntryScreenDefinition BuildingScreen(const BuildingScreenWords &words) {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.family = EntryFamily::Property;
    definition.table = QStringLiteral("T_BUKKEN");
    // Fields and grids refer to these pages by number, counted from 1: the figures go on 1, the
    // date grid on 2 and the remarks on 3.
    definition.pages = {{QStringLiteral("1 建物"), true}, {words.datePage}, {QStringLiteral("3 特記事項")}};
    const QString percent = QStringLiteral("％");
    const QString years = QStringLiteral("年");
    std::vector<EntryField> &fields = definition.fields;
    // Both screens store this figure in the same column, but the captions give different units:
    // yen per ㎡ for a building, plain yen for common use. Code that reads the column has to know
    // the kind of row.
    fields.push_back(Number(1, 0, words.costCaption, QStringLiteral("F_TATE_SAICHITATU_GENKA")).Width(11));
    if (words.floors)
        fields.push_back(Number(1, 0, QStringLiteral("床面積\n（㎡）"), QStringLiteral("F_YUKA_MEN_CALC"))
                             .Format(QStringLiteral("#,##0.00")).Width(10));
    fields.push_back(Number(1, 0, QStringLiteral("現価率"), QStringLiteral("F_GENKA_RITU")).Option(QStringLiteral("建物現価率")).Width(7));
    fields.push_back(Number(1, 0, QStringLiteral("市場性\n修正率1"), QStringLiteral("F_SIJO_RITU1"))
                         .Option(QStringLiteral("市場性修正率")).Width(7).Breakdown(3, QStringLiteral("市場性\n修正率1")));
    fields.push_back(Number(1, 0, QStringLiteral("市場性\n修正率2"), QStringLiteral("F_SIJO_RITU2"))
                         .Option(QStringLiteral("市場性修正率")).Width(7).Breakdown(5, QStringLiteral("市場性\n修正率2")));
    // These hints explain the floor area field, so they depend on the same flag as that field.
    if (words.floors) {
        fields.push_back(Hint(1, 1, QStringLiteral("床面積：")));
        fields.push_back(Hint(1, 1, QStringLiteral("現況優先で代入、手入力も可")));
    }
    // The position in fields differs between the screens because of the optional entries: this one
    // has index 7 with floors and 4 without. Find a field by its column, not by a fixed index.
    fields.push_back(Text(1, 2, QStringLiteral("種類："), QStringLiteral("F_SHURUI")).Master(words.kindMaster));
    fields.push_back(Text(1, 3, QStringLiteral("構造："), QStringLiteral("F_KOZO")).Master(words.structureMaster));
    if (words.floors) {
        // The two storey counts read as one phrase: 2 and 1 give 地上2階 地下1階建て.
        fields.push_back(Number(1, 4, QStringLiteral("階層："), QStringLiteral("F_KAISO_UE")).Lead(QStringLiteral("地上"))
                             .Format(QStringLiteral("#")).Width(3).Unit(QStringLiteral("階")));
        fields.push_back(Number(1, 4, QStringLiteral("地下"), QStringLiteral("F_KAISO_SITA")).Format(QStringLiteral("#")).Width(3)
                             .Unit(QStringLiteral("階建て")));
    }
    fields.push_back(Number(1, 5, QStringLiteral("残価率："), QStringLiteral("F_ZANKA_RITU")).Format(QStringLiteral("#,##0.##"))
                         .Width(6).Unit(percent));
    fields.push_back(Number(1, 6, QStringLiteral("経済的全耐用年数："), QStringLiteral("F_ZEN_NEN")).Option(QStringLiteral("耐用年数"))
                         .Width(6).Unit(years));
    // The lead text makes the entry a deduction: 30 reads as 100％－30％, so the column holds 30 and
    // not the remaining 70.
    fields.push_back(Number(1, 7, QStringLiteral("観察減価及び中古建物の市場性減価："), QStringLiteral("F_KAN_GENKA"))
                         .Lead(QStringLiteral("100％－")).Format(QStringLiteral("#,##0.##")).Width(6).Unit(percent));
    fields.push_back(Number(1, 8, QStringLiteral("経過年数："), QStringLiteral("F_KEIKA_NEN")).Option(QStringLiteral("耐用年数"))
                         .Width(6).Unit(years));
    fields.push_back(Hint(1, 9, QStringLiteral("市場性修正率1・・・評価書の「基礎となる価格」の計算欄の値")));
    fields.push_back(Hint(1, 10, QStringLiteral("市場性修正率2・・・評価書の「内訳価格及び一括価格」の計算欄の値")));
    fields.push_back(Hint(1, 11, QStringLiteral("評価書の「内訳及び一括価格」の計算欄の値")));
    // One sentence in three pieces, all with the same position numbers, which keeps ［…］ a separate
    // hint. Their order here is the reading order.
    fields.push_back(Hint(1, 12, QStringLiteral("個別格差及び市場性修正率の内訳は下表の")));
    fields.push_back(Hint(1, 12, QStringLiteral("［…］")));
    fields.push_back(Hint(1, 12, QStringLiteral("をクリックすると表示されます")));
    fields.push_back(Notes(3, 0, QStringLiteral("特記事項："), QStringLiteral("F_TOKKI")).Master(QStringLiteral("特記事項文章")));

    definition.grids.push_back(ConstructionDateGrid(2, QStringLiteral("１行目に新築を入力します")));
    return definition;
}

}  // namespace

EntryGridDefinition ConstructionDateGrid(int page, const QString &note) {
    EntryGridDefinition dates;
    dates.name = QStringLiteral("spdKentiku");
    dates.page = page;
    dates.table = QStringLiteral("T_KENTIKU");
    dates.note = note;
    namespace Cell = EntryGridColumns;
    // The date is kept in four parts, with the year counted within its era: 令和, 5, 4, 1 is 1 April
    // 2023. The selection column names no table column, unlike the ones after it.
    dates.columns = {Cell::Selection(QStringLiteral("選択")),
                     Cell::Text(QStringLiteral("区分"), QStringLiteral("F_DATE_TYPE"), 10),
                     Cell::Master(QStringLiteral("和暦"), QStringLiteral("F_KEN_NENGO"), QStringLiteral("和暦"), 8),
                     Cell::Number(QStringLiteral("年"), QStringLiteral("F_KEN_NEN"), 5),
                     Cell::Number(QStringLiteral("月"), QStringLiteral("F_KEN_TUKI"), 4),
                     Cell::Number(QStringLiteral("日"), QStringLiteral("F_KEN_HI"), 4),
                     Cell::Number(QStringLiteral("経済的全耐用年数"), QStringLiteral("F_HON_ZEN_NEN"), 16, 1)};
    return dates;
}

EntryScreenDefinition BuildingEntryDefinition() {
    EntryScreenDefinition definition = BuildingScreen({QStringLiteral("再調達原価\n（円／㎡）"), QStringLiteral("2 建築年月日"),
                                                       QStringLiteral("用途"), QStringLiteral("構造"), true});
    definition.name = QStringLiteral("frmH40");
    definition.caption = QStringLiteral("物件データの入力 > 建物データの入力");
    definition.heading = QStringLiteral("建物");
    definition.navIndex = 2;
    // One screen covers two kinds of row, while newKind names just one of them.
    definition.kinds = {BukkenKind::kTate, BukkenKind::kFuzoku};
    definition.newKind = BukkenKind::kTate;
    definition.hintSubject = QStringLiteral("建物");
    // The entry "own" stands at the index given by navIndex, counted from 0, here 2. Moving one
    // means moving the other.
    definition.SetNavigation({"G", "L", "own", "M", "L", "C", "G", "G", "I"});
    return definition;
}

EntryScreenDefinition CommonUseEntryDefinition() {
    EntryScreenDefinition definition = BuildingScreen({QStringLiteral("取得価格等\n（円）"), QStringLiteral("2 製造年月日"),
                                                       QStringLiteral("供用種類"), QStringLiteral("供用構造"), false});
    definition.name = QStringLiteral("frmH42");
    definition.caption = QStringLiteral("物件データの入力 > 供用データの入力");
    definition.heading = QStringLiteral("供用物件");
    definition.navIndex = 9;
    definition.kinds = {BukkenKind::kKyoyo};
    definition.newKind = BukkenKind::kKyoyo;
    definition.hintSubject = QStringLiteral("供用");
    // Here "own" is the tenth entry, index 9, matching navIndex; index 2, which is "own" on the
    // building screen, holds "B".
    definition.SetNavigation({"G", "L", "B", "M", "L", "C", "G", "G", "I", "own"});
    return definition;
}

/*
 * Describes the land entry screen as data: its title texts, table, property kinds, five pages and
 * their fields, returned as one EntryScreenDefinition. No figure is calculated here. Each input
 * entry ties a place on a page to a label and a column, and the calls chained to it add such
 * things as width, format, master, option item or breakdown class. The entries refer to pages by
 * number, to each other by column name and to rounding options by item name, so these have to
 * agree.
 */
#include "entry/EntryRoutines.h"
#include "entry/EntryScreenDefinition.h"

EntryScreenDefinition LandEntryDefinition() {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.name = QStringLiteral("frmH30");
    definition.caption = QStringLiteral("物件データの入力 > 土地データの入力");
    definition.heading = QStringLiteral("土地");
    definition.navIndex = 1;
    definition.family = EntryFamily::Property;
    definition.table = QStringLiteral("T_BUKKEN");
    // The kind given as newKind below is one of these; keep it so when the list changes.
    definition.kinds = {BukkenKind::kToti, BukkenKind::kSikiti, BukkenKind::kManSikiti};
    definition.newKind = BukkenKind::kToti;
    definition.hintSubject = QStringLiteral("土地");
    // A page's place in this list, counted from 1, is the first number of each field entry: 道路の種類
    // with 3 goes under 3 街路条件. Inserting or moving a page therefore means renumbering the fields
    // of the pages that shift.
    definition.pages = {{QStringLiteral("1建付地価格"), true},
                  {QStringLiteral("2 市場性修正の理由")},
                  {QStringLiteral("3 街路条件")},
                  {QStringLiteral("4 行政的条件")},
                  {QStringLiteral("5 特記事項")}};
    // Shared by the five presence questions of page 2, so that they name the same master.
    const QString yesNo = QStringLiteral("有無");
    // The second number is the row; entries with the same pair share it in the order listed, as
    // the three hints at 1, 4 form one sentence. Names() ties a code field to the text column that
    // follows on its row, so F_KUIKI_KBN appears in both. Breakdown() takes a class number of
    // KobetuClass: 0 for 個別格差, 3 and 5 for the two 市場性修正率 fields. Their Option() texts equal what
    // KobetuOptionItem gives for those classes, so field and breakdown name the same item. Column
    // names are no guide to labels: 埋蔵文化財の有無 is kept in F_KIBO_GEN.
    definition.fields = {
        Number(1, 0, QStringLiteral("標準画地価格\n（円／㎡）"), QStringLiteral("F_HYOJUN_KAKAKU")).Width(11),
        Number(1, 0, QStringLiteral("個別格差"), QStringLiteral("F_KOBETU_RITU")).Option(QStringLiteral("個別格差")).Width(7)
            .Breakdown(0, QStringLiteral("個別格差")),
        Number(1, 0, QStringLiteral("地積\n（㎡）"), QStringLiteral("F_TISEKI_CALC")).Format(QStringLiteral("#,##0.00")).Width(10),
        Number(1, 0, QStringLiteral("建付減価\n補正率"), QStringLiteral("F_TATE_RITU")).Option(QStringLiteral("建付減価")).Width(7),
        Number(1, 0, QStringLiteral("市場性\n修正率1"), QStringLiteral("F_SIJO_RITU1")).Option(QStringLiteral("市場性修正率"))
            .Width(7).Breakdown(3, QStringLiteral("市場性\n修正率1")),
        Number(1, 0, QStringLiteral("市場性\n修正率2"), QStringLiteral("F_SIJO_RITU2")).Option(QStringLiteral("市場性修正率"))
            .Width(7).Breakdown(5, QStringLiteral("市場性\n修正率2")),
        Hint(1, 1, QStringLiteral("地積：")),
        Hint(1, 1, QStringLiteral("現況優先で代入、手入力も可")),
        Hint(1, 2, QStringLiteral("市場性修正1・・・評価書の「基礎となる価格」の計算欄の値")),
        Hint(1, 3, QStringLiteral("市場性修正2・・・評価書の「内訳価格及び一括価格」の計算欄の値")),
        Hint(1, 4, QStringLiteral("個別格差及び市場性修正率の内訳は下表の")),
        Hint(1, 4, QStringLiteral("［…］")),
        Hint(1, 4, QStringLiteral("をクリックすると表示されます")),

        Text(2, 0, QStringLiteral("土壌汚染の有無："), QStringLiteral("F_DOJO")).Master(yesNo).Width(6),
        Text(2, 1, QStringLiteral("地中埋設物の有無："), QStringLiteral("F_TICHU")).Master(yesNo).Width(6),
        Text(2, 2, QStringLiteral("埋蔵文化財の有無："), QStringLiteral("F_KIBO_GEN")).Master(yesNo).Width(6),
        Text(2, 3, QStringLiteral("地上残置物の有無："), QStringLiteral("F_TATE_GEN")).Master(yesNo).Width(6),
        Text(2, 4, QStringLiteral("その他の市場性修正の有無："), QStringLiteral("F_SONOTA_GEN")).Master(yesNo).Width(6),

        Text(3, 0, QStringLiteral("道路の種類："), QStringLiteral("F_DORO_SHURUI")).Master(QStringLiteral("道路の種類")),
        Text(3, 1, QStringLiteral("路線名："), QStringLiteral("F_ROSEN")).Master(QStringLiteral("路線名")),
        Number(3, 2, QStringLiteral("道路の幅員："), QStringLiteral("F_DORO_FUKUIN")).Unit(QStringLiteral("ｍ"))
            .Format(QStringLiteral("#,##0.0#")).Width(6),
        Text(3, 3, QStringLiteral("建築基準法上の道路："), QStringLiteral("F_KENTIKU_DORO")).Master(QStringLiteral("建築基準道路")),

        Number(4, 0, QStringLiteral("区域区分："), QStringLiteral("F_KUIKI_KBN_CODE")).Master(QStringLiteral("区域区分"))
            .Names(QStringLiteral("F_KUIKI_KBN")).Format(QStringLiteral("#")).Width(4),
        Text(4, 0, QString(), QStringLiteral("F_KUIKI_KBN")).Width(12),
        Number(4, 1, QStringLiteral("用途地域："), QStringLiteral("F_YOTO_TIIKI_CODE")).Master(QStringLiteral("用途地域"))
            .Names(QStringLiteral("F_YOTO_TIIKI")).Format(QStringLiteral("#")).Width(4),
        Text(4, 1, QString(), QStringLiteral("F_YOTO_TIIKI")).Width(12),
        Number(4, 2, QStringLiteral("建ぺい率："), QStringLiteral("F_KENPEI_RITU1")).Lead(QStringLiteral("指定"))
            .Format(QStringLiteral("#,##0.#")).Width(5).Unit(QStringLiteral("％")),
        Number(4, 2, QStringLiteral("基準"), QStringLiteral("F_KENPEI_RITU2")).Format(QStringLiteral("#,##0.#")).Width(5),
        Hint(4, 2, QStringLiteral("指定が０の場合は基準")),
        Number(4, 3, QStringLiteral("容積率："), QStringLiteral("F_YOSEKI_RITU1")).Lead(QStringLiteral("指定"))
            .Format(QStringLiteral("#,##0.#")).Width(5).Unit(QStringLiteral("％")),
        Number(4, 3, QStringLiteral("基準"), QStringLiteral("F_YOSEKI_RITU2")).Format(QStringLiteral("#,##0.#")).Width(5),
        Number(4, 4, QStringLiteral("防火地域："), QStringLiteral("F_BOKA_TIIKI_CODE")).Master(QStringLiteral("防火地域"))
            .Names(QStringLiteral("F_BOKA_TIIKI")).Format(QStringLiteral("#")).Width(4),
        Text(4, 4, QString(), QStringLiteral("F_BOKA_TIIKI")).Width(12),
        Text(4, 5, QStringLiteral("その他規制："), QStringLiteral("F_SONOTA_KISEI")).Width(16),

        Notes(5, 0, QStringLiteral("特記事項："), QStringLiteral("F_TOKKI")).Master(QStringLiteral("特記事項文章")),
    };
    // The entries go by position; "own" stands at index 1 counted from 0, the same value as
    // navIndex above.
    definition.SetNavigation({"G", "own", "B", "M", "C", "BM", "G", "G", "I"});
    return definition;
}

/*
 * Holds built-in contents for the master tables and writes them to an ini file, one section per
 * table. A line is a comma-separated record: row number, division (blank in lists without
 * divisions), then the columns. The helpers numbered, coded and division make such lines,
 * defaultSections gathers them, and WriteDefaultMstIni passes each section to the ini class. Row
 * numbers come from the position in the lists, so an entry inserted in the middle renumbers the
 * ones after it.
 */
#include "foundation/PathRoutines.h"
#include "foundation/clsIniFile.h"
#include "masters/MstDatabase.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

namespace {

// The table name points at a string literal and needs no owner. The lines carry no line ends;
// those are added when the section is written.
struct DefaultSection {
    const char *table;
    QStringList lines;
};

// Rows numbered from 1, one column.
QStringList numbered(std::initializer_list<const char *> contents) {
    // The first entry gets row 1, so "宅地" in T_TIMOKU becomes "1,,宅地" with the division left
    // blank. The text is neither quoted nor escaped, so an entry must not contain a comma, which
    // would start another column.
    QStringList lines;
    int row = 0;
    for (const char *content : contents) lines.append(QStringLiteral("%1,,%2").arg(++row).arg(QString::fromUtf8(content)));
    return lines;
}

// Rows numbered from 1 whose first column is the row number as code.
QStringList coded(std::initializer_list<const char *> contents) {
    // The list order decides the codes here, not just the display order, so entries must not be
    // rearranged. In T_KEN the thirteenth entry, "東京都", gets code 13, the number
    // ShortPrefectureName expects for it.
    QStringList lines;
    int row = 0;
    for (const char *content : contents) {
        ++row;
        // One argument fills both places marked %1, so "北海道" gives "1,,1,北海道": row, blank
        // division, code, name.
        lines.append(QStringLiteral("%1,,%1,%2").arg(row).arg(QString::fromUtf8(content)));
    }
    return lines;
}

// Rows of one division, numbered from the given row.
void division(QStringList &lines, int kbn, int firstRow, std::initializer_list<const char *> contents) {
    // Appends to the caller's list, so successive calls collect several divisions in one section.
    // The given row is used for the first entry: division 8 started at 4 begins with "4,8,日照等の状態".
    int row = firstRow;
    for (const char *content : contents)
        lines.append(QStringLiteral("%1,%2,%3").arg(row++).arg(kbn).arg(QString::fromUtf8(content)));
}

// The nine divisions follow the order of the nine codes in T_YOIN_JOKEN, so 4 holds the items of
// "画地条件"; a change to the order of one list needs the same change in the other. Row numbers
// restart in each division, so a row number identifies an item only together with its division.
QStringList yoinKomoku() {
    QStringList lines;
    division(lines, 1, 1, {"道路の系統・連続性", "道路の幅員", "道路の舗装の状態", "道路の歩道の状態", "その他", "道路の舗装状態",
                           "道路の歩道状態", "街路の整然性", "街路の方位"});
    division(lines, 2, 1, {"最寄り駅への接近性", "最寄りバス停への接近性", "最寄り駅の性格", "商業施設への接近性",
                           "公共施設への接近性", "その他", "都心との距離", "周辺街路への接近性", "最寄り集落への接近性",
                           "林道等の配置の状態"});
    // "居住環境" stands here twice, at rows 4 and 10, so the text alone does not identify an item
    // either.
    division(lines, 3, 1, {"日照・通風等", "地質・地盤・地勢等", "隣接不動産等周囲の状態", "居住環境", "用途の多様性",
                           "繁華性の程度", "供給処理施設の状態", "危険・嫌悪施設への接近性", "その他", "居住環境", "背後地の状態",
                           "顧客の状態", "商業施設の配置", "画地の規模", "画地の配置の状態", "土地の利用度", "眺望・景観等",
                           "周辺地域の状態", "市街化進行の程度"});
    // These take rows 1 to 6, which is why the entries added after them carry row 7.
    division(lines, 4, 1, {"規模", "間口・奥行の関係", "形状", "方位", "高低差", "角地"});
    // These eight share one row number: the list orders them by their content.
    for (const char *content : {"準角地", "二方路", "三方路", "四方路", "中間画地", "その他", "道路との関係位置", "土地の形状等"})
        lines.append(QStringLiteral("7,4,") + QString::fromUtf8(content));
    division(lines, 5, 1, {"用途地域", "その他の地域・地区等", "建ぺい率", "容積率", "用途地域等", "保安林", "地森計",
                           "その他の地域・地区等", "区域区分"});
    division(lines, 6, 1, {"将来性", "市場性", "その他", "同一需給圏内の地位", "地質・地盤・地勢等", "供給処理施設の状態", "その他"});
    division(lines, 7, 1, {"造成の難易・必要の程度", "有効宅地化率", "その他"});
    // Numbering starts at 4 here, so the four items get rows 4 to 7 and rows 1 to 3 do not occur
    // in this division.
    division(lines, 8, 4, {"日照等の状態", "地盤・地勢等の状態", "土壌の状態", "その他"});
    division(lines, 9, 1, {"宅地化の影響の程度", "その他"});
    return lines;
}

// The sections in the order they are written.
std::vector<DefaultSection> defaultSections() {
    // The T_WAREKI lines are written out in full because they need a second column, which the
    // helpers do not produce: the era name is followed by its first day as yyyymmdd, newest era
    // first.
    return {
        {"T_WAREKI", {QStringLiteral("1,,令和,20190501"), QStringLiteral("2,,平成,19890108"), QStringLiteral("3,,昭和,19261225")}},
        {"T_ADDRESS", numbered({"別紙物件目録記載のとおり", "特記事項記載のとおり"})},
        {"T_SIKAKU", numbered({"不動産鑑定士", "不動産鑑定士補"})},
        {"T_TIMOKU", numbered({"宅地", "田", "畑", "原野", "山林", "雑種他"})},
        {"T_YOTO_GEN", numbered({"共同住宅", "戸建住宅", "事務所", "住宅", "倉庫", "下駄履住宅", "ｿｼｱﾙﾋﾞﾙ", "遊戯施設", "ﾛｰﾄﾞｻｲﾄﾞ",
                                 "飲食店ビル", "工場", "立体駐車場", "小売店舗", "専門学校", "塾等", "賃貸ﾏﾝｼｮﾝ", "木造ｱﾊﾟｰﾄ",
                                 "青空駐車場", "資材置き場", "その他"})},
        {"T_KOZO", numbered({"木造亜鉛メッキ鋼板葺２階建", "鉄骨造スレート葺２階建", "軽量鉄骨造スレート葺２階建",
                             "木造亜鉛メッキ鋼板葺平家建", "鉄骨鉄筋コンクリート造", "鉄筋コンクリート造", "木造セメント瓦葺２階建",
                             "コンクリートブロック造", "軽量鉄骨造トタン葺平家建", "木造瓦葺２階建", "鉄骨造亜鉛メッキ鋼板葺２階建",
                             "軽量鉄骨造亜鉛メッキ鋼板葺平家建", "木造スレート葺２階建", "鉄骨造亜鉛メッキ鋼板葺平家建",
                             "鉄骨・木造亜鉛メッキ鋼板葺２階建", "コンクリートブロック造亜鉛メッキ鋼板葺", "木造スレート瓦葺平家建",
                             "鉄骨造陸屋根８階建", "木・鉄骨造亜鉛メッキ鋼板葺陸屋根２階建", "鉄骨造セメント瓦葺３階建",
                             "木造草葺平家建"})},
        {"T_BUN_HOSHU", numbered({"優る　普通　劣る"})},
        {"T_KEN", coded({"北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県", "栃木県", "群馬県",
                         "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県", "石川県", "福井県", "山梨県", "長野県",
                         "岐阜県", "静岡県", "愛知県", "三重県", "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県",
                         "鳥取県", "島根県", "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
                         "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県"})},
        {"T_JIKEN_KIGO", numbered({"（ケ）", "（ヌ）"})},
        {"T_SIKITI_SHURUI", numbered({"所有権", "法定地上権", "賃借権", "使用借権", "短期賃借権"})},
        {"T_YURETU_3", numbered({"有", "普通", "劣る"})},
        {"T_YURETU_5", numbered({"優る", "やや優る", "普通", "やや劣る", "劣る"})},
        {"T_UMU", numbered({"有", "無"})},
        {"T_TATE_KBN", numbered({"主たる建物", "附属建物"})},
        {"T_DORO_SHURUI", numbered({"国道", "都道", "道道", "府道", "県道", "市道", "区道", "町道", "村道", "私道", "農道", "林道",
                                    "区画街路", "道路"})},
        {"T_HOSO", numbered({"舗装", "未舗装"})},
        {"T_YAKU", numbered({"約"})},
        {"T_SETUMEN_KANKEI", numbered({"角地", "準角地", "二方路", "三方路", "四方路", "中間画地"})},
        {"T_RYOHI", numbered({"良", "否"})},
        {"T_HOUI", numbered({"東", "南", "西", "北", "南東", "南西", "北西", "北東"})},
        {"T_BUKKEN_SHURUI", numbered({"店舗", "工場", "倉庫", "その他事業", "戸建住宅", "共同住宅", "マンション", "その他住宅",
                                      "土地のみ"})},
        {"T_RUIKEI", numbered({"更地", "建付地", "底地", "借地権", "区分地上権", "自用の建物及びその敷地", "貸家及びその敷地",
                               "借地権付建物", "区分所有権建物及びその敷地", "建物のみ", "その他"})},
        {"T_TOTI_SHUBETU", numbered({"住宅地", "商業地", "工業地", "住商混在地", "住工混在地", "宅地見込地", "原野", "林地", "農地",
                                     "雑種地", "その他"})},
        {"T_BAIKYAKU_KBN", numbered({"売却", "不売", "取下", "延期", "未処理"})},
        {"T_GROUP_NAME", numbered({"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｉ"})},
        {"T_BKN_NO", numbered({"１", "２", "３", "４", "５", "６", "７", "８", "９"})},
        {"T_YOIN_JOKEN", coded({"街路条件", "交通・接近条件", "環境条件", "画地条件", "行政条件", "その他条件", "宅地造成条件",
                                "自然的条件", "宅地化条件"})},
        {"T_YOIN_KOMOKU", yoinKomoku()},
        {"T_SIJO_KOMOKU", numbered({"建物のみの市場性", "共有持分", "境界不明"})},
        {"T_KENTIKU_DORO", numbered({"該当する", "該当しない", "不明"})},
        {"T_SHAKUTI_TYPE", numbered({"貸借権", "地上権", "転借地権"})},
        {"T_TEIKI_SHAKUTI_TYPE", numbered({"長期定借", "建物買取定借", "事業用定借"})},
        {"T_SENYU_ITI", numbered({"中間部屋", "角部屋"})},
        {"T_MADORI", numbered({"１ＬＤＫ", "２ＬＤＫ", "３ＬＤＫ", "４ＬＤＫ"})},
    };
}

}  // namespace

// WriteDefaultMstIni takes its path from here, so the file name is spelt in one place.
QString DefaultMstIniPath(const QString &appFolder) {
    return AddPathSeparator(appFolder) + QStringLiteral("DefaultMst.ini");
}

bool WriteDefaultMstIni(const QString &appFolder) {
    // Without a folder the path would be the bare file name, and the file would land in whatever
    // the current directory is.
    if (AddPathSeparator(appFolder).isEmpty()) return false;
    clsIniFile ini;
    ini.Initialize(DefaultMstIniPath(appFolder));
    bool ok = true;
    // The write stands to the left of &&, so a section that fails does not keep the later ones
    // from being written; ok still remembers the failure. Lines are joined with CR LF, with none
    // after the last.
    for (const DefaultSection &section : defaultSections())
        ok = ini.SetIniSection(QString::fromLatin1(section.table), section.lines.join(QStringLiteral("\r\n"))) && ok;
    return ok;
}

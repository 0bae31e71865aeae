/*
 * Fills the case database of a folder with one fixed case of two sale groups and returns the
 * case's code. The rows hang together by constant codes: F_LINK_CODE names the case, F_GROUP_CODE
 * the sale group and F_BUKKEN_CODE the property. Insert writes one row at a time, and the calls
 * form one && chain inside a single transaction, so the first failure stops the rest and nothing
 * is kept. The income row counts are stored after the income rows they count and before the
 * commit.
 */
#include "entry/EntrySampleCase.h"

#include "cases/CaseRoutines.h"
#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"

#include <QVariantList>

namespace {

// Columns and values are paired by position only and their lengths are not compared. A value left
// out in the middle of a row shifts each later one into the wrong column, so add or remove a
// column and its value together.
bool Insert(SqliteDatabase &db, const QString &table, const QStringList &columns, const QVariantList &values) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks.append(QStringLiteral("?"));
    // Table and column names go into the SQL as text and the values as ? marks, one for each
    // column: three columns give "VALUES (?,?,?)".
    SqliteStatement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')));
    for (const QVariant &value : values) insert.bind(value);
    // Only success or failure is passed on, which is what the && chain needs. The error text is
    // not kept, so the caller cannot learn which row failed.
    return insert.exec();
}

// Shared by both income rows, whose 28 values must follow this order. The eighth, F_HYOKA_KBN, is
// 3 in the first row and 0 in the second, and each row holds 0 in the number columns its way of
// valuing leaves out: the first has no F_SO_SHUEKI, the second no F_TENBAI_NEN.
const QStringList kShuekiColumns = {
    "F_CODE",        "F_LINK_CODE",    "F_GROUP_CODE",  "F_BUKKEN_NO",          "F_EDA_NO",
    "F_BUKKEN_TYPE", "F_SORT_NO",      "F_HYOKA_KBN",   "F_SO_SHUEKI",          "F_HIYO_RITU",
    "F_SO_HIYO",     "F_JUN_SHUEKI",   "F_YATIN_RITU",  "F_RATE",               "F_SONOTA_RITU",
    "F_TENBAI_NEN",  "F_JUNSHUEKI_GENKA_TTL", "F_JUNSHUEKI_GENKA_WARI", "F_N_SHOMI_JUNSHUEKI", "F_TR",
    "F_FUKKI_SISAN", "F_FUKKI_KAKAKU", "F_FUKURI_GENKA", "F_FUKURI_SHUKA", "F_SISAN_KAKAKU", "F_SHUEKI_KAKAKU",
    "F_HYOKA_RIYU_BUN", "F_TOKKI"};

}  // namespace

// The columns of the sample's construction and site lines.
const QStringList kKentikuColumns{"F_CODE",      "F_LINK_CODE", "F_BUKKEN_CODE", "F_ROW",    "F_DATE_TYPE",
                                  "F_KEN_NENGO", "F_KEN_NEN",   "F_KEN_TUKI",    "F_KEN_HI", "F_HON_ZEN_NEN"};
const QStringList kSikitiColumns{
    "F_CODE",         "F_LINK_CODE",   "F_BUKKEN_CODE", "F_ROW",         "F_SANSHO_BUKKEN_CODE", "F_HYOJUN_KAKAKU",
    "F_KOBETU_RITU",  "F_TATE_RITU",   "F_KYOYU_BUNSI", "F_KYOYU_BUNBO", "F_SIKITI_RITU",        "F_SIKITI_RITU2",
    "F_SHAKUTI_RITU", "F_TISEKI_CHK",  "F_TISEKI",      "F_SIKITI_KAKAKU"};

// Returns 1, the F_CODE given to the T_JIKEN row, or 0 on any failure. The codes are constants and
// are not asked from the database, so the function suits a case database that does not use them
// yet.
qint32 WriteSampleEntryCase(const QString &folder) {
    DatabasePtr db;
    // Leaves before a transaction exists, so there is nothing to roll back when the database
    // cannot be opened.
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, true)) return 0;
    // This object lives until the function returns, which is after CloseDatabase. The transaction
    // therefore has to be ended by hand, by commit or rollback, before the database is closed.
    SqliteTransaction transaction(*db);
    bool done =
        Insert(*db, QStringLiteral("T_JIKEN"),
               {"F_CODE", "F_SAIBAN", "F_SIBU", "F_JIKEN_NENGO", "F_JIKEN_NEN", "F_JIKEN_KIGO", "F_JIKEN_NO", "F_JIKEN_YYYY",
                "F_HYOKA_NENGO", "F_HYOKA_NEN", "F_HYOKA_TUKI", "F_HYOKA_HI", "F_HYOKA_YYYYMMDD"},
               {1, "東京地方裁判所", "本庁", "令和", 5, "（ケ）", "1024", 2023, "令和", 6, 5, 14, "2024/05/14"}) &&
        Insert(*db, QStringLiteral("T_BAIKYAKU"),
               {"F_CODE", "F_LINK_CODE", "F_GROUP", "F_KEN_CODE", "F_KEN", "F_SIKU_CODE", "F_SIKU", "F_OAZA", "F_TIBAN",
                "F_BKN_SHURUI", "F_BKN_RUIKEI", "F_TOTI_SHUBETU", "F_HYOKA_NENGO", "F_HYOKA_NEN", "F_HYOKA_TUKI", "F_HYOKA_HI",
                "F_HYOKA_YYYYMMDD", "F_IKKATU_KAKAKU", "F_KANSEN", "F_EKI_NAME", "F_EKI_KYORI", "F_EKI_HOUI", "F_TIIKI",
                "F_TANTO_NAME", "F_TOKKI", "F_BAIKYAKU_KBN", "F_BAIKYAKU_NENGO", "F_BAIKYAKU_NEN", "F_BAIKYAKU_TUKI",
                "F_BAIKYAKU_HI", "F_BAIKYAKU_YYYYMMDD", "F_BAIKYAKU_KAKAKU", "F_BAIKYAKU_KAISU", "F_NYUSATU_SU",
                "F_KAIRI_RITU", "F_KAISATU_NENGO1", "F_KAISATU_NEN1", "F_KAISATU_TUKI1", "F_KAISATU_HI1",
                "F_KAISATU_YYYYMMDD1", "F_TOKKI_2", "F_SHUEKI_COUNT", "F_TOTI_BUKKEN_NOS", "F_TATE_BUKKEN_NOS",
                "F_TOTI_KISO_KAKAKU", "F_TATE_KISO_KAKAKU", "F_TOTAL_KISO_KAKAKU", "F_KEISU_TISEKI", "F_TORI_KEISU",
                "F_TOTI_TORI_KAKAKU", "F_TOTI_TORI_TOTAL"},
               {1, 1, "1", 13, "東京都", 13104, "新宿区", "西新宿二丁目", "8番1", "土地建物", "自用の建物及び敷地",
                "住宅地", "令和", 6, 5, 14, "2024/05/14", 58300000, "JR中央線", "新宿", 850, "西", "",
                "山田太郎", "前面道路は私道（持分あり）。\n隣地との境界標一部なし。", "期間入札", "令和", 6, 9, 12,
                "2024/09/12", 61200000, 1, 12, 4.97, "令和", 6, 9, 5, "2024/09/05", "最高価買受申出人は法人。", 0, "1", "2",
                47830000, 10470000, 58300000, 123.45, 0.00664569984, 406717, 50209214}) &&
        Insert(*db, QStringLiteral("T_BUKKEN"),
               {"F_CODE", "F_LINK_CODE", "F_GROUP_CODE", "F_BUKKEN_NO", "F_EDA_NO", "F_BUKKEN_TYPE", "F_SORT_NO",
                "F_HYOJUN_KAKAKU", "F_KOBETU_RITU", "F_TISEKI_CALC", "F_TATE_RITU", "F_SIJO_RITU1", "F_SIJO_RITU2", "F_DOJO",
                "F_TICHU", "F_KIBO_GEN", "F_TATE_GEN", "F_SONOTA_GEN", "F_DORO_SHURUI", "F_ROSEN", "F_DORO_FUKUIN",
                "F_KENTIKU_DORO", "F_KUIKI_KBN_CODE", "F_KUIKI_KBN", "F_YOTO_TIIKI_CODE", "F_YOTO_TIIKI", "F_KENPEI_RITU1",
                "F_KENPEI_RITU2", "F_YOSEKI_RITU1", "F_YOSEKI_RITU2", "F_BOKA_TIIKI_CODE", "F_BOKA_TIIKI", "F_SONOTA_KISEI",
                "F_TOKKI", "F_TINRYO_CHK", "F_KEIZOKU_KBN", "F_HYOJUN_KAKAKU_TIDAI", "F_KOBETU_RITU_TIDAI", "F_SHAKUTI_MEN",
                "F_SHAKUTI_SHURUI", "F_KEIYAKU_NENGO", "F_KEIYAKU_NEN", "F_KEIYAKU_TUKI", "F_KEIYAKU_HI", "F_KEIYAKU_YYYYMMDD",
                "F_KEIYAKU_KIKAN_YY", "F_KEIYAKU_KIKAN", "F_TIDAI_NEN", "F_ITIJI_KAKAKU", "F_ITIJI_SHURUI", "F_ITIJI_NENGO",
                "F_ITIJI_NEN", "F_ITIJI_TUKI", "F_ITIJI_HI", "F_ITIJI_YYYYMMDD", "F_TOSHO_TIDAI_YY", "F_TOSHO_TIDAI_TANKA",
                "F_KAITEI_NENGO1", "F_KAITEI_NEN1", "F_KAITEI_TUKI1", "F_KAITEI_HI1", "F_KAITEI_YYYYMMDD1", "F_KAITEI_KIN1",
                "F_KAITEI_NENGO2", "F_KAITEI_NEN2", "F_KAITEI_TUKI2", "F_KAITEI_HI2", "F_KAITEI_YYYYMMDD2", "F_KAITEI_KIN2",
                "F_TIDAI_TOKKI", "F_KISO_KAKAKU", "F_HYOJUN_CODE"},
               {1, 1, 1, "1", 0, 2, 1, 985000, 0.95, 123.45, 1.0, 0.9, 0.95, "無", "無", "無", "有", "無", "市道", "十二社通り",
                6.0, "42条1項1号", 1, "市街化区域", 8, "商業地域", 80, 0, 600, 0, 1, "防火地域", "高度地区",
                "南東角地。", 1, 1, 985000, 0.95, 123.45, "普通借地権", "平成", 6, 4, 1, "1994/04/01", 30, 0, 1440000, 2000000,
                "権利金", "平成", 6, 3, 25, "1994/03/25", 1994, 960000, "平成", 16, 4, 1, "2004/04/01", 1200000, "平成", 28,
                4, 1, "2016/04/01", 1440000, "公租公課の増額を理由に平成28年改定。", 47830000, 1}) &&
        Insert(*db, QStringLiteral("T_BUKKEN"),
               {"F_CODE", "F_LINK_CODE", "F_GROUP_CODE", "F_BUKKEN_NO", "F_EDA_NO", "F_BUKKEN_TYPE", "F_SORT_NO",
                "F_TATE_SAICHITATU_GENKA", "F_YUKA_MEN_CALC", "F_GENKA_RITU", "F_SIJO_RITU1", "F_SIJO_RITU2", "F_SHURUI",
                "F_KOZO", "F_KAISO_UE", "F_KAISO_SITA", "F_ZANKA_RITU", "F_ZEN_NEN", "F_KAN_GENKA", "F_KEIKA_NEN", "F_TOKKI",
                "F_TINRYO_CHK", "F_NYUKYO_SHUEKI", "F_AKI_SHUEKI", "F_TOTI_KAKAKU", "F_TATE_KAKAKU", "F_SIKI_MEN", "F_TATE_KOZO",
                "F_TATE_SHURUI", "F_TATE_MEN", "F_TIN_KEIKA_NEN", "F_TIN_ZEN_NEN", "F_SIKI_TUKI", "F_KYOEKI_KAKAKU",
                "F_KISO_KAKAKU"},
               {2, 1, 1, "2", 0, 3, 2, 198000, 96.12, 0.55, 0.9, 0.95, "居宅", "木造スレート葺2階建", 2, 0, 10, 22, 5,
                13.5, "昭和期の増築部分あり。", 1, 1680000, 240000, 121600000, 10470000, 123.45, "木造スレート葺2階建",
                "居宅", 96.12, 13.5, 22, 2, 5000, 10470000}) &&
        // The standard lot the land of the first group is priced from.
        Insert(*db, QStringLiteral("T_HYOJUN"),
               {"F_CODE", "F_LINK_CODE", "F_BUKKEN_CODE", "F_GROUP_CODE", "F_ROW", "F_BUKKEN_TYPE", "F_BUKKEN_NO",
                "F_TOTI_BUKKEN_CODES", "F_TOTI_BUKKEN_NOS", "F_HYOJUN_KAKAKU", "F_IKKATU_KAKAKU", "F_HYOJUN_KEISU",
                "F_BAIKYAKU_KAKAKU", "F_HYOJUN_SATEI_KAKAKU"},
               {1, 1, 1, 1, 1, 9, "西新宿標準画地", "1", "1", 985000, 58300000, 0.01689536896, 61200000, 1033997}) &&
        Insert(*db, QStringLiteral("T_KENTIKU"),
               kKentikuColumns,
               {1, 1, 2, 1, "新築", "平成", 22, 10, 7, 22}) &&
        Insert(*db, QStringLiteral("T_KENTIKU"),
               kKentikuColumns,
               {2, 1, 2, 2, "増築", "令和", 3, 4, 1, 22}) &&
        Insert(*db, QStringLiteral("T_BUKKEN"),
               {"F_CODE", "F_LINK_CODE", "F_GROUP_CODE", "F_BUKKEN_NO", "F_EDA_NO", "F_BUKKEN_TYPE", "F_SORT_NO",
                "F_TATE_SAICHITATU_GENKA", "F_GENKA_RITU", "F_SHURUI", "F_KOZO"},
               {3, 1, 1, "3", 0, 14, 3, 4500000, 0.3, "工作機械", "鋼製"}) &&
        // A second sale group: a condominium unit and the land its site right rests on.
        Insert(*db, QStringLiteral("T_BAIKYAKU"),
               {"F_CODE", "F_LINK_CODE", "F_GROUP", "F_KEN_CODE", "F_KEN", "F_SIKU_CODE", "F_SIKU", "F_OAZA", "F_TIBAN",
                "F_BKN_SHURUI", "F_HYOKA_NENGO", "F_HYOKA_NEN", "F_HYOKA_TUKI", "F_HYOKA_HI", "F_HYOKA_YYYYMMDD"},
               {2, 1, "2", 13, "東京都", 13104, "新宿区", "西新宿三丁目", "20番3", "区分所有建物", "令和", 6, 5, 14,
                "2024/05/14"}) &&
        Insert(*db, QStringLiteral("T_BUKKEN"),
               {"F_CODE", "F_LINK_CODE", "F_GROUP_CODE", "F_BUKKEN_NO", "F_EDA_NO", "F_BUKKEN_TYPE", "F_SORT_NO",
                "F_HYOJUN_KAKAKU", "F_KOBETU_RITU", "F_TISEKI_CALC", "F_TATE_RITU"},
               {5, 1, 2, "1", 0, 12, 1, 1200000, 1.0, 1850.32, 1.0}) &&
        Insert(*db, QStringLiteral("T_BUKKEN"),
               {"F_CODE", "F_LINK_CODE", "F_GROUP_CODE", "F_BUKKEN_NO", "F_EDA_NO", "F_BUKKEN_TYPE", "F_SORT_NO",
                "F_MAN_NAME", "F_TATE_YOTO", "F_KOSU", "F_KOZO_IT", "F_SIYO_IT", "F_SETUBI_IT", "F_KANRI_KETAI_BUN",
                "F_SHUZEN_NENGO1", "F_SHUZEN_NEN1", "F_SHUZEN_TUKI1", "F_SHUZEN_HI1", "F_SHUZEN_YYYYMMDD1",
                "F_SHUZEN_NENGO2", "F_SHUZEN_NEN2", "F_SHUZEN_TUKI2", "F_SHUZEN_HI2", "F_SHUZEN_YYYYMMDD2",
                "F_KAISO_UE", "F_KAISO_SITA", "F_KEIKA_NEN", "F_ZEN_NEN", "F_KANRI_UMU", "F_KANRI_NAME",
                "F_SIKITI_KAKAKU", "F_HYOJUN_KAKAKU", "F_KOBETU_RITU", "F_TISEKI_CALC", "F_TATE_RITU", "F_KEN_WARI",
                "F_SIKITI_NAIYO", "F_KOZO", "F_SENYU_ITI", "F_SENYU_MADORI", "F_ZANKA_RITU", "F_REFORM",
                "F_TATE_SAICHITATU_GENKA", "F_YUKA_MEN_CALC", "F_GENKA_RITU", "F_SIJO_RITU1", "F_KISO_KAKAKU",
                "F_TATE_KISO_KAKAKU", "F_SIJO_RITU2", "F_KAN_GENKA", "F_SENYU_KAISU", "F_SENYU_MUKI", "F_TOKKI"},
               {4, 1, 2, "2", 0, 5, 2, "西新宿パークハイツ", "共同住宅", 48, "鉄骨鉄筋コンクリート造陸屋根14階建",
                "外壁：タイル張り\n内装：フローリング、クロス張り", "電気・ガス・上下水道、エレベーター2基",
                "管理会社に全部委託、管理人日勤", "平成", 20, 6, 1, "2008/06/01", "平成", 30, 9, 1, "2018/09/01", 14, 1,
                19.5, 50, "有", "西新宿パークハイツ管理組合", 16557000, 1200000, 1.0, 1850.32, 1.0, 1.0, "所有権",
                "鉄骨鉄筋コンクリート造1階建", "7階部分・南東角", "3LDK", 10, "有", 250000, 72.45, 0.62, 0.9, 10106000,
                10106000, 0.95, 5, 7, "南東", "管理費等の滞納あり（約36万円）。"}) &&
        Insert(*db, QStringLiteral("T_KENTIKU"),
               kKentikuColumns,
               {3, 1, 4, 1, "新築", "平成", 16, 11, 20, 50}) &&
        Insert(*db, QStringLiteral("T_SIKITI"),
               kSikitiColumns,
               {1, 1, 4, 1, 5, 1200000, 1.0, 1.0, 1, 1, 7245, 1000000, 1.0, 0, 1850.32, 16086000}) &&
        Insert(*db, QStringLiteral("T_SIKITI"),
               kSikitiColumns,
               {2, 1, 4, 2, 0, 1200000, 0.9, 1.0, 1, 2, 7245, 1000000, 1.0, 1, 120.5, 471000}) &&
        // The first sale group valued by its income too: by DCF, and by capitalising a net income.
        Insert(*db, QStringLiteral("T_SHUEKI"), kShuekiColumns,
               {1, 1, 1, "収1", 0, 6, 1, 3, 0, 0, 0, 0, 0, 0, 0, 5, 6260000, 0, 1650000, 5.5, 0, 0, 6.0, 0, 0, 0,
                "保有期間4年、5年目期初に転売する想定。", "賃料は近傍の募集事例による。"}) &&
        Insert(*db, QStringLiteral("T_SHUEKI"), kShuekiColumns,
               {2, 1, 1, "収2", 0, 6, 2, 0, 1920000, 0.25, 0, 0, 1.0, 5.5, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                "総費用率は類似物件の実績から25％と査定。", ""});
    // Each group's count of income rows, as the screens keep it.
    done = done && StoreIncomeRowCount(*db, 1, 1) && StoreIncomeRowCount(*db, 1, 2);
    // Commits only when every insert and both counts succeeded. By then F_SHUEKI_COUNT of group 1
    // has gone from the 0 it was inserted with to 2, for its two income rows, and group 2 has 0.
    done = done && transaction.commit();
    // Also reached when the commit itself failed. It has to come before CloseDatabase, so that no
    // transaction is still open on the database being closed.
    if (!done) transaction.rollback();
    CloseDatabase(db, false);
    // The database is closed on both paths before the result is given, so the caller can open the
    // folder itself straight away.
    return done ? 1 : 0;
}

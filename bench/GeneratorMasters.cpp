/*
 * Builds the GeneratorMasters that the data generator draws from, out of a master database and the
 * built-in lists below. LoadGeneratorMasters reads each master through MasterReader, which
 * registers the built-in items where a master is empty and falls back to them in memory where that
 * has no effect. Courts take their names from the database and their branches, towns, stations and
 * prices from the built-in seeds. The eras must be present beforehand; the registering runs in one
 * transaction, and the result reaches the caller only after its commit.
 */
#include "GeneratorMasters.h"

#include "data/SqliteDatabase.h"
#include "masters/EraTable.h"
#include "masters/clsMstInfo.h"

#include <initializer_list>
#include <utility>

namespace {

// One court area as plain literals, turned into a GeneratorBranch by courtFrom. The head office
// (本庁) of each court has priceFactor 1.0; the other branches lie between 0.35 and 1.2. Towns are
// pairs of code and name, stations pairs of line and station name.
struct BranchSeed {
    const char *name;
    double priceFactor;
    std::vector<std::pair<int, const char *>> towns;
    std::vector<std::pair<const char *, const char *>> stations;
};

// Town codes must begin with the court's prefecture, as 13104 does for 13 and 1100 for 1, because
// LoadGeneratorMasters registers the towns under that prefecture's division of the master.
struct CourtSeed {
    const char *name;
    int prefecture;
    double residentialPrice;
    std::vector<BranchSeed> branches;
};

// District courts with the areas of their head offices and branches. The first is the office's
// own court and gets the most cases.
const std::vector<CourtSeed> &courtSeeds() {
    // Built on the first call and kept until the program ends, so the pointers
    // LoadGeneratorMasters takes into it stay valid.
    static const std::vector<CourtSeed> seeds = {
        {"東京地方裁判所", 13, 450000,
         {{"本庁", 1.0, {{13104, "新宿区"}, {13112, "世田谷区"}, {13120, "練馬区"}, {13121, "足立区"}, {13123, "江戸川区"}, {13111, "大田区"}},
           {{"東急田園都市線", "三軒茶屋"}, {"西武池袋線", "練馬"}, {"東武伊勢崎線", "北千住"}, {"都営新宿線", "船堀"},
            {"京急本線", "京急蒲田"}, {"小田急小田原線", "経堂"}, {"JR山手線", "新大久保"}}},
          {"立川支部", 0.45, {{13201, "八王子市"}, {13202, "立川市"}, {13204, "三鷹市"}, {13208, "調布市"}, {13209, "町田市"}},
           {{"JR中央線", "八王子"}, {"JR中央線", "立川"}, {"京王線", "調布"}, {"小田急小田原線", "町田"}, {"JR中央線", "三鷹"}}}}},
        {"横浜地方裁判所", 14, 200000,
         {{"本庁", 1.0, {{14100, "横浜市"}, {14204, "鎌倉市"}, {14205, "藤沢市"}},
           {{"JR京浜東北線", "鶴見"}, {"東急東横線", "綱島"}, {"相鉄本線", "二俣川"}, {"JR東海道線", "藤沢"}}},
          {"川崎支部", 1.2, {{14130, "川崎市"}}, {{"JR南武線", "武蔵小杉"}, {"JR南武線", "登戸"}, {"京急大師線", "川崎大師"}}},
          {"横須賀支部", 0.6, {{14201, "横須賀市"}}, {{"京急本線", "横須賀中央"}, {"JR横須賀線", "衣笠"}}},
          {"小田原支部", 0.5, {{14206, "小田原市"}}, {{"JR東海道線", "小田原"}, {"JR東海道線", "鴨宮"}}}}},
        {"さいたま地方裁判所", 11, 150000,
         {{"本庁", 1.0, {{11100, "さいたま市"}, {11203, "川口市"}, {11221, "草加市"}},
           {{"JR京浜東北線", "浦和"}, {"JR埼京線", "武蔵浦和"}, {"JR京浜東北線", "川口"}, {"東武伊勢崎線", "草加"}}},
          {"川越支部", 0.8, {{11201, "川越市"}, {11208, "所沢市"}}, {{"東武東上線", "川越"}, {"西武新宿線", "所沢"}}},
          {"熊谷支部", 0.4, {{11202, "熊谷市"}, {11211, "本庄市"}}, {{"JR高崎線", "熊谷"}, {"JR高崎線", "本庄"}}}}},
        {"千葉地方裁判所", 12, 130000,
         {{"本庁", 1.0, {{12100, "千葉市"}, {12204, "船橋市"}}, {{"JR総武線", "稲毛"}, {"JR総武線", "船橋"}, {"京成千葉線", "京成千葉"}}},
          {"松戸支部", 1.2, {{12207, "松戸市"}, {12203, "市川市"}, {12217, "柏市"}},
           {{"JR常磐線", "松戸"}, {"JR総武線", "本八幡"}, {"JR常磐線", "柏"}}},
          {"木更津支部", 0.4, {{12206, "木更津市"}, {12225, "君津市"}}, {{"JR内房線", "木更津"}, {"JR内房線", "君津"}}}}},
        {"大阪地方裁判所", 27, 220000,
         {{"本庁", 1.0, {{27100, "大阪市"}, {27203, "豊中市"}, {27205, "吹田市"}},
           {{"阪急宝塚線", "豊中"}, {"JR大阪環状線", "京橋"}, {"大阪メトロ谷町線", "平野"}, {"JR京都線", "吹田"}}},
          {"堺支部", 0.7, {{27140, "堺市"}, {27206, "泉大津市"}}, {{"南海高野線", "堺東"}, {"南海本線", "泉大津"}}},
          {"岸和田支部", 0.5, {{27202, "岸和田市"}, {27208, "貝塚市"}}, {{"南海本線", "岸和田"}, {"南海本線", "貝塚"}}}}},
        {"名古屋地方裁判所", 23, 150000,
         {{"本庁", 1.0, {{23100, "名古屋市"}, {23206, "春日井市"}},
           {{"名古屋市営地下鉄東山線", "本山"}, {"JR中央本線", "春日井"}, {"名鉄名古屋本線", "鳴海"}}},
          {"岡崎支部", 0.5, {{23202, "岡崎市"}, {23211, "豊田市"}}, {{"名鉄名古屋本線", "東岡崎"}, {"名鉄三河線", "豊田市"}}},
          {"一宮支部", 0.5, {{23203, "一宮市"}}, {{"JR東海道本線", "尾張一宮"}}}}},
        {"福岡地方裁判所", 40, 120000,
         {{"本庁", 1.0, {{40130, "福岡市"}, {40217, "筑紫野市"}},
           {{"福岡市地下鉄空港線", "西新"}, {"西鉄天神大牟田線", "大橋"}, {"JR鹿児島本線", "二日市"}}},
          {"小倉支部", 0.45, {{40100, "北九州市"}}, {{"JR鹿児島本線", "小倉"}, {"北九州モノレール", "旦過"}}},
          {"久留米支部", 0.4, {{40203, "久留米市"}}, {{"西鉄天神大牟田線", "西鉄久留米"}}}}},
        {"札幌地方裁判所", 1, 60000,
         {{"本庁", 1.0, {{1100, "札幌市"}, {1217, "江別市"}}, {{"札幌市営地下鉄南北線", "平岸"}, {"JR函館本線", "江別"}}},
          {"小樽支部", 0.45, {{1203, "小樽市"}}, {{"JR函館本線", "小樽"}}},
          {"苫小牧支部", 0.45, {{1213, "苫小牧市"}}, {{"JR室蘭本線", "苫小牧"}}}}},
        {"仙台地方裁判所", 4, 80000,
         {{"本庁", 1.0, {{4100, "仙台市"}, {4207, "名取市"}}, {{"仙台市地下鉄南北線", "長町"}, {"JR東北本線", "名取"}}},
          {"石巻支部", 0.35, {{4202, "石巻市"}}, {{"JR仙石線", "石巻"}}}}},
        {"広島地方裁判所", 34, 90000,
         {{"本庁", 1.0, {{34100, "広島市"}, {34212, "東広島市"}}, {{"JR山陽本線", "横川"}, {"JR山陽本線", "西条"}}},
          {"福山支部", 0.6, {{34207, "福山市"}}, {{"JR山陽本線", "福山"}}},
          {"呉支部", 0.5, {{34202, "呉市"}}, {{"JR呉線", "呉"}}}}},
        {"静岡地方裁判所", 22, 90000,
         {{"本庁", 1.0, {{22100, "静岡市"}}, {{"JR東海道本線", "静岡"}, {"静岡鉄道", "草薙"}}},
          {"浜松支部", 0.8, {{22130, "浜松市"}}, {{"JR東海道本線", "浜松"}, {"遠州鉄道", "上島"}}},
          {"沼津支部", 0.8, {{22203, "沼津市"}, {22210, "富士市"}}, {{"JR東海道本線", "沼津"}, {"JR東海道本線", "富士"}}}}},
        {"長野地方裁判所", 20, 45000,
         {{"本庁", 1.0, {{20201, "長野市"}}, {{"JR信越本線", "長野"}, {"JR信越本線", "篠ノ井"}}},
          {"松本支部", 1.0, {{20202, "松本市"}, {20220, "安曇野市"}}, {{"JR篠ノ井線", "松本"}, {"JR大糸線", "豊科"}}},
          {"上田支部", 0.8, {{20203, "上田市"}}, {{"しなの鉄道", "上田"}}}}},
    };
    return seeds;
}

// The literals are decoded as UTF-8, so this source has to be compiled with UTF-8 as its execution
// character set.
QStringList texts(std::initializer_list<const char *> items) {
    QStringList list;
    for (const char *item : items) list.append(QString::fromUtf8(item));
    return list;
}

// Reading and filling the masters of one database.
class MasterReader {
public:
    // Keeps only a reference: the database must outlive the reader. Reading can write, so
    // LoadGeneratorMasters creates it inside its transaction.
    explicit MasterReader(SqliteDatabase &db) : db_(db) {}

    QString error;

    // Column 1 of the master (of one division when kbn is not 0); the built-in items are
    // registered first when the master (division) is empty.
    QStringList List(const QString &key, const QStringList &builtIn = {}, qint32 kbn = 0) {
        QStringList items;
        MstInfo().GetMstListArray(items, &db_, key, kbn, 1);
        // Blank entries are dropped before the test for emptiness, so a master holding nothing but
        // blanks counts as empty and gets the built-in items.
        items.removeAll(QString());
        if (items.isEmpty() && !builtIn.isEmpty()) {
            for (const QString &item : builtIn) MstInfo().AddMst(&db_, key, kbn, item);
            // Reads back instead of returning builtIn directly, so the result is what the master
            // now holds, in the order it lists it.
            MstInfo().GetMstListArray(items, &db_, key, kbn, 1);
            items.removeAll(QString());
        }
        if (items.isEmpty()) items = builtIn;  // a master the installation lacks altogether
        return items;
    }

    // Code masters: F_COL1 the code, F_COL2 the name.
    std::vector<GeneratorCode> Codes(const QString &key, const std::vector<GeneratorCode> &builtIn) {
        // Codes and names are two separate reads of the same master, matched by position. Blanks
        // must therefore not be removed from either list, as List does, or each later code would
        // get the wrong name.
        QStringList codes, names;
        MstInfo().GetMstListArray(codes, &db_, key, 0, 1);
        if (codes.isEmpty()) {
            for (const GeneratorCode &item : builtIn)
                MstInfo().AddMst(&db_, key, 0, QString::number(item.code), item.name);
            MstInfo().GetMstListArray(codes, &db_, key, 0, 1);
        }
        MstInfo().GetMstListArray(names, &db_, key, 0, 2);
        std::vector<GeneratorCode> result;
        // Stops at the shorter list, so a code without a counterpart in the name column is left
        // out.
        for (qsizetype i = 0; i < codes.size() && i < names.size(); ++i) {
            bool isNumber = false;
            const int code = codes.at(i).toInt(&isNumber);
            // Rows with a code that is not a whole number or with an empty name are skipped; a
            // master row "x" or a nameless 3 never reaches the generator.
            if (isNumber && !names.at(i).isEmpty()) result.push_back({code, names.at(i)});
        }
        // Also covers a master that has rows but no usable one: the built-in codes are then used
        // in memory and nothing is added to the database.
        return result.empty() ? builtIn : result;
    }

private:
    SqliteDatabase &db_;
};

// Counterpart of texts for the code masters: pairs the number with its decoded name, in the order
// given.
std::vector<GeneratorCode> codes(std::initializer_list<std::pair<int, const char *>> items) {
    std::vector<GeneratorCode> list;
    for (const auto &[code, name] : items) list.push_back({code, QString::fromUtf8(name)});
    return list;
}

// Name and prefecture name come from the caller, since a court of the master may be borrowing the
// seed of another. The order of branches, towns and stations is kept, so the same seed gives the
// same court each time.
GeneratorCourt courtFrom(const CourtSeed &seed, const QString &name, const QString &prefecture) {
    GeneratorCourt court;
    court.name = name;
    court.prefectureCode = seed.prefecture;
    court.prefecture = prefecture;
    court.residentialPrice = seed.residentialPrice;
    for (const BranchSeed &b : seed.branches) {
        GeneratorBranch branch;
        branch.name = QString::fromUtf8(b.name);
        branch.priceFactor = b.priceFactor;
        // The code is converted to double explicitly, as braces do not allow a narrowing
        // conversion from a non-constant int.
        for (const auto &[code, town] : b.towns) branch.towns.push_back({double(code), QString::fromUtf8(town)});
        for (const auto &[line, station] : b.stations)
            branch.stations.push_back({QString::fromUtf8(line), QString::fromUtf8(station)});
        court.branches.push_back(branch);
    }
    return court;
}

}  // namespace

// Returns false with a message when error is not null. masters must not be null; it is assigned in
// the last step, so a failed load leaves the caller's object as it was.
bool LoadGeneratorMasters(SqliteDatabase &mst, GeneratorMasters *masters, QString *error) {
    auto fail = [&](const QString &message) {
        if (error) *error = message;
        return false;
    };
    GeneratorMasters m;
    m.eras = LoadEraRows(mst);
    // Tested before the transaction starts: eras have no built-in substitute, so nothing gets
    // registered in a database without them.
    if (m.eras.isEmpty()) return fail(QStringLiteral("the master database has no eras (T_WAREKI)"));

    SqliteTransaction transaction(mst);
    if (!transaction.isActive()) return fail(QStringLiteral("cannot write the master database: %1").arg(mst.lastError().description));
    MasterReader read(mst);

    const std::vector<CourtSeed> &seeds = courtSeeds();
    // Branch names are collected once each, because names such as 本庁 recur under every court while
    // the master of branches is one flat list.
    QStringList builtInCourts, builtInBranches;
    for (const CourtSeed &seed : seeds) {
        builtInCourts.append(QString::fromUtf8(seed.name));
        for (const BranchSeed &branch : seed.branches)
            if (!builtInBranches.contains(QString::fromUtf8(branch.name))) builtInBranches.append(QString::fromUtf8(branch.name));
    }
    const QStringList courtNames = read.List(QStringLiteral("裁判所"), builtInCourts);
    // Called for its registering alone. The list is not needed, as the branches of each court come
    // from its seed.
    read.List(QStringLiteral("支部"), builtInBranches);

    // Prefecture names by code, for the courts' locations.
    QStringList prefectureCodes, prefectureNames;
    MstInfo().GetMstListArray(prefectureCodes, &mst, QStringLiteral("県ｺｰﾄﾞ"), 0, 1);
    MstInfo().GetMstListArray(prefectureNames, &mst, QStringLiteral("県ｺｰﾄﾞ"), 0, 2);
    auto prefectureName = [&](int code) {
        // Matches the code as unpadded text, so prefecture 1 is looked up as "1". An unlisted
        // code, or one beyond the end of the names, gives an empty name.
        const qsizetype at = prefectureCodes.indexOf(QString::number(code));
        return at >= 0 && at < prefectureNames.size() ? prefectureNames.at(at) : QString();
    };

    for (qsizetype i = 0; i < courtNames.size(); ++i) {
        // A court of the master that the built-in set does not know borrows the areas of one it does.
        const CourtSeed *seed = &seeds[static_cast<std::size_t>(i) % seeds.size()];
        for (const CourtSeed &candidate : seeds)
            if (QString::fromUtf8(candidate.name) == courtNames.at(i)) seed = &candidate;
        m.courts.push_back(courtFrom(*seed, courtNames.at(i), prefectureName(seed->prefecture)));
    }
    // The municipalities of each prefecture used, in their division of the master.
    for (const GeneratorCourt &court : m.courts) {
        // Read afresh for each court, so when two courts share a prefecture the second sees the
        // towns added for the first. The list is not updated while a court's own towns are added,
        // so a town may appear only once among the branches of one seed.
        QStringList present;
        MstInfo().GetMstListArray(present, &mst, QStringLiteral("市区町村"), court.prefectureCode, 1);
        for (const GeneratorBranch &branch : court.branches)
            for (const GeneratorTown &town : branch.towns)
                if (!present.contains(QString::number(town.code)))
                    MstInfo().AddMst(&mst, QStringLiteral("市区町村"), court.prefectureCode, QString::number(town.code), town.name);
    }

    // From here each list is read from its master, and an empty master is filled with the items
    // shown, in that order.
    m.persons = read.List(QStringLiteral("担当者"),
                          texts({"山田 太郎", "佐藤 一郎", "鈴木 花子", "高橋 誠", "田中 美咲", "伊藤 健一", "渡辺 直子", "中村 浩二"}));
    m.saleResults = read.List(QStringLiteral("売却区分"), texts({"売却", "不売", "取下", "延期", "未処理"}));
    m.caseSymbols = read.List(QStringLiteral("事件記号"), texts({"（ケ）", "（ヌ）"}));
    m.groupNames = read.List(QStringLiteral("売却グループ"), texts({"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｉ"}));
    m.landCategories = read.List(QStringLiteral("地目"), texts({"宅地", "田", "畑", "原野", "山林", "雑種他"}));
    m.roadKinds = read.List(QStringLiteral("道路の種類"), texts({"国道", "県道", "市道", "町道", "私道"}));
    m.directions = read.List(QStringLiteral("方位"), texts({"東", "南", "西", "北", "南東", "南西", "北西", "北東"}));
    m.structures = read.List(QStringLiteral("構造"), texts({"木造亜鉛メッキ鋼板葺２階建", "鉄骨造スレート葺２階建", "鉄筋コンクリート造"}));
    m.layouts = read.List(QStringLiteral("間取り"), texts({"１ＬＤＫ", "２ＬＤＫ", "３ＬＤＫ", "４ＬＤＫ"}));
    m.unitPositions = read.List(QStringLiteral("専有部分位置"), texts({"中間部屋", "角部屋"}));
    m.siteRights = read.List(QStringLiteral("敷地権の種類"), texts({"所有権", "法定地上権", "賃借権", "使用借権", "短期賃借権"}));
    m.yesNo = read.List(QStringLiteral("有無"), texts({"有", "無"}));
    // Guarantees at least two entries. A master with a single entry is replaced in memory only;
    // its row in the database stays as it is.
    if (m.yesNo.size() < 2) m.yesNo = texts({"有", "無"});
    m.buildingRoads = read.List(QStringLiteral("建築基準道路"), texts({"該当する", "該当しない", "不明"}));
    m.marketItems = read.List(QStringLiteral("市場性修正内訳"), texts({"建物のみの市場性", "共有持分", "境界不明"}));
    m.buildingUses = read.List(QStringLiteral("用途"), texts({"居宅", "共同住宅", "店舗", "事務所", "店舗・居宅", "工場", "倉庫", "車庫", "物置"}));
    m.currentUses = read.List(QStringLiteral("用途現況"), texts({"共同住宅", "戸建住宅", "事務所"}));
    m.commonUseKinds = read.List(QStringLiteral("供用種類"), texts({"機械装置", "構築物", "器具備品", "受変電設備", "クレーン設備"}));
    m.commonUseStructures = read.List(QStringLiteral("供用構造"), texts({"鉄骨造", "鋼製", "鉄筋コンクリート造", "組立式"}));
    m.conditions = read.Codes(QStringLiteral("要因条件"), codes({{1, "街路条件"}, {2, "交通・接近条件"}, {3, "環境条件"}, {4, "画地条件"}, {5, "行政条件"}}));
    // factorItems is indexed by condition code, not by position in conditions. Codes 1 to 5 give
    // it six slots, with slot 0 left empty.
    for (const GeneratorCode &condition : m.conditions) {
        // Bounds the table at 100 slots and keeps negative codes from becoming huge indexes. Such
        // a condition stays in m.conditions without a slot, so a reader of factorItems has to
        // check the size first.
        if (condition.code < 0 || condition.code > 99) continue;
        // Grows only when needed, as the codes may come in any order: 5 followed by 2 must not cut
        // off slot 5.
        if (m.factorItems.size() <= std::size_t(condition.code)) m.factorItems.resize(std::size_t(condition.code) + 1);
        // No built-in items are passed, so a division without factors yields an empty list and
        // nothing is registered for it.
        m.factorItems[std::size_t(condition.code)] = read.List(QStringLiteral("要因項目"), {}, condition.code);
    }
    m.areaClasses = read.Codes(QStringLiteral("区域区分"),
                               codes({{1, "市街化区域"}, {2, "市街化調整区域"}, {3, "非線引都市計画区域"}, {4, "都市計画区域外"}}));
    m.useDistricts = read.Codes(QStringLiteral("用途地域"),
                                codes({{1, "第一種低層住居専用地域"}, {2, "第二種低層住居専用地域"}, {3, "第一種中高層住居専用地域"},
                                       {4, "第二種中高層住居専用地域"}, {5, "第一種住居地域"}, {6, "第二種住居地域"}, {7, "準住居地域"},
                                       {8, "近隣商業地域"}, {9, "商業地域"}, {10, "準工業地域"}, {11, "工業地域"}, {12, "工業専用地域"}}));
    m.fireDistricts = read.Codes(QStringLiteral("防火地域"), codes({{1, "防火地域"}, {2, "準防火地域"}, {3, "指定なし"}}));

    // Commits before the result is handed over, so a caller that gets true can rely on the
    // registered items being stored.
    if (!transaction.commit()) return fail(QStringLiteral("cannot write the master database: %1").arg(mst.lastError().description));
    if (m.courts.empty()) return fail(QStringLiteral("the master database has no courts"));
    *masters = std::move(m);
    return true;
}

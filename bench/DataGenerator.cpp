/*
 * Produces repeatable court sale cases from a seed and writes them row by row to a sink.
 * GenerateCasesWith opens the case database, refuses one that already holds cases, and runs the
 * generator inside one transaction. For each case the generator draws a date, a court and a
 * branch, then builds its sale groups; a group makes its land, building and income rows first,
 * adding to running totals, and derives its own row, the sale result and the standard lots from
 * those totals. The values come from one random stream, so adding, removing or reordering a draw
 * changes what follows it for the same seed.
 */
#include "DataGenerator.h"

#include "SeededRandom.h"

#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "foundation/RoundValue.h"
#include "maintenance/DataFolders.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>

// Column names are literals, so that setting a column costs no allocation.
#define SET(row, column, value) (row).SetCOLDATA(QStringLiteral(column), (value))

namespace {

constexpr int kFirstYear = 2006;
// The two tables below have one entry for each year of this range, 20 in all. When the range
// grows, both must grow too: a missing entry is filled with 0, which would give that year no
// weight or a land price factor of 0.
constexpr int kLastYear = 2025;
// Cases are filed a little more often in the years after 2008; the weights are per year from 2006.
constexpr std::array<double, kLastYear - kFirstYear + 1> kYearWeights = {7, 8, 10, 12, 12, 11, 10, 9, 8, 7,
                                                                         6, 6, 5, 5, 5, 5, 5, 5, 6, 6};
// Land prices against 2006, by year.
constexpr std::array<double, kLastYear - kFirstYear + 1> kLandTrend = {1.00, 1.05, 1.04, 0.97, 0.93, 0.91, 0.90,
                                                                       0.90, 0.91, 0.92, 0.94, 0.95, 0.97, 0.99,
                                                                       0.99, 0.99, 1.01, 1.04, 1.07, 1.10};
// What happened after this day is not known yet: later sales stay untreated.
const QDate kReferenceDay(2025, 12, 31);

// Callers pass negative digits for rates, areas and widths, which need decimals, and zero or more
// for prices, rents and distances.
double round0(double value, int digits) { return RoundValue(value, 0, digits); }

// U+FF10 is the full-width zero, so 12 becomes "１２", the form the structure texts use for storeys.
QString wideDigits(int number) {
    QString text = QString::number(number);
    for (QChar &c : text)
        if (c.isDigit()) c = QChar(0xFF10 + c.digitValue());
    return text;
}

const QStringList &kanjiNumbers() {
    static const QStringList numbers = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                        QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    return numbers;
}

QStringList list(std::initializer_list<const char *> items) {
    QStringList result;
    for (const char *item : items) result.append(QString::fromUtf8(item));
    return result;
}

// The item of the master list with this text, else the first one.
QString fromMaster(const QStringList &master, const char *text) {
    const QString wanted = QString::fromUtf8(text);
    // An empty master has no first item, so the wanted text itself is returned then.
    return master.contains(wanted) || master.isEmpty() ? wanted : master.first();
}

// The type decides which property rows makeGroup creates and which land categories pickCategory
// may choose.
enum class GroupType { House, Condominium, LandOnly, Apartment, Business, Factory, BuildingOnly };

// Land categories (土地の種別) with their land category (地目), price against residential land
// and typical parcel area.
struct LandCategory {
    const char *name;
    const char *timoku;
    // Multiplies the residential price level of the place: at 200,000 per square metre, farm land
    // with 0.02 comes to 4,000.
    double priceFactor;
    // Median and spread are handed to the log-normal draw of a parcel's area; makeLands then
    // limits the result to between 5 and 200,000.
    double areaMedian;
    double areaSpread;
    // Besides the zoning, this selects town or village names, the number of parcels of a land-only
    // group, the usual distance to the station and whether a second standard lot is possible.
    bool urban;
};

// pickZoning recognises these constants by address. They must be passed on by reference or
// pointer; a copy would match none of the comparisons and be zoned like mixed industrial land.
const LandCategory kResidential{"住宅地", "宅地", 1.0, 150, 0.4, true};
const LandCategory kCommercial{"商業地", "宅地", 1.9, 220, 0.6, true};
const LandCategory kIndustrial{"工業地", "宅地", 0.4, 900, 0.7, true};
const LandCategory kMixedCommercial{"住商混在地", "宅地", 1.2, 180, 0.5, true};
const LandCategory kMixedIndustrial{"住工混在地", "宅地", 0.8, 400, 0.6, true};
const LandCategory kProspective{"宅地見込地", "雑種他", 0.3, 800, 0.6, false};
const LandCategory kFarm{"農地", "田", 0.02, 900, 0.6, false};
const LandCategory kForest{"林地", "山林", 0.004, 4000, 1.0, false};
const LandCategory kWild{"原野", "原野", 0.01, 2000, 0.9, false};
const LandCategory kMisc{"雑種地", "雑種他", 0.25, 400, 0.8, false};

struct EraDay {
    QString era;
    // The year counts within the era and starts at 1.
    int year = 0, month = 0, day = 0;
};

struct Zoning {
    // Outside urban land the use and fire districts keep their default values.
    GeneratorCode areaClass, useDistrict, fireDistrict;
    double coverage = 0, floorRatio = 0;
    QString other;
};

// A land property of the group as the standard lots and the coefficient page see it.
struct LandEntry {
    qint32 code;
    QString label;
    // An index into lots_, not the code of the standard lot row.
    int lot;
};

// Keeps the figures of a condominium's site marks for its site lines, because the single property_
// object has moved on to the unit by the time those lines are written.
struct SiteMark {
    qint32 code;
    double price, individual, area;
};

}  // namespace

qint64 GeneratedCounts::rows() const {
    qint64 total = 0;
    for (const auto &[table, count] : rowsByTable) total += count;
    return total;
}

bool TableClassSink::Write(TableClass &row) {
    // On failure the message names the table and code of the row, and GenerateCasesWith reports it
    // in preference to the database's own error.
    if (row.UpdatePrimary(db_)) return true;
    error_ = QStringLiteral("%1 %2: %3").arg(row.TableName()).arg(row.Code()).arg(db_.lastError().description);
    return false;
}

// Codes are handed out in memory from these starting points, one above the highest code found: a
// table whose highest code is 120 starts at 121. Nothing else may add rows to these tables while
// the generator runs.
FirstCodes FirstCodes::After(SqliteDatabase &caseDb) {
    FirstCodes codes;
    for (const char *table : {"T_JIKEN", "T_BAIKYAKU", "T_BUKKEN", "T_HYOJUN", "T_SIKITI", "T_KOBETU", "T_KENTIKU", "T_SHUEKI"}) {
        const QString name = QString::fromLatin1(table);
        codes.next[name] = MaxCode(caseDb, name) + 1;
    }
    return codes;
}

// A table without an entry starts at 1, so default-constructed FirstCodes suit an empty database.
qint32 FirstCodes::of(const QString &table) const {
    const auto found = next.find(table);
    return found == next.end() ? 1 : found->second;
}

// Keeps one row object per table and refills it for each row, so a row's values are gone once the
// next row of that table is begun. Figures needed later, such as prices, areas and codes, are
// copied into members first.
class DataGenerator::Impl {
public:
    // The masters are held by reference and must outlive the generator.
    Impl(const GeneratorMasters &masters, GeneratorSettings settings, const FirstCodes &codes)
        : m_(masters), settings_(settings), random_(settings.seed) {
        for (TableClass *row : std::initializer_list<TableClass *>{&case_, &group_, &property_, &lot_, &site_, &factor_,
                                                                    &construction_, &income_})
            nextCode_[row->TableName()] = codes.of(row->TableName());
        // The office works mostly for its own court, the first of the master.
        double weight = 1;
        // The weights run 3.0, 0.8, 0.64, 0.512 and so on: the first court stands out, and the
        // others become rarer in the order of the master.
        for (std::size_t i = 0; i < m_.courts.size(); ++i, weight *= 0.8) courtWeights_.push_back(i == 0 ? 3.0 : weight);
        // A separate copy, newest era first, for the search in toEra; m_.eras keeps its own order
        // for the conversions back to western dates.
        erasByStart_ = m_.eras;
        std::sort(erasByStart_.begin(), erasByStart_.end(),
                  [](const EraRow &a, const EraRow &b) { return a.firstDay > b.firstDay; });
    }

    // Stops at the first row the sink rejects. Code counters, case numbers and the random stream
    // are not reset, so a second call carries on from where the first ended.
    bool Run(RowSink &sink) {
        sink_ = &sink;
        for (int i = 0; i < settings_.cases; ++i)
            if (!makeCase()) return false;
        return true;
    }

    GeneratedCounts counts;

private:
    // ----- rows -----
    qint32 allocate(const TableClass &row) { return nextCode_[row.TableName()]++; }

    bool write(TableClass &row) {
        // Counted before the sink is asked, so after a failure the rejected row is included.
        ++counts.rowsByTable[row.TableName()];
        return sink_->Write(row);
    }

    QString pickText(std::initializer_list<const char *> items) {
        // The list must not be empty, since the upper bound would then be -1.
        return QString::fromUtf8(items.begin()[random_.Between(0, int(items.size()) - 1)]);
    }

    // ----- dates -----
    EraDay toEra(const QDate &date) const {
        // Written as eight digits, dates compare as text in the same order as in time, which lets
        // them be checked directly against firstDay.
        const QString digits = date.toString(QStringLiteral("yyyyMMdd"));
        for (const EraRow &era : erasByStart_) {
            // The list runs from newest to oldest, so the first era that had begun by the date is
            // the right one. With an era starting on 20190501, 10 March 2020 becomes year 2020 -
            // 2019 + 1 = 2.
            if (era.firstDay <= digits) return {era.name, date.year() - era.firstDay.left(4).toInt() + 1, date.month(), date.day()};
        }
        // A date before the first known era is counted to that era, with a year of at least 1. The
        // era list must not be empty.
        const EraRow &oldest = erasByStart_.last();
        return {oldest.name, std::max(1, date.year() - oldest.firstDay.left(4).toInt() + 1), date.month(), date.day()};
    }

    // Era, year, month, day and the derived "yyyy/mm/dd" column of one date.
    void setDate(TableClass &row, const QString &era, const QString &year, const QString &month, const QString &day,
                 const QString &western, const QDate &date) {
        const EraDay e = toEra(date);
        row.SetCOLDATA(era, e.era);
        row.SetCOLDATA(year, e.year);
        row.SetCOLDATA(month, e.month);
        // An empty column name leaves that part out; the standard lots and the construction lines
        // pass no western column.
        if (!day.isEmpty()) row.SetCOLDATA(day, e.day);
        // Worked out from the era parts just stored rather than from the date itself, so that the
        // column agrees with the result of the program's own conversion.
        if (!western.isEmpty()) row.SetCOLDATA(western, EraToWesternDate(&m_.eras, e.era, e.year, e.month, e.day));
    }
    void setDate(TableClass &row, const char *prefix, const char *suffix, const QDate &date) {
        // The suffix goes to the end of each name: prefix "F_KAISATU_" with suffix "2" gives
        // "F_KAISATU_NENGO2", "F_KAISATU_NEN2" and so on.
        const QString p = QString::fromLatin1(prefix), s = QString::fromLatin1(suffix);
        setDate(row, p + QStringLiteral("NENGO") + s, p + QStringLiteral("NEN") + s, p + QStringLiteral("TUKI") + s,
                p + QStringLiteral("HI") + s, p + QStringLiteral("YYYYMMDD") + s, date);
    }

    // Days stop at 28, so the date is valid in February too.
    QDate randomDay(int year) { return QDate(year, random_.Between(1, 12), random_.Between(1, 28)); }

    // ----- cases -----
    bool makeCase() {
        // The code is taken first because the rows of the groups refer to it, but the case row is
        // written last, when it is known whether each group has a sale result.
        const qint32 caseCode = allocate(case_);
        // Pick gives a position in the weights, so position 0 stands for 2006.
        const int year = kFirstYear + random_.Pick(kYearWeights);
        valuationDay_ = randomDay(year);
        landTrend_ = kLandTrend[std::size_t(year - kFirstYear)];
        // Building costs stay at 0.92 up to 2013 and then rise by 0.0275 a year, reaching 0.92 +
        // 12 * 0.0275 = 1.25 in 2025.
        costTrend_ = year <= 2013 ? 0.92 : 0.92 + (year - 2013) * 0.0275;

        const int courtIndex = random_.Pick(courtWeights_);
        court_ = &m_.courts[std::size_t(courtIndex)];
        // The first branch gets 60 percent of the cases and the others share the rest. With a
        // single branch nothing is drawn, which also avoids an empty range from 1 to 0.
        const int branchIndex = court_->branches.size() == 1 || random_.Chance(0.6) ? 0 : random_.Between(1, int(court_->branches.size()) - 1);
        branch_ = &court_->branches[std::size_t(branchIndex)];
        person_ = m_.persons.isEmpty() ? QString() : random_.OneOf(m_.persons);

        // The case is numbered by the year it was filed, not valued: a valuation on 10 January
        // 2020 was filed by 27 December 2019 at the latest, and so belongs to 2019.
        const QDate filed = valuationDay_.addDays(-random_.Between(14, 100));
        const EraDay caseYear = toEra(filed);
        const QString symbol = m_.caseSymbols.isEmpty() ? QStringLiteral("（ケ）")
                               : random_.Chance(0.88) ? m_.caseSymbols.first()
                                                      : random_.OneOf(m_.caseSymbols);
        // Case numbers run separately for each combination of court, branch, era year and symbol.
        const QString key = court_->name + u'|' + branch_->name + u'|' + caseYear.era + u'|' + QString::number(caseYear.year) + u'|' + symbol;
        int &number = caseNumbers_[key];
        // A new series starts between 1 and 40 and later cases add 1 to 12, so a number is never
        // repeated within its series: 17 followed by a step of 5 gives 22.
        number += number == 0 ? random_.Between(1, 40) : random_.Between(1, 12);

        // Property numbers run on through the groups of a case and start again with the next case.
        propertyNumber_ = 0;
        bool allTreated = true;
        // One group in 58 of 100 cases, at most five.
        const int groups = 1 + random_.Pick({58, 22, 10, 6, 4});
        for (int g = 0; g < groups; ++g)
            if (!makeGroup(caseCode, g, &allTreated)) return false;

        case_.Clear();
        case_.SetCode(caseCode);
        SET(case_, "F_SAIBAN", court_->name);
        SET(case_, "F_SIBU", branch_->name);
        SET(case_, "F_JIKEN_NENGO", caseYear.era);
        SET(case_, "F_JIKEN_NEN", caseYear.year);
        SET(case_, "F_JIKEN_KIGO", symbol);
        SET(case_, "F_JIKEN_NO", QString::number(number));
        SET(case_, "F_JIKEN_YYYY", qint32(EraToWesternYear(&m_.eras, caseYear.era, caseYear.year)));
        setDate(case_, "F_HYOKA_", "", valuationDay_);
        // Set only when no group was left untreated, and even then in about nine of ten cases.
        SET(case_, "F_INPUT_CHK", allTreated && random_.Chance(0.9) ? 1 : 0);
        return write(case_);
    }

    // ----- sale groups -----
    GroupType pickGroupType() {
        // Types and weights belong together by position: House has 38 and BuildingOnly has 3. The
        // weights add up to 100 and can be read as percentages.
        static const GroupType types[] = {GroupType::House,    GroupType::Condominium, GroupType::LandOnly, GroupType::Apartment,
                                          GroupType::Business, GroupType::Factory,     GroupType::BuildingOnly};
        return types[random_.Pick({38, 24, 16, 8, 6, 5, 3})];
    }

    // Returns a reference to one of the constants above, which pickZoning depends on. Houses,
    // apartments and building-only groups take the default, residential land.
    const LandCategory &pickCategory(GroupType type) {
        switch (type) {
        case GroupType::Condominium: return random_.Chance(0.85) ? kResidential : kCommercial;
        case GroupType::Business: return random_.Chance(0.7) ? kCommercial : kMixedCommercial;
        case GroupType::Factory: return random_.Chance(0.8) ? kIndustrial : kMixedIndustrial;
        case GroupType::LandOnly: {
            static const LandCategory *const categories[] = {&kResidential, &kFarm, &kForest, &kProspective, &kMisc, &kWild, &kCommercial};
            return *categories[random_.Pick({45, 20, 10, 7, 10, 5, 3})];
        }
        default: return kResidential;
        }
    }

    Zoning pickZoning(const LandCategory &category) {
        auto code = [](const std::vector<GeneratorCode> &codes, int wanted) {
            // A code not in the master falls back to the first entry, and an empty master gives a
            // default code.
            for (const GeneratorCode &c : codes)
                if (c.code == wanted) return c;
            return codes.empty() ? GeneratorCode{} : codes.front();
        };
        Zoning z;
        if (!category.urban) {
            z.areaClass = code(m_.areaClasses, random_.Chance(0.7) ? 2 : 3);
            z.coverage = 60;
            z.floorRatio = 200;
            return z;
        }
        z.areaClass = code(m_.areaClasses, random_.Chance(0.9) ? 1 : 3);
        int use = 1;
        // The position drawn is turned into a use district code through the array, so array and
        // weights must keep the same length and order.
        if (&category == &kResidential) use = std::array{1, 2, 3, 4, 5, 6, 7}[std::size_t(random_.Pick({30, 5, 20, 8, 25, 7, 5}))];
        else if (&category == &kCommercial) use = random_.Chance(0.5) ? 9 : 8;
        else if (&category == &kMixedCommercial) use = random_.Chance(0.6) ? 8 : 5;
        else if (&category == &kIndustrial) use = std::array{10, 11, 12}[std::size_t(random_.Pick({40, 45, 15}))];
        else use = 10;
        z.useDistrict = code(m_.useDistricts, use);
        // Indexed by use district code, as coverage and floor area ratio in percent: code 8 gives
        // 80 and 300. Codes start at 1, so the entry at 0 merely fills the place.
        static const std::array<std::pair<double, double>, 13> ratios = {
            {{0, 0}, {50, 100}, {50, 100}, {60, 200}, {60, 200}, {60, 200}, {60, 200}, {60, 200}, {80, 300}, {80, 400}, {60, 200}, {60, 200}, {60, 200}}};
        const auto [coverage, floor] = ratios[std::size_t(std::clamp(use, 0, 12))];
        z.coverage = coverage;
        // Half of the districts with code 9 get a higher ratio, 400 * 1.5 = 600.
        z.floorRatio = floor * (use == 9 && random_.Chance(0.5) ? 1.5 : 1.0);
        // Codes 8 and 9 draw between fire district codes 1 and 2, the other urban districts
        // between 2 and 3.
        const bool dense = use >= 8 && use <= 9;
        z.fireDistrict = code(m_.fireDistricts, dense ? (random_.Chance(0.6) ? 1 : 2) : (random_.Chance(0.45) ? 2 : 3));
        if (use <= 4 && random_.Chance(0.3)) z.other = QStringLiteral("第一種高度地区");
        return z;
    }

    // Builds one sale group in a fixed order: zoning and prices, codes of the standard lots,
    // property and income rows, then the totals, the sale result, the group row and last the lots.
    // Each later step reads what the earlier ones left in the members. A false return means a row
    // could not be written and ends the whole run.
    bool makeGroup(qint32 caseCode, int index, bool *allTreated) {
        groupCode_ = allocate(group_);
        caseCode_ = caseCode;
        // These members gather figures over one group. Any that is not reset here would carry the
        // previous group's land, prices or rent into this one.
        row_ = 0;
        land_.clear();
        landKiso_ = buildingKiso_ = landArea_ = ikkatu_ = 0;
        landNumbers_.clear();
        buildingNumbers_.clear();
        incomeRows_ = 0;
        hasBuilding_ = false;
        lastRent_ = 0;

        const GroupType type = pickGroupType();
        const LandCategory &category = pickCategory(type);
        category_ = &category;
        zoning_ = pickZoning(category);
        // Later groups of a case usually stay in the town of the group before; about three in ten
        // move to a newly drawn one.
        if (index == 0 || random_.Chance(0.3)) town_ = random_.OneOf(branch_->towns);
        // The court's price level is adjusted for the branch, scattered at random for the group
        // and scaled to the year of valuation.
        const double priceLevel = court_->residentialPrice * branch_->priceFactor * random_.LogNormal(1.0, 0.25) * landTrend_;
        const double lotPrice = standardPrice(category.priceFactor * priceLevel);

        // Standard lots first: the land rows carry their codes.
        const int lots = type == GroupType::LandOnly && !category.urban && random_.Chance(0.3) ? 2 : 1;
        lots_.clear();
        // The first lot takes the group's price, and a second one lies between 0.7 and 1.3 times
        // that price. Only the code and price are fixed here; the rows themselves follow in
        // writeStandardLots.
        for (int l = 0; l < lots; ++l) lots_.push_back({allocate(lot_), l == 0 ? lotPrice : standardPrice(lotPrice * random_.Uniform(0.7, 1.3))});

        QString kindWord, typeWord;
        switch (type) {
        case GroupType::House: {
            kindWord = QStringLiteral("戸建住宅");
            const bool let = random_.Chance(0.1);
            typeWord = let ? QStringLiteral("貸家及びその敷地") : QStringLiteral("自用の建物及びその敷地");
            const int parcels = 1 + random_.Pick({20, 28, 22, 15, 9, 6});
            // Land goes before the buildings here, because the rent data of a let building read
            // the land price and land area gathered so far.
            if (!makeLands(2, parcels, true)) return false;
            if (!makeBuildingWithAnnexes(3, QStringLiteral("居宅"), random_.Pick({55, 30, 15}), let)) return false;
            break;
        }
        case GroupType::Condominium:
            kindWord = QStringLiteral("マンション");
            typeWord = QStringLiteral("区分所有権建物及びその敷地");
            // The draw is made once, when the loop starts: 8 percent of these groups have two
            // units, the rest one.
            for (int u = random_.Chance(0.08) ? 2 : 1; u > 0; --u)
                if (!makeCondominium()) return false;
            break;
        case GroupType::LandOnly: {
            kindWord = QStringLiteral("土地のみ");
            typeWord = random_.Chance(0.08) ? QStringLiteral("底地") : random_.Chance(0.8) ? QStringLiteral("更地") : QStringLiteral("その他");
            const int parcels = category.urban ? 1 + random_.Pick({40, 30, 15, 10, 5})
                                               : std::clamp(int(std::lround(random_.LogNormal(7, 0.8))), 1, 80);
            // Land under a ground lease has rent data filled in on each of its parcels.
            if (!makeLands(2, parcels, false, typeWord == QStringLiteral("底地"))) return false;
            break;
        }
        case GroupType::Apartment:
            kindWord = QStringLiteral("共同住宅");
            typeWord = QStringLiteral("貸家及びその敷地");
            if (!makeLands(2, 1 + random_.Pick({35, 35, 20, 10}), true)) return false;
            for (int b = random_.Chance(0.85) ? 1 : 2; b > 0; --b)
                if (!makeBuildingWithAnnexes(3, QStringLiteral("共同住宅"), random_.Chance(0.3) ? 1 : 0, true)) return false;
            // Comes after the buildings, whose rent is the starting point of the income valuation.
            if (random_.Chance(0.9) && !makeIncome()) return false;
            break;
        case GroupType::Business: {
            kindWord = random_.Chance(0.55) ? QStringLiteral("店舗") : QStringLiteral("その他事業");
            const bool let = random_.Chance(0.4);
            typeWord = let ? QStringLiteral("貸家及びその敷地") : QStringLiteral("自用の建物及びその敷地");
            if (!makeLands(2, 1 + random_.Pick({30, 30, 20, 12, 8}), true)) return false;
            for (int b = random_.Chance(0.7) ? 1 : 2; b > 0; --b)
                if (!makeBuildingWithAnnexes(3, random_.Chance(0.5) ? QStringLiteral("店舗") : QStringLiteral("事務所"),
                                             random_.Chance(0.25) ? 1 : 0, let))
                    return false;
            if (let && random_.Chance(0.6) && !makeIncome()) return false;
            break;
        }
        case GroupType::Factory: {
            kindWord = random_.Chance(0.7) ? QStringLiteral("工場") : QStringLiteral("倉庫");
            typeWord = QStringLiteral("自用の建物及びその敷地");
            if (!makeLands(2, 1 + random_.Pick({20, 25, 20, 15, 10, 5, 5}), true)) return false;
            const QString use = kindWord == QStringLiteral("工場") ? QStringLiteral("工場") : QStringLiteral("倉庫");
            for (int b = 1 + random_.Pick({35, 30, 20, 10, 5}); b > 0; --b)
                if (!makeBuildingWithAnnexes(3, use, random_.Pick({50, 30, 20}), false)) return false;
            if (random_.Chance(0.6))
                for (int c = 1 + random_.Pick({20, 20, 15, 15, 10, 10, 5, 5}); c > 0; --c)
                    if (!makeCommonUse()) return false;
            // A fifth of the factories also use one or two sites outside the case, stored as kind
            // 10.
            if (random_.Chance(0.2) && !makeLands(10, 1 + random_.Pick({70, 30}), true)) return false;
            break;
        }
        case GroupType::BuildingOnly:
            kindWord = QStringLiteral("その他住宅");
            typeWord = random_.Chance(0.6) ? QStringLiteral("借地権付建物") : QStringLiteral("建物のみ");
            if (!makeBuildingWithAnnexes(3, QStringLiteral("居宅"), random_.Chance(0.3) ? 1 : 0, false)) return false;
            // The building stands on land that is not part of the case, so its single site is a
            // leased kind 10 row.
            if (!makeLands(10, 1, true, true)) return false;
            break;
        }

        // Rounded once the last property has been added and before saleOutcome and the standard
        // lots use it as the base for prices and coefficients.
        ikkatu_ = round0(ikkatu_, 3);
        group_.Clear();
        group_.SetCode(groupCode_);
        SET(group_, "F_LINK_CODE", caseCode);
        // Groups beyond the names in the master are called by their number, counted from 1.
        SET(group_, "F_GROUP", index < m_.groupNames.size() ? m_.groupNames.at(index) : QString::number(index + 1));
        SET(group_, "F_KEN_CODE", court_->prefectureCode);
        SET(group_, "F_KEN", court_->prefecture);
        SET(group_, "F_SIKU_CODE", town_.code);
        SET(group_, "F_SIKU", town_.name);
        SET(group_, "F_OAZA", placeName(category.urban));
        SET(group_, "F_TIBAN", random_.Chance(0.7) ? QStringLiteral("%1番%2").arg(random_.Between(1, 3500)).arg(random_.Between(1, 40))
                                                   : QStringLiteral("%1番").arg(random_.Between(1, 3500)));
        SET(group_, "F_BKN_SHURUI", kindWord);
        SET(group_, "F_BKN_RUIKEI", typeWord);
        SET(group_, "F_TOTI_SHUBETU", QString::fromUtf8(category.name));
        setDate(group_, "F_HYOKA_", "", valuationDay_);
        const GeneratorStation &station = random_.OneOf(branch_->stations);
        SET(group_, "F_KANSEN", station.line);
        SET(group_, "F_EKI_NAME", station.station);
        SET(group_, "F_EKI_KYORI", round0(std::clamp(random_.LogNormal(category.urban ? 900 : 4000, 0.7), 80.0, 30000.0), 1));
        SET(group_, "F_EKI_HOUI", random_.OneOf(m_.directions));
        if (random_.Chance(0.05)) SET(group_, "F_TIIKI", town_.name + QStringLiteral("ニュータウン"));
        SET(group_, "F_TANTO_NAME", person_);
        if (random_.Chance(0.15))
            SET(group_, "F_TOKKI", pickText({"占有者あり。", "対象建物は空き家である。", "接道義務を満たしていない。",
                                                       "再建築不可。", "賃借人が居住している。"}));
        SET(group_, "F_IKKATU_KAKAKU", ikkatu_);
        SET(group_, "F_SHUEKI_COUNT", incomeRows_);
        // Must follow group_.Clear(), because it writes result, dates and price straight into the
        // group row. The returned price feeds the land calculation below and the standard lots.
        const double salePrice = saleOutcome(allTreated);
        if (hasBuilding_) {
            // The coefficient page: the land's share of the base prices per square metre of land.
            const double total = landKiso_ + buildingKiso_;
            // With land at 6,000,000, buildings at 4,000,000 and 120 square metres, the
            // coefficient is 0.6 / 120 = 0.005. A sale at 12,000,000 then gives 60,000 per square
            // metre, or 7,200,000 for the land, which is its 60 percent share. Without base prices
            // or land area it is 0 instead of a division by zero.
            const double coefficient = total == 0 || landArea_ == 0 ? 0 : round0(landKiso_ / total / landArea_, -11);
            const double landPrice = round0(salePrice * coefficient, 0);
            SET(group_, "F_TOTI_BUKKEN_NOS", landNumbers_.join(u','));
            SET(group_, "F_TATE_BUKKEN_NOS", buildingNumbers_.join(u','));
            SET(group_, "F_TOTI_KISO_KAKAKU", landKiso_);
            SET(group_, "F_TATE_KISO_KAKAKU", buildingKiso_);
            SET(group_, "F_TOTAL_KISO_KAKAKU", total);
            SET(group_, "F_KEISU_TISEKI", landArea_);
            SET(group_, "F_TORI_KEISU", coefficient);
            SET(group_, "F_TOTI_TORI_KAKAKU", landPrice);
            SET(group_, "F_TOTI_TORI_TOTAL", round0(landArea_ * landPrice, 0));
        }
        // The result is read back from the row, so the count uses the text as stored, including a
        // replacement made by fromMaster.
        ++counts.groupsBySaleResult[group_.Text(QStringLiteral("F_BAIKYAKU_KBN"))];
        if (!write(group_)) return false;
        return writeStandardLots(salePrice);
    }

    QString placeName(bool urban) {
        static const QStringList towns = list({"本町", "栄町", "旭町", "緑町", "中央", "東町", "西町", "南町", "北町", "新町", "桜町",
                                               "若葉町", "富士見町", "宮前", "山手町", "港町", "泉町", "松原", "青葉台", "大和町",
                                               "日吉町", "幸町", "寿町", "末広町", "朝日町"});
        static const QStringList villages = list({"大野字中島", "上村字宮ノ前", "下原字北浦", "中山字清水", "川端字大道", "高田字西原"});
        // Outside urban land a village name is used as it is; in towns, seven in ten names get a
        // block number from one to six.
        if (!urban) return random_.OneOf(villages);
        const QString town = random_.OneOf(towns);
        return random_.Chance(0.7) ? town + random_.OneOf(kanjiNumbers()) + QStringLiteral("丁目") : town;
    }

    double standardPrice(double price) {
        // Dearer land is rounded more coarsely. The lower bound of 1 at the end keeps very cheap
        // land from a price of 0: forest at 0.4 is stored as 1.
        if (price >= 10000) return round0(price, 2);
        if (price >= 1000) return round0(price, 1);
        return std::max(1.0, round0(price, 0));
    }

    // Sale result, dates and price of the group; the sale price (0 when not sold).
    double saleOutcome(bool *allTreated) {
        auto result = [&](const char *text) { return fromMaster(m_.saleResults, text); };
        // The first bid opening lies 120 to 270 days after the valuation. A group valued on 1
        // October 2025 cannot open before 29 January 2026, so unless it is withdrawn in time it
        // stays untreated.
        QDate opening = valuationDay_.addDays(random_.Between(120, 270));
        if (random_.Chance(0.14)) {
            // Withdrawn before the first bid opening.
            const QDate withdrawn = valuationDay_.addDays(random_.Between(30, 240));
            if (withdrawn > kReferenceDay) return untreated(allTreated);
            SET(group_, "F_BAIKYAKU_KBN", result("取下"));
            setDate(group_, "F_BAIKYAKU_", "", withdrawn);
            return 0;
        }
        // Drawn only for groups that were not withdrawn. A postponed sale keeps the date of its
        // first opening but gets no sale date or price.
        if (random_.Chance(0.02)) {
            if (opening > kReferenceDay) return untreated(allTreated);
            SET(group_, "F_BAIKYAKU_KBN", result("延期"));
            setDate(group_, "F_KAISATU_", "1", opening);
            return 0;
        }
        // Chances of a sale at the first, second and third opening. When all three take place, 0.2
        // * 0.45 * 0.6, or about 5 percent, remain unsold.
        static const double soldAt[] = {0.8, 0.55, 0.4};
        for (int attempt = 1; attempt <= 3; ++attempt) {
            // Checked for each attempt: a group may have failed once or twice and still be
            // untreated because its next opening is in the future. The dates of the openings
            // already held stay in the row.
            if (opening > kReferenceDay) return untreated(allTreated);
            setDate(group_, "F_KAISATU_", QByteArray::number(attempt).constData(), opening);
            if (random_.Chance(soldAt[attempt - 1])) {
                // Bids at the first opening tend to exceed the valuation and later ones to lie
                // near it; in both cases the price does not fall below 0.8 times the group's
                // total, apart from rounding.
                const double ratio = attempt == 1 ? std::max(0.8, random_.LogNormal(1.3, 0.3)) : std::max(0.8, random_.LogNormal(1.0, 0.2));
                const double price = round0(ikkatu_ * ratio, 3);
                SET(group_, "F_BAIKYAKU_KBN", result("売却"));
                setDate(group_, "F_BAIKYAKU_", "", opening.addDays(7));
                SET(group_, "F_BAIKYAKU_KAKAKU", price);
                SET(group_, "F_BAIKYAKU_KAISU", attempt);
                SET(group_, "F_NYUSATU_SU", attempt == 1 ? std::clamp(std::round(random_.LogNormal(6, 0.7)), 1.0, 80.0) : double(random_.Between(1, 3)));
                // The deviation from the valuation in percent: 13,000,000 against 10,000,000 gives
                // 30.
                SET(group_, "F_KAIRI_RITU", ikkatu_ == 0 ? 0.0 : round0((price / ikkatu_ - 1) * 100, -2));
                if (random_.Chance(0.1))
                    SET(group_, "F_TOKKI_2", pickText({"買受人は不動産業者。", "特別売却による。", "次順位買受申出あり。"}));
                return price;
            }
            if (attempt < 3) opening = opening.addDays(random_.Between(90, 150));
        }
        // Reached after three openings without a sale; opening still holds the date of the third,
        // which becomes the date of the result.
        SET(group_, "F_BAIKYAKU_KBN", result("不売"));
        setDate(group_, "F_BAIKYAKU_", "", opening);
        return 0;
    }

    // Ends a sale that lies beyond the reference day. Clearing the flag keeps the whole case from
    // being marked as complete, and the returned 0 stands for no sale price.
    double untreated(bool *allTreated) {
        *allTreated = false;
        SET(group_, "F_BAIKYAKU_KBN", fromMaster(m_.saleResults, "未処理"));
        return 0;
    }

    bool writeStandardLots(double salePrice) {
        if (land_.empty()) return true;
        for (std::size_t l = 0; l < lots_.size(); ++l) {
            // Codes and labels are gathered in step, so that the same position in both lists means
            // the same land row.
            QStringList codes, labels;
            for (const LandEntry &entry : land_) {
                if (entry.lot != int(l)) continue;
                codes.append(QString::number(entry.code));
                labels.append(entry.label);
            }
            // With two lots and a single parcel, the second lot has no land. Its row is left out
            // and the code reserved for it stays unused.
            if (codes.isEmpty()) continue;
            const double price = lots_[l].second;
            // Relates the lot's price per square metre to the group's total: 150,000 / 10,000,000
            // = 0.015. A sale at 13,000,000 then implies 195,000 per square metre. A total of 0
            // gives a coefficient of 0.
            const double coefficient = ikkatu_ == 0 ? 0 : round0(price / ikkatu_, -11);
            lot_.Clear();
            lot_.SetCode(lots_[l].first);
            SET(lot_, "F_LINK_CODE", caseCode_);
            SET(lot_, "F_BUKKEN_CODE", groupCode_);
            SET(lot_, "F_KEN_CODE", court_->prefectureCode);
            SET(lot_, "F_KEN", court_->prefecture);
            SET(lot_, "F_SIKU_CODE", town_.code);
            SET(lot_, "F_SIKU", town_.name);
            // Taken from the group row, which still holds its values here because it is cleared
            // only when the next group is built.
            SET(lot_, "F_ADDRESS", group_.Text(QStringLiteral("F_OAZA")));
            SET(lot_, "F_TIMOKU", fromMaster(m_.landCategories, category_->timoku));
            SET(lot_, "F_TISEKI", round0(random_.LogNormal(category_->areaMedian, 0.3), -2));
            setDate(lot_, QStringLiteral("F_JITEN_NENGO"), QStringLiteral("F_JITEN_NEN"), QStringLiteral("F_JITEN_TUKI"),
                    QStringLiteral("F_JITEN_HI"), QString(), valuationDay_);
            SET(lot_, "F_KUIKI_KBN_CODE", zoning_.areaClass.code);
            SET(lot_, "F_KUIKI_KBN", zoning_.areaClass.name);
            SET(lot_, "F_YOTO_KUIKI_CODE", zoning_.useDistrict.code);
            SET(lot_, "F_YOTO_KUIKI", zoning_.useDistrict.name);
            SET(lot_, "F_KENPEI_RITU1", zoning_.coverage);
            SET(lot_, "F_KENPEI_RITU2", zoning_.coverage);
            SET(lot_, "F_YOSEKI_RITU1", zoning_.floorRatio);
            SET(lot_, "F_YOSEKI_RITU2", zoning_.floorRatio);
            SET(lot_, "F_HYOJUN_KAKAKU", price);
            SET(lot_, "F_GROUP_CODE", groupCode_);
            SET(lot_, "F_BUKKEN_NO", l == 0 ? QStringLiteral("標準画地") : QStringLiteral("標準画地%1").arg(l + 1));
            SET(lot_, "F_BUKKEN_TYPE", 9);
            SET(lot_, "F_ROW", int(l) + 1);
            SET(lot_, "F_IKKATU_KAKAKU", ikkatu_);
            SET(lot_, "F_HYOJUN_KEISU", coefficient);
            SET(lot_, "F_BAIKYAKU_KAKAKU", salePrice);
            SET(lot_, "F_HYOJUN_SATEI_KAKAKU", round0(coefficient * salePrice, 0));
            SET(lot_, "F_TOTI_BUKKEN_CODES", codes.join(u','));
            SET(lot_, "F_TOTI_BUKKEN_NOS", labels.join(u','));
            ++counts.propertiesByKind[9];
            if (!write(lot_)) return false;
        }
        return true;
    }

    // ----- properties -----
    // The key columns and position of a new property row.
    void startProperty(int kind, const QString &number, int branchNumber) {
        // Wipes what the previous property left behind, so callers set their columns afterwards.
        // From here on property_.Code() is the code that breakdown, site and construction lines
        // refer to.
        property_.Clear();
        property_.SetCode(allocate(property_));
        SET(property_, "F_LINK_CODE", caseCode_);
        SET(property_, "F_GROUP_CODE", groupCode_);
        SET(property_, "F_BUKKEN_NO", number);
        SET(property_, "F_EDA_NO", branchNumber);
        SET(property_, "F_BUKKEN_TYPE", kind);
        // The row position runs through all kinds of property within the group, while the property
        // number runs through the case.
        SET(property_, "F_ROW", ++row_);
        ++counts.propertiesByKind[kind];
    }

    QString nextNumber() { return QString::number(++propertyNumber_); }

    // Values and weights pair up by position here and in auctionCorrection: 1.0 comes up in 70 of
    // 100 draws. The first correction goes into the base price, the second only into the price for
    // the sale.
    double firstCorrection() { return std::array{1.0, 0.9, 0.8, 0.7}[std::size_t(random_.Pick({70, 15, 10, 5}))]; }
    double auctionCorrection() {
        return std::array{0.7, 0.6, 0.65, 0.75, 0.8, 0.5}[std::size_t(random_.Pick({55, 10, 5, 10, 15, 5}))];
    }

    // Land parcels (kind 2, or 10 for sites outside the case).
    bool makeLands(int kind, int parcels, bool builtOn, bool leased = false) {
        // Road width, kind and name are drawn once per call, so the parcels made together lie on
        // the same road.
        const double roadWidth = round0(std::clamp(random_.LogNormal(5.0, 0.35), 1.8, 30.0), -1);
        const QString roadKind = random_.OneOf(m_.roadKinds);
        // Only a road kind that ends in "道" and does not begin with "私" gets a route number, for
        // example "市道" as "市道123号線".
        const QString roadName = roadKind.endsWith(QStringLiteral("道")) && !roadKind.startsWith(QStringLiteral("私"))
                                     ? roadKind + QString::number(random_.Between(1, 900)) + QStringLiteral("号線")
                                     : QString();
        for (int p = 0; p < parcels; ++p) {
            // Parcels are dealt out to the lots in turn: with two lots, parcels 0 and 2 belong to
            // the first and parcel 1 to the second.
            const int lot = int(p % int(lots_.size()));
            const QString number = nextNumber();
            startProperty(kind, number, 0);
            // A strip of private road comes only with built-on urban land and never as the first
            // parcel. It is small, 8 to 60 square metres, and is valued at 0.2 to 0.4 of the
            // standard price.
            const bool privateRoad = builtOn && p > 0 && category_->urban && random_.Chance(0.15);
            const double price = lots_[std::size_t(lot)].second;
            double area = privateRoad ? random_.Uniform(8, 60) : random_.LogNormal(category_->areaMedian, category_->areaSpread);
            area = round0(std::clamp(area, 5.0, 200000.0), -2);
            double individual = 1;
            if (!privateRoad && random_.Chance(0.1)) {
                // The breakdown lines are written before the land row itself; they need its code,
                // which startProperty has already assigned. The total of the lines replaces the
                // factor of 1.
                if (!writeBreakdown(0, &individual)) return false;
            } else {
                individual = privateRoad ? round0(random_.Uniform(0.2, 0.4), -2) : round0(std::clamp(0.97 + 0.07 * random_.Normal(), 0.6, 1.1), -2);
            }
            // A reduction for the building standing on the land, applied to kind 2 only; sites
            // outside the case keep 1.0.
            const double building = builtOn && kind == 2 ? std::array{1.0, 0.95, 0.9, 0.97}[std::size_t(random_.Pick({60, 15, 15, 10}))] : 1.0;
            double first = firstCorrection();
            // In a few cases a breakdown of class 3 replaces the drawn market correction, so that
            // the stored rate agrees with its lines.
            if (kind == 2 && !privateRoad && random_.Chance(0.03) && !writeBreakdown(3, &first)) return false;
            const double second = auctionCorrection();
            // At 200,000 per square metre, a factor of 0.95, 120 square metres, no building
            // reduction and a first correction of 0.9, the base is 20,520,000. With a second
            // correction of 0.7 the price for the sale is 14,364,000.
            const double base = round0(price * individual * area * building * first, 3);
            SET(property_, "F_HYOJUN_KAKAKU", price);
            SET(property_, "F_HYOJUN_CODE", lots_[std::size_t(lot)].first);
            SET(property_, "F_KOBETU_RITU", individual);
            SET(property_, "F_TISEKI_CALC", area);
            SET(property_, "F_TATE_RITU", building);
            SET(property_, "F_SIJO_RITU1", first);
            SET(property_, "F_SIJO_RITU2", second);
            SET(property_, "F_KISO_KAKAKU", base);
            SET(property_, "F_IKKATU_KAKAKU", round0(base * second, 3));
            // The master must hold at least two entries, yes first and no second.
            const QString &yes = m_.yesNo.at(0), &no = m_.yesNo.at(1);
            SET(property_, "F_DOJO", random_.Chance(0.02) ? yes : no);
            SET(property_, "F_TICHU", random_.Chance(0.04) ? yes : no);
            SET(property_, "F_KIBO_GEN", random_.Chance(0.02) ? yes : no);
            // The reasons for a reduction are ticked far more often when the first correction did
            // lower the price.
            SET(property_, "F_TATE_GEN", random_.Chance(first < 1 ? 0.3 : 0.03) ? yes : no);
            SET(property_, "F_SONOTA_GEN", random_.Chance(first < 1 ? 0.5 : 0.05) ? yes : no);
            SET(property_, "F_DORO_SHURUI", roadKind);
            SET(property_, "F_ROSEN", roadName);
            SET(property_, "F_DORO_FUKUIN", roadWidth);
            SET(property_, "F_KENTIKU_DORO", random_.Chance(0.85) || m_.buildingRoads.size() < 2 ? m_.buildingRoads.first() : random_.OneOf(m_.buildingRoads));
            SET(property_, "F_KUIKI_KBN_CODE", zoning_.areaClass.code);
            SET(property_, "F_KUIKI_KBN", zoning_.areaClass.name);
            SET(property_, "F_YOTO_TIIKI_CODE", zoning_.useDistrict.code);
            SET(property_, "F_YOTO_TIIKI", zoning_.useDistrict.name);
            SET(property_, "F_KENPEI_RITU1", zoning_.coverage);
            SET(property_, "F_KENPEI_RITU2", zoning_.coverage + (random_.Chance(0.15) ? 10 : 0));
            SET(property_, "F_YOSEKI_RITU1", zoning_.floorRatio);
            // A narrow road limits the usable floor area ratio: 4 metres times 40 gives 160, which
            // replaces a zoning ratio of 200. For use district codes from 8 the multiplier is 60.
            SET(property_, "F_YOSEKI_RITU2", std::min(zoning_.floorRatio, roadWidth * (zoning_.useDistrict.code >= 8 ? 60 : 40)));
            SET(property_, "F_BOKA_TIIKI_CODE", zoning_.fireDistrict.code);
            SET(property_, "F_BOKA_TIIKI", zoning_.fireDistrict.name);
            SET(property_, "F_SONOTA_KISEI", zoning_.other);
            if (random_.Chance(0.1))
                SET(property_, "F_TOKKI", pickText({"現況は駐車場として利用されている。", "隣地との境界が一部不明確である。",
                                                              "本件土地上に第三者所有の工作物がある。", "前面道路は位置指定道路である。",
                                                              "土地の一部が私道として利用されている。"}));
            if (leased) fillGroundRent(price, individual, area);
            // Remembered for the standard lots and the coefficient page, which are written after
            // property_ has been reused.
            land_.push_back({property_.Code(), number, lot});
            landNumbers_.append(number);
            landKiso_ += base;
            landArea_ += area;
            // The rounded amount is read back from the row, so the group's total is the sum of
            // what is stored.
            ikkatu_ += property_.Number(QStringLiteral("F_IKKATU_KAKAKU"));
            if (!write(property_)) return false;
        }
        return true;
    }

    // The lease data of land under a ground lease.
    void fillGroundRent(double price, double individual, double area) {
        const double landPrice = round0(price * individual * area, 0);
        // The yearly rent is 0.6 to 2.5 percent of the land price: 1.2 percent of 20,000,000 is
        // 240,000 a year or 20,000 a month.
        const double annual = round0(landPrice * random_.Uniform(0.006, 0.025), 2);
        SET(property_, "F_TINRYO_CHK", 1);
        SET(property_, "F_KEIZOKU_KBN", random_.Chance(0.9) ? 1 : 0);
        SET(property_, "F_HYOJUN_KAKAKU_TIDAI", price);
        SET(property_, "F_KOBETU_RITU_TIDAI", individual);
        SET(property_, "F_SHAKUTI_MEN", area);
        SET(property_, "F_SHAKUTI_KAKAKU", landPrice);
        SET(property_, "F_SHAKUTI_SHURUI", random_.Chance(0.85) ? QStringLiteral("賃借権") : QStringLiteral("地上権"));
        setDate(property_, "F_KEIYAKU_", "", valuationDay_.addYears(-random_.Between(5, 45)).addDays(-random_.Between(0, 300)));
        SET(property_, "F_KEIYAKU_KIKAN_YY", random_.Chance(0.7) ? 20 : 30);
        SET(property_, "F_TIDAI_NEN", annual);
        SET(property_, "F_TUKI_NEN", round0(annual / 12, 0));
        SET(property_, "F_TIDAI_R", landPrice == 0 ? 0.0 : round0(annual / landPrice * 100, -2));
        // Four in ten leases show one earlier revision, which set the rent to its present amount.
        if (random_.Chance(0.4)) {
            setDate(property_, "F_KAITEI_", "1", valuationDay_.addYears(-random_.Between(1, 10)));
            SET(property_, "F_KAITEI_KIN1", annual);
            SET(property_, "F_KAITEI_TANKA1", round0(annual / 12, 0));
        }
    }

    // A building (kind 3) with its annexes (kind 4, numbered as its branches).
    bool makeBuildingWithAnnexes(int kind, const QString &use, int annexes, bool let) {
        // Main building and annexes share one number and differ in the branch number, 0 for the
        // main building and 1 upwards for the annexes. Annexes are never marked as let, even when
        // the main building is.
        const QString number = nextNumber();
        if (!makeBuilding(kind, number, 0, use, let)) return false;
        for (int a = 1; a <= annexes; ++a)
            if (!makeBuilding(4, number, a, random_.Chance(0.6) ? QStringLiteral("物置") : QStringLiteral("車庫"), false)) return false;
        return true;
    }

    // Structure of a building: its words, economic life, storeys and replacement cost per m².
    struct Structure {
        QString words;
        double life, cost;
        int storeys;
    };

    Structure pickStructure(const QString &use, bool annex) {
        // Picks at random among the structures of the master that contain the given word. The
        // fallback is used when none does, and then nothing is drawn.
        auto like = [&](const char *part, const char *fallback) {
            QStringList matching;
            for (const QString &s : m_.structures)
                if (s.contains(QString::fromUtf8(part))) matching.append(s);
            return matching.isEmpty() ? QString::fromUtf8(fallback) : random_.OneOf(matching);
        };
        if (annex) return {like("平家", "木造亜鉛メッキ鋼板葺平家建"), 20, random_.Uniform(60000, 110000), 1};
        const bool big = use == QStringLiteral("共同住宅") || use == QStringLiteral("店舗") || use == QStringLiteral("事務所");
        // The position stands for wood, steel or reinforced concrete. Factories and warehouses are
        // mostly steel, dwellings mostly wood, and apartment blocks, shops and offices are spread
        // almost evenly.
        const int pick = use == QStringLiteral("工場") || use == QStringLiteral("倉庫") ? random_.Pick({10, 70, 20})
                         : big                                                        ? random_.Pick({35, 35, 30})
                                                                                      : random_.Pick({85, 12, 3});
        if (pick == 0) return {like("木造", "木造瓦葺２階建"), double(std::array{22, 25, 27, 30}[std::size_t(random_.Between(0, 3))]), random_.Uniform(150000, 200000), random_.Chance(0.8) ? 2 : 1};
        if (pick == 1) return {like("鉄骨", "鉄骨造スレート葺２階建"), double(random_.Between(30, 40)), random_.Uniform(180000, 250000), random_.Between(1, 3)};
        const int storeys = random_.Between(3, 8);
        // The text is put together here instead of being taken from the master, so that the
        // storeys it names match the number stored beside it.
        return {QStringLiteral("鉄筋コンクリート造陸屋根") + wideDigits(storeys) + QStringLiteral("階建"), double(random_.Between(45, 55)),
                random_.Uniform(240000, 320000), storeys};
    }

    // Built this many years before the valuation date, not before 1950.
    int pickAge(double median) {
        // The age is at least 1, since 0.5 rounds up, and at most 60. The second limit matters for
        // early valuations: in 2006 a building can be at most 56 years old.
        const int age = int(std::lround(std::clamp(random_.LogNormal(median, 0.6), 0.5, 60.0)));
        return std::min(age, valuationDay_.year() - 1950);
    }

    bool makeBuilding(int kind, const QString &number, int branchNumber, const QString &use, bool let) {
        startProperty(kind, number, branchNumber);
        const bool annex = kind == 4;
        const Structure structure = pickStructure(use, annex);
        const int age = pickAge(annex ? 20 : 22);
        double life = structure.life;
        double rate;
        // With at least five years left the rate is the remaining share of the life: 25 years of
        // life and 10 of age give 0.6. Otherwise the life is extended: at age 30 with 5 more years
        // it becomes 35 and the rate about 0.143. So the rate never reaches 0 or turns negative.
        if (life - age >= 5) {
            rate = round0((life - age) / life, -3);
        } else {
            // Past its life the appraiser gives it a few more years.
            const int remaining = random_.Between(3, 8);
            life = age + remaining;
            rate = round0(double(remaining) / life, -3);
        }
        double floorArea;
        if (annex) floorArea = random_.Uniform(4, 35);
        else if (use == QStringLiteral("居宅")) floorArea = random_.LogNormal(100, 0.3);
        else if (use == QStringLiteral("工場") || use == QStringLiteral("倉庫")) floorArea = random_.LogNormal(1200, 0.8);
        else floorArea = random_.LogNormal(280, 0.6);
        floorArea = round0(std::clamp(floorArea, 3.0, 50000.0), -2);
        const double cost = round0(structure.cost * costTrend_, 3);
        // A further deduction in percent for the condition seen; 10 multiplies the price by 0.9.
        const double observed = std::array{0.0, 10.0, 20.0, 30.0}[std::size_t(random_.Pick({60, 20, 12, 8}))];
        const double first = firstCorrection();
        const double second = auctionCorrection();
        // A cost of 180,000 for 100 square metres, a rate of 0.6, an observed deduction of 10
        // percent and no market correction give 9,720,000.
        const double base = round0(cost * floorArea * rate * (1 - observed / 100) * first, 3);
        SET(property_, "F_TATE_SAICHITATU_GENKA", cost);
        SET(property_, "F_YUKA_MEN_CALC", floorArea);
        SET(property_, "F_GENKA_RITU", rate);
        SET(property_, "F_KEIKA_NEN", age);
        SET(property_, "F_ZEN_NEN", life);
        SET(property_, "F_ZANKA_RITU", random_.Chance(0.1) ? 10 : 0);
        SET(property_, "F_KAN_GENKA", observed);
        SET(property_, "F_SIJO_RITU1", first);
        SET(property_, "F_SIJO_RITU2", second);
        SET(property_, "F_KISO_KAKAKU", base);
        SET(property_, "F_IKKATU_KAKAKU", round0(base * second, 3));
        SET(property_, "F_SHURUI", fromMaster(m_.buildingUses, use.toUtf8().constData()));
        SET(property_, "F_KOZO", structure.words);
        SET(property_, "F_KAISO_UE", structure.storeys);
        SET(property_, "F_KAISO_SITA", !annex && structure.storeys >= 3 && random_.Chance(0.2) ? 1 : 0);
        if (random_.Chance(0.12))
            SET(property_, "F_TOKKI", pickText({"雨漏りの跡が見られる。", "内部に残置物が多数ある。", "未登記の増築部分がある。",
                                                          "債務者が居住している。", "第三者が占有している。"}));
        // Has to follow the columns above, because structure, use, age and life are copied from
        // them into the rent data.
        if (let) fillBuildingRent(floorArea, base);
        hasBuilding_ = true;
        // Annexes carry the number of their main building, so only kind 3 is listed; otherwise a
        // number would appear more than once.
        if (kind == 3) {
            buildingNumbers_.append(number);
            buildingKiso_ += base;
        }
        ikkatu_ += property_.Number(QStringLiteral("F_IKKATU_KAKAKU"));
        if (!write(property_)) return false;
        // Half of the annexes end here without construction lines, which counts as success. The
        // other buildings get theirs after the property row, whose code the lines use.
        return (annex && random_.Chance(0.5)) || writeConstruction(age, life, QStringLiteral("新築"));
    }

    // The rent data of a let building.
    void fillBuildingRent(double floorArea, double buildingPrice) {
        // Rents follow the price level of the court in part: at 200,000 the factor is 1.0, at
        // 100,000 it is 0.8, and it does not fall below 0.6.
        const double monthlyPerM2 = random_.Uniform(1200, 3200) * (court_->residentialPrice / 200000 * 0.4 + 0.6);
        const double letArea = round0(floorArea * random_.Uniform(0.7, 0.9), -2);
        const double occupied = round0(letArea * monthlyPerM2 * 12 * random_.Uniform(0.5, 1.0), 0);
        // The vacant part is what is missing from the full rent, so occupied and vacant add up to
        // the rent of the whole let area.
        const double vacant = round0(letArea * monthlyPerM2 * 12 - occupied, 0);
        // The land price is the base price of the parcels made so far in the group. Without any,
        // the building price stands in.
        const double landPrice = round0(landKiso_ > 0 ? landKiso_ : buildingPrice, 0);
        const double sum = landPrice + buildingPrice;
        SET(property_, "F_TINRYO_CHK", 1);
        SET(property_, "F_NYUKYO_SHUEKI", occupied);
        SET(property_, "F_AKI_SHUEKI", vacant);
        SET(property_, "F_SO_SHUEKI", occupied + vacant);
        SET(property_, "F_TOTI_KAKAKU", landPrice);
        SET(property_, "F_TATE_KAKAKU", buildingPrice);
        // The yield on the rent actually received; the next column uses the full rent. Both are 0
        // when there is no price to divide by.
        SET(property_, "F_GENARA_R", sum == 0 ? 0.0 : round0(occupied / sum * 100, -2));
        SET(property_, "F_ARA_R", sum == 0 ? 0.0 : round0((occupied + vacant) / sum * 100, -2));
        SET(property_, "F_SIKI_MEN", landArea_);
        SET(property_, "F_TATE_KOZO", property_.Text(QStringLiteral("F_KOZO")));
        SET(property_, "F_TATE_SHURUI", property_.Text(QStringLiteral("F_SHURUI")));
        SET(property_, "F_TATE_MEN", floorArea);
        SET(property_, "F_SHAKUTI_MEN", letArea);
        SET(property_, "F_TIN_KEIKA_NEN", property_.Number(QStringLiteral("F_KEIKA_NEN")));
        SET(property_, "F_TIN_ZEN_NEN", property_.Number(QStringLiteral("F_ZEN_NEN")));
        setDate(property_, "F_KEIYAKU_", "", valuationDay_.addDays(-random_.Between(60, 3000)));
        SET(property_, "F_KEIYAKU_KIKAN_YY", 2);
        SET(property_, "F_SIKI_TUKI", random_.Between(0, 3));
        SET(property_, "F_REI_TUKI", random_.Between(0, 2));
        SET(property_, "F_ITIJI_SHURUI", QStringLiteral("敷金"));
        SET(property_, "F_KYOEKI_KAKAKU", round0(random_.Uniform(0, 8000), 2));
        SET(property_, "F_CHUSHA_KAKAKU", random_.Chance(0.5) ? round0(random_.Uniform(3000, 25000), 3) : 0.0);
        // Kept for makeIncome. When a group has several let buildings, the last one made sets the
        // value.
        lastRent_ = occupied + vacant;
    }

    // Construction lines of a building: the new building and, now and then, an extension.
    bool writeConstruction(int age, double life, const QString &type) {
        const QDate built = valuationDay_.addYears(-age).addDays(-random_.Between(0, 300));
        // An extension needs a building more than 8 years old, which leaves a sensible range of
        // years for it.
        const int lines = random_.Chance(0.15) && age > 8 ? 2 : 1;
        for (int line = 1; line <= lines; ++line) {
            construction_.Clear();
            construction_.SetCode(allocate(construction_));
            SET(construction_, "F_LINK_CODE", caseCode_);
            // Refers to the property being made, so this must be called before startProperty
            // begins the next one.
            SET(construction_, "F_BUKKEN_CODE", property_.Code());
            SET(construction_, "F_ROW", line);
            // An extension dates from between 3 years after construction and 2 years before the
            // building's full age: for an age of 20, from 3 to 18 years later.
            const QDate day = line == 1 ? built : built.addYears(random_.Between(3, std::max(3, age - 2)));
            SET(construction_, "F_DATE_TYPE", line == 1 ? type : QStringLiteral("増築"));
            setDate(construction_, QStringLiteral("F_KEN_NENGO"), QStringLiteral("F_KEN_NEN"), QStringLiteral("F_KEN_TUKI"),
                    QStringLiteral("F_KEN_HI"), QString(), day);
            SET(construction_, "F_KEIKA_NEN", double(valuationDay_.year() - day.year()));
            SET(construction_, "F_HON_ZEN_NEN", life);
            if (line == 2) SET(construction_, "F_TATE_WARI", double(random_.Between(10, 40)));
            if (!write(construction_)) return false;
        }
        return true;
    }

    // Factory equipment valued with the factory (kind 14).
    bool makeCommonUse() {
        startProperty(14, nextNumber(), 0);
        const int age = pickAge(10);
        const double life = random_.Between(10, 17);
        // With fewer than two years of life left the rate is fixed at 0.1: a life of 12 gives 0.25
        // at age 9, but 0.1 at age 11.
        const double rate = life - age >= 2 ? round0((life - age) / life, -3) : 0.1;
        const double cost = round0(random_.LogNormal(8e6, 1.0), 3);
        const double first = firstCorrection();
        const double second = auctionCorrection();
        const double base = round0(cost * rate * first, 3);
        SET(property_, "F_TATE_SAICHITATU_GENKA", cost);
        SET(property_, "F_GENKA_RITU", rate);
        SET(property_, "F_KEIKA_NEN", age);
        SET(property_, "F_ZEN_NEN", life);
        SET(property_, "F_SIJO_RITU1", first);
        SET(property_, "F_SIJO_RITU2", second);
        SET(property_, "F_KISO_KAKAKU", base);
        SET(property_, "F_IKKATU_KAKAKU", round0(base * second, 3));
        SET(property_, "F_SHURUI", random_.OneOf(m_.commonUseKinds));
        SET(property_, "F_KOZO", random_.OneOf(m_.commonUseStructures));
        // The equipment counts towards the group's total but not towards the base price of the
        // buildings, so it plays no part in the land coefficient.
        ikkatu_ += property_.Number(QStringLiteral("F_IKKATU_KAKAKU"));
        if (!write(property_)) return false;
        return writeConstruction(age, life, QStringLiteral("製造"));
    }

    // A condominium unit (kind 5) with the site marks (kind 12) of its building and its site lines.
    bool makeCondominium() {
        // Site marks and unit share this number. The marks carry branch numbers from 1 and the
        // unit carries 0.
        const QString number = nextNumber();
        const int marks = 1 + random_.Pick({45, 30, 15, 10});
        const double siteArea = round0(std::clamp(random_.LogNormal(2500, 0.8), 300.0, 60000.0), -2);
        const double price = lots_.front().second;
        std::vector<SiteMark> sites;
        for (int s = 1; s <= marks; ++s) {
            startProperty(12, number, s);
            // A single mark covers the whole site; with several, each draws its own share of the
            // site area.
            const double area = round0(siteArea * (marks == 1 ? 1.0 : random_.Uniform(0.1, 0.7)), -2);
            const double individual = round0(std::clamp(0.98 + 0.05 * random_.Normal(), 0.8, 1.1), -2);
            SET(property_, "F_HYOJUN_KAKAKU", price);
            SET(property_, "F_HYOJUN_CODE", lots_.front().first);
            SET(property_, "F_KOBETU_RITU", individual);
            SET(property_, "F_TISEKI_CALC", area);
            SET(property_, "F_KUIKI_KBN_CODE", zoning_.areaClass.code);
            SET(property_, "F_KUIKI_KBN", zoning_.areaClass.name);
            SET(property_, "F_YOTO_TIIKI_CODE", zoning_.useDistrict.code);
            SET(property_, "F_YOTO_TIIKI", zoning_.useDistrict.name);
            SET(property_, "F_KENPEI_RITU1", zoning_.coverage);
            SET(property_, "F_YOSEKI_RITU1", zoning_.floorRatio);
            sites.push_back({property_.Code(), price, individual, area});
            // The label joins number and branch, such as "5-2". The marks belong to lot 0, the
            // only one a condominium group has.
            land_.push_back({property_.Code(), number + u'-' + QString::number(s), 0});
            if (!write(property_)) return false;
        }

        startProperty(5, number, 0);
        const int storeys = random_.Between(4, 15);
        const int age = pickAge(20);
        // Kept at least five years above the age, so that the rate below stays positive.
        const double life = std::max(random_.Between(47, 60), age + 5);
        const double rate = round0((life - age) / life, -3);
        const double floorArea = round0(std::clamp(random_.LogNormal(65, 0.3), 18.0, 200.0), -2);
        const double cost = round0(random_.Uniform(250000, 330000) * costTrend_, 3);
        const double first = firstCorrection();
        const double second = auctionCorrection();
        const double building = round0(cost * floorArea * rate * first, 3);
        // The unit's share in the site is its floor area against a total near the site area, both
        // times 100. A unit of 65 square metres on a site of 2,500 has about 6,500 / 250,000 =
        // 0.026.
        const double shareDenominator = round0(siteArea * 100 * random_.Uniform(0.9, 1.1), 0);
        const double shareNumerator = round0(floorArea * 100, 0);
        // One unit in twenty stands on leased land, and its site is then valued at 0.6.
        const double leasehold = random_.Chance(0.05) ? 0.6 : 1.0;
        static const QStringList prefixes = list({"グリーンハイツ", "サンハイム", "コーポ", "ヴィラ", "メゾン"});
        static const QStringList suffixes = list({"レジデンス", "マンション", "パレス", "ハイツ", "コート"});
        const QString name = random_.Chance(0.5) ? random_.OneOf(prefixes) + town_.name : town_.name + random_.OneOf(suffixes);
        const QString fullName = random_.Chance(0.2) ? name + QStringLiteral("第%1").arg(wideDigits(random_.Between(2, 5))) : name;

        double siteTotal = 0;
        for (std::size_t s = 0; s < sites.size(); ++s) {
            site_.Clear();
            site_.SetCode(allocate(site_));
            // At 200,000 per square metre, a factor of 1.0, a share of 0.026, full ownership and
            // 2,500 square metres, the site line is worth 13,000,000.
            const double value = round0(sites[s].price * sites[s].individual * (shareNumerator / shareDenominator) * leasehold * sites[s].area, 0);
            SET(site_, "F_LINK_CODE", caseCode_);
            // startProperty has already begun the unit, so this is the unit's code; the code of
            // the site mark goes into F_SANSHO_BUKKEN_CODE.
            SET(site_, "F_BUKKEN_CODE", property_.Code());
            SET(site_, "F_ROW", int(s) + 1);
            SET(site_, "F_SANSHO_BUKKEN_CODE", sites[s].code);
            SET(site_, "F_HYOJUN_CODE", lots_.front().first);
            SET(site_, "F_HYOJUN_KAKAKU", sites[s].price);
            SET(site_, "F_KOBETU_RITU", sites[s].individual);
            SET(site_, "F_KYOYU_BUNSI", shareNumerator);
            SET(site_, "F_KYOYU_BUNBO", shareDenominator);
            SET(site_, "F_SHAKUTI_RITU", leasehold);
            SET(site_, "F_TISEKI", sites[s].area);
            SET(site_, "F_SIKITI_KAKAKU", value);
            siteTotal += value;
            if (!write(site_)) return false;
        }

        SET(property_, "F_MAN_NAME", fullName);
        SET(property_, "F_TATE_YOTO", fromMaster(m_.currentUses, "共同住宅"));
        SET(property_, "F_KOSU", random_.Between(20, 250));
        SET(property_, "F_KOZO_IT", QStringLiteral("鉄骨鉄筋コンクリート造陸屋根") + wideDigits(storeys) + QStringLiteral("階建"));
        SET(property_, "F_SIYO_IT", QStringLiteral("外壁：タイル張り\r\n床：フローリング\r\n天井：クロス張り"));
        SET(property_, "F_SETUBI_IT", QStringLiteral("電気・給排水・ガス・エレベーター"));
        SET(property_, "F_KANRI_KETAI_BUN", random_.Chance(0.8) ? QStringLiteral("管理会社に全部委託・日勤管理") : QStringLiteral("自主管理"));
        if (age >= 13) setDate(property_, "F_SHUZEN_", "1", valuationDay_.addYears(-age + random_.Between(12, 15)).addDays(random_.Between(0, 200)));
        if (age >= 27) setDate(property_, "F_SHUZEN_", "2", valuationDay_.addYears(-age + random_.Between(24, 27)).addDays(random_.Between(0, 200)));
        SET(property_, "F_KAISO_UE", storeys);
        SET(property_, "F_KAISO_SITA", random_.Chance(0.3) ? 1 : 0);
        SET(property_, "F_KEIKA_NEN", age);
        SET(property_, "F_ZEN_NEN", life);
        SET(property_, "F_KANRI_UMU", m_.yesNo.at(0));
        SET(property_, "F_KANRI_NAME", fullName + QStringLiteral("管理組合"));
        SET(property_, "F_SIKITI_KAKAKU", siteTotal);
        SET(property_, "F_HYOJUN_KAKAKU", price);
        SET(property_, "F_HYOJUN_CODE", lots_.front().first);
        SET(property_, "F_KOBETU_RITU", sites.front().individual);
        SET(property_, "F_TISEKI_CALC", siteArea);
        SET(property_, "F_KEN_WARI", round0(shareNumerator / shareDenominator, -6));
        SET(property_, "F_SIKITI_NAIYO", leasehold < 1 ? fromMaster(m_.siteRights, "賃借権") : m_.siteRights.first());
        SET(property_, "F_HYOKAGAKU", siteTotal);
        SET(property_, "F_KOZO", QStringLiteral("鉄筋コンクリート造１階建"));
        SET(property_, "F_SENYU_ITI", random_.OneOf(m_.unitPositions));
        // One step in the list of layouts for every 25 square metres: 65 gives position 2. The
        // clamp gives large units the last layout.
        SET(property_, "F_SENYU_MADORI", m_.layouts.at(std::clamp(int(floorArea / 25), 0, int(m_.layouts.size()) - 1)));
        SET(property_, "F_ZANKA_RITU", 0);
        SET(property_, "F_REFORM", random_.Chance(0.25) ? m_.yesNo.at(0) : m_.yesNo.at(1));
        SET(property_, "F_TATE_SAICHITATU_GENKA", cost);
        SET(property_, "F_YUKA_MEN_CALC", floorArea);
        SET(property_, "F_GENKA_RITU", rate);
        SET(property_, "F_SIJO_RITU1", first);
        SET(property_, "F_SIJO_RITU2", second);
        SET(property_, "F_KISO_KAKAKU", building);
        SET(property_, "F_TATE_KISO_KAKAKU", building);
        // The second correction applies to building and site share together. The site marks have
        // no price of their own, so the land is not counted twice.
        SET(property_, "F_IKKATU_KAKAKU", round0((building + siteTotal) * second, 3));
        SET(property_, "F_KAN_GENKA", random_.Chance(0.2) ? 10 : 0);
        SET(property_, "F_SENYU_KAISU", random_.Between(1, storeys));
        SET(property_, "F_SENYU_MUKI", random_.OneOf(m_.directions));
        hasBuilding_ = true;
        buildingNumbers_.append(number);
        buildingKiso_ += building;
        // The unit's share of the site counts as land in the coefficient page, against the
        // building price added above.
        landKiso_ += siteTotal;
        landArea_ += siteArea;
        ikkatu_ += property_.Number(QStringLiteral("F_IKKATU_KAKAKU"));
        if (!write(property_)) return false;
        return writeConstruction(age, life, QStringLiteral("新築"));
    }

    // An income valuation of the group (kind 6) by one of the four methods.
    bool makeIncome() {
        income_.Clear();
        income_.SetCode(allocate(income_));
        SET(income_, "F_LINK_CODE", caseCode_);
        SET(income_, "F_GROUP_CODE", groupCode_);
        SET(income_, "F_BUKKEN_NO", QString::number(incomeRows_ + 1));
        SET(income_, "F_BUKKEN_TYPE", 6);
        SET(income_, "F_ROW", incomeRows_ + 1);
        // 0 deducts costs as a rate, 1 capitalises the gross income, 2 deducts costs as an amount,
        // and 3 discounts yearly incomes and a resale.
        const int method = random_.Pick({55, 15, 20, 10});
        // Uses the rent of the last let building of the group, so that both pages agree; without
        // one an income is drawn.
        const double gross = lastRent_ > 0 ? lastRent_ : round0(random_.LogNormal(6e6, 0.6), 3);
        const double rate = round0(random_.Uniform(4.5, 9.0), -1);
        SET(income_, "F_HYOKA_KBN", method);
        SET(income_, "F_SO_SHUEKI", gross);
        SET(income_, "F_HYOKA_RIYU_BUN", pickText({"収益価格は積算価格を検証する手段として参考にとどめた。",
                                                             "賃貸市場の動向を踏まえ収益価格を重視した。"}));
        // Stays equal to the gross income for methods 1 and 3, which deduct no costs here.
        double net = gross;
        if (method == 0) {
            const double expenses = round0(random_.Uniform(0.15, 0.35), -2);
            SET(income_, "F_HIYO_RITU", expenses);
            net = round0(gross * (1 - expenses), 0);
        } else if (method == 2) {
            const double costs = round0(gross * random_.Uniform(0.15, 0.35), 0);
            SET(income_, "F_SO_HIYO", costs);
            net = gross - costs;
        }
        if (method != 1) SET(income_, "F_JUN_SHUEKI", net);
        SET(income_, "F_RATE", method == 1 ? round0(rate + 3, -1) : rate);
        double trial;
        if (method == 3) {
            const int years = random_.Between(5, 11);
            const double discount = round0(rate + random_.Uniform(0.5, 1.5), -1);
            const double terminal = round0(rate + 0.5, -1);
            // The resale value is the net income capitalised at the terminal rate: 4,000,000 at 5
            // percent gives 80,000,000.
            const double reversion = round0(net / (terminal / 100), 3);
            // The resale is discounted over one year less than the stored count, the same number
            // of years as the incomes summed below. With 6 years and 5 percent the factor is 1 /
            // 1.05^5, about 0.7835.
            const double factor = round0(1 / std::pow(1 + discount / 100, years - 1), -5);
            double incomes = 0;
            for (int y = 1; y < years; ++y) incomes += net / std::pow(1 + discount / 100, y);
            incomes = round0(incomes, 0);
            const double reversionValue = round0(reversion * factor, 0);
            trial = round0(incomes + reversionValue, 0);
            const double value = round0(trial, 3);
            SET(income_, "F_TENBAI_NEN", years);
            SET(income_, "F_JUNSHUEKI_GENKA_TTL", incomes);
            SET(income_, "F_N_SHOMI_JUNSHUEKI", net);
            SET(income_, "F_TR", terminal);
            SET(income_, "F_FUKKI_SISAN", round0(net / (terminal / 100), 0));
            SET(income_, "F_FUKKI_KAKAKU", reversion);
            SET(income_, "F_FUKURI_GENKA", discount);
            SET(income_, "F_FUKURI_SHUKA", factor);
            SET(income_, "F_FUKKI_GENKA_TTL", reversionValue);
            SET(income_, "F_JUNSHUEKI_GENKA_WARI", value == 0 ? 0.0 : round0(incomes / value * 100, -1));
            SET(income_, "F_FUKKI_GENKA_WARI", value == 0 ? 0.0 : round0(reversionValue / value * 100, -1));
        } else {
            // Direct capitalisation: 4,000,000 at 5 percent gives 80,000,000. Method 1 has no
            // costs deducted and uses a rate 3 points higher, so the same income at 8 percent
            // gives 50,000,000.
            trial = round0(net / ((method == 1 ? rate + 3 : rate) / 100), 0);
        }
        SET(income_, "F_SISAN_KAKAKU", trial);
        SET(income_, "F_SHUEKI_KAKAKU", round0(trial, 3));
        // Numbers the next income row and is stored in the group row as the count, so it goes up
        // once per valuation.
        ++incomeRows_;
        ++counts.propertiesByKind[6];
        return write(income_);
    }

    // A breakdown (T_KOBETU) of the land row being made, as the difference-rate dialog saves it:
    // factor lines, empty lines up to line 12 and the total line 13, one content column (3).
    // Class 0 (individual difference) names a condition per line; class 3 (market correction)
    // has none. The rate is the total, (100 + the sum of the differences) / 100.
    bool writeBreakdown(int difference, double *rate) {
        struct Line {
            GeneratorCode condition;
            QString item;
            int value;
        };
        std::vector<Line> lines;
        if (difference == 0) {
            // The conditions of urban land: street, access, environment, lot, administration.
            std::vector<GeneratorCode> urban;
            for (const GeneratorCode &condition : m_.conditions)
                if (condition.code >= 1 && condition.code <= 5) urban.push_back(condition);
            // When the master has none of the codes 1 to 5, the draw uses all of its conditions;
            // if there are none at all, the breakdown has no factor lines and the rate is 1.
            const std::vector<GeneratorCode> &conditions = urban.empty() ? m_.conditions : urban;
            for (int i = random_.Between(1, 4); i > 0 && !conditions.empty(); --i) {
                const GeneratorCode &condition = random_.OneOf(conditions);
                const std::size_t at = std::size_t(std::max(condition.code, 0));
                // The items are indexed by condition code. A code outside the list, or one without
                // items, uses the name of the condition as the item.
                const QStringList &items = at < m_.factorItems.size() ? m_.factorItems[at] : QStringList();
                lines.push_back({condition, items.isEmpty() ? condition.name : random_.OneOf(items),
                                 std::array{-10, -7, -5, -3, -2, 2, 3, 5}[std::size_t(random_.Pick({8, 10, 20, 20, 15, 12, 10, 5}))]});
            }
        } else {
            for (int i = random_.Between(1, 2); i > 0 && !m_.marketItems.isEmpty(); --i)
                lines.push_back({{}, random_.OneOf(m_.marketItems), std::array{-10, -20, -30}[std::size_t(random_.Pick({40, 40, 20}))]});
        }
        // Brings lines of the same condition together. Being stable, the sort leaves lines with
        // equal codes in the order drawn, so the result for a seed does not depend on the library.
        std::stable_sort(lines.begin(), lines.end(), [](const Line &x, const Line &y) { return x.condition.code < y.condition.code; });
        int sum = 0;
        // Differences of -5, -3 and 2 add up to -6 and give a rate of 0.94. The lowest possible
        // sums are -40 for class 0 and -60 for class 3, so the rate stays above 0.
        for (const Line &line : lines) sum += line.value;
        *rate = (100.0 + sum) / 100.0;
        GeneratorCode inEffect;
        for (int row = 1; row <= 13; ++row) {
            factor_.Clear();
            factor_.SetCode(allocate(factor_));
            SET(factor_, "F_LINK_CODE", caseCode_);
            SET(factor_, "F_BUKKEN_CODE", property_.Code());
            SET(factor_, "F_KAKUSA_KBN", difference);
            SET(factor_, "F_COL", 3);
            SET(factor_, "F_ROW", row);
            if (row < 13) {
                // The condition of the last factor line carries on through the empty lines below
                // it, which therefore hold a condition but no item or difference.
                if (row <= int(lines.size())) inEffect = lines[std::size_t(row - 1)].condition;
                SET(factor_, "F_YOIN_JOKEN_CODE", inEffect.code);
                SET(factor_, "F_YOIN_JOKEN", inEffect.name);
                if (row <= int(lines.size())) {
                    SET(factor_, "F_JIREI_DATA", lines[std::size_t(row - 1)].item);
                    SET(factor_, "F_KAKUSA", QString::number(lines[std::size_t(row - 1)].value));
                }
            } else {
                // The total line holds the rate with two decimals, such as "0.94", while the
                // factor lines hold whole points such as "-5".
                SET(factor_, "F_KAKUSA", QString::number(*rate, 'f', 2));
            }
            if (!write(factor_)) return false;
        }
        return true;
    }

    const GeneratorMasters &m_;
    GeneratorSettings settings_;
    SeededRandom random_;
    // Set by Run and not owned; the row methods need it before they can write.
    RowSink *sink_ = nullptr;
    std::map<QString, qint32> nextCode_;
    std::vector<double> courtWeights_;
    QList<EraRow> erasByStart_;
    // Holds the last number given in each series and lives as long as the generator, so numbering
    // continues from case to case.
    std::map<QString, int> caseNumbers_;

    ClsTJiken case_;
    ClsTBaikyaku group_;
    ClsTBukken property_;
    ClsTHyojun lot_;
    ClsTSikiti site_;
    ClsTKobetu factor_;
    ClsTKentiku construction_;
    ClsTShueki income_;

    // The case and group being made.
    QDate valuationDay_;
    double landTrend_ = 1, costTrend_ = 1;
    const GeneratorCourt *court_ = nullptr;
    const GeneratorBranch *branch_ = nullptr;
    GeneratorTown town_;
    QString person_;
    qint32 caseCode_ = 0, groupCode_ = 0;
    int propertyNumber_ = 0, row_ = 0, incomeRows_ = 0;
    // Points to one of the constants above, never to a copy, so it stays valid for the whole run.
    const LandCategory *category_ = &kResidential;
    Zoning zoning_;
    std::vector<std::pair<qint32, double>> lots_;  // code and standard price of each lot
    std::vector<LandEntry> land_;
    QStringList landNumbers_, buildingNumbers_;
    double landKiso_ = 0, buildingKiso_ = 0, landArea_ = 0, ikkatu_ = 0, lastRent_ = 0;
    bool hasBuilding_ = false;
};

DataGenerator::DataGenerator(const GeneratorMasters &masters, GeneratorSettings settings, FirstCodes codes)
    : impl_(new Impl(masters, settings, codes)) {}

// The implementation is owned here through a plain pointer, so the generator's destructor is what
// frees it.
DataGenerator::~DataGenerator() { delete impl_; }

bool DataGenerator::Run(RowSink &sink) { return impl_->Run(sink); }

// The reference points into the generator and ends with it; GenerateCasesWith copies the counts
// out.
const GeneratedCounts &DataGenerator::Counts() const { return impl_->counts; }

bool GenerateCases(const QString &folder, const GeneratorSettings &settings, GeneratedCounts *counts, QString *error) {
    // The error pointer may be null; the failure is then reported by the return value alone.
    auto fail = [&](const QString &message) {
        if (error) *error = message;
        return false;
    };
    DatabasePtr mst;
    if (!OpenDatabaseByKind(mst, folder, DatabaseKind::kMaster, true)) return fail(QStringLiteral("cannot open the master database"));
    GeneratorMasters masters;
    QString reason;
    const bool loaded = LoadGeneratorMasters(*mst, &masters, &reason);
    // The masters are fully loaded into memory at this point, so the database is closed before the
    // cases are generated, whether loading succeeded or not.
    CloseDatabase(mst, false);
    if (!loaded) return fail(reason);
    return GenerateCasesWith(masters, folder, settings, counts, error);
}

bool GenerateCasesWith(const GeneratorMasters &masters, const QString &folder, const GeneratorSettings &settings,
                       GeneratedCounts *counts, QString *error) {
    auto fail = [&](const QString &message) {
        if (error) *error = message;
        return false;
    };
    QString reason;
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, true)) return fail(QStringLiteral("cannot open the case database of %1").arg(folder));
    const qint32 existing = MaxCode(*db, QStringLiteral("T_JIKEN"));
    // The folder must hold no cases. The check comes before the transaction begins, and the
    // database is closed again before returning.
    if (existing > 0) {
        CloseDatabase(db, false);
        return fail(QStringLiteral("%1 already holds cases; generate into an empty data folder").arg(folder));
    }
    bool ok = false;
    {
        // The inner block ends the lives of transaction, generator and sink before the database
        // they use is closed.
        SqliteTransaction transaction(*db);
        DataGenerator generator(masters, settings, FirstCodes::After(*db));
        TableClassSink sink(*db);
        // Evaluated from left to right: without an active transaction nothing is generated, and
        // after a rejected row nothing is committed.
        ok = transaction.isActive() && generator.Run(sink) && transaction.commit();
        // A rejected row has its own message in the sink. Without one, the failure came from the
        // transaction, and the database's last error is used.
        if (!ok) reason = sink.Error().isEmpty() ? db->lastError().description : sink.Error();
        // Filled in on failure as well, with the counts reached up to that point.
        if (counts) *counts = generator.Counts();
    }
    CloseDatabase(db, false);
    return ok || fail(QStringLiteral("generating failed: %1").arg(reason));
}

bool WriteGeneratedTitle(const QString &folder, int folderNumber, const QString &title, QString *error) {
    DatabasePtr mst;
    GeneratorMasters masters;
    QString reason;
    if (!OpenDatabaseByKind(mst, folder, DatabaseKind::kMaster, true) || !LoadGeneratorMasters(*mst, &masters, &reason)) {
        if (error) *error = reason.isEmpty() ? QStringLiteral("cannot open the master database") : reason;
        return false;
    }
    CloseDatabase(mst, false);
    // The first court with its first branch and town supplies the place, so the masters must
    // contain at least one of each.
    const GeneratorCourt &court = masters.courts.front();
    const GeneratorTown &town = court.branches.front().towns.front();
    auto writeRow = [&](const QString &titleFolder, int row) {
        DatabasePtr db;
        if (!OpenDatabaseByKind(db, titleFolder, DatabaseKind::kTitle, true)) return false;
        ClsTTitle title_;
        // The row number is set before the row is read, and the other columns after it, so that
        // reading cannot overwrite the new values.
        SET(title_, "F_ROW", row);
        title_.ReadSecond(*db);
        SET(title_, "F_TITLE", title);
        SET(title_, "F_KEN_CODE", court.prefectureCode);
        SET(title_, "F_KEN_NAME", court.prefecture);
        SET(title_, "F_SIKU_CODE", town.code);
        SET(title_, "F_SIKU", town.name);
        const bool written = title_.UpdateSecond(*db);
        CloseDatabase(db, true);
        return written;
    };
    // The title goes into row 1 of the folder's own database and, for a folder number above 0,
    // also into the row of that number under the common root. The second write is tried only after
    // the first has succeeded.
    if (!writeRow(folder, 1) || (folderNumber > 0 && !writeRow(DataFolders::DatRoot(), folderNumber))) {
        if (error) *error = QStringLiteral("cannot write the title of %1").arg(folder);
        return false;
    }
    return true;
}

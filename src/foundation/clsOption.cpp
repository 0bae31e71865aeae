/*
 * Holds the digit settings in one in-memory list and serves each query by first turning a number
 * or a name into a list index. Both find overloads go through indexOf: readers use the const one,
 * which also reports through ok, and setters use the writable one and do nothing when it yields
 * null. The constructor fills the list with the defaults and SetItem later overwrites single
 * entries, so the list keeps the length SetDefault gave it. CurrentOptions hands out one shared
 * instance by reference, so a change made through it is seen by all its callers.
 */
#include "foundation/clsOption.h"

#include "foundation/ValueHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kDecimalClass = 2;  // KetaKbn "2-小数点"
// Twelve nines are far below 2^53, so a double holds this limit exactly.
constexpr double kMaxWhole = 999999999999.0;

// Stored values are Long (32 bits) or Integer (16 bits); out-of-range values are held at the
// limit instead of wrapping.
long toLong(const QVariant &value) {
    const double number = RoundHalfEven(ToNumber(value));
    // NaN has to go before the clamp: it compares false with both bounds, would pass through
    // unchanged, and converting it to an integer is undefined.
    if (std::isnan(number)) return 0;
    // The clamp works on the double, before the cast, because casting an out-of-range double is
    // undefined. 3000000000 becomes 2147483647.
    return static_cast<long>(std::clamp(number, double(INT32_MIN), double(INT32_MAX)));
}

// The same steps as toLong with 16-bit limits: 40000 is held at 32767.
int toInteger(const QVariant &value) {
    const double number = RoundHalfEven(ToNumber(value));
    if (std::isnan(number)) return 0;
    return static_cast<int>(std::clamp(number, double(INT16_MIN), double(INT16_MAX)));
}

}  // namespace

clsOption::clsOption() { SetDefault(); }

// An entry's position plus one is its item number, so the order must not change: 市場性修正率 stands
// eleventh and answers to number 11. The values follow the field order of Item: name, settei,
// ketaKbn, keta, round, waseki.
void clsOption::SetDefault() {
    // Prices to thousands, the standard-lot and reversion prices to 3 significant digits,
    // the transaction price to whole yen, rates to their decimal places.
    items_ = {
        {QStringLiteral("標準価格"), -1, 1, 3, 3, 0},
        {QStringLiteral("建付地価格"), -1, 0, 3, 0, 0},
        {QStringLiteral("建物の価格"), -1, 0, 3, 0, 0},
        {QStringLiteral("借地価格"), -1, 0, 3, 0, 0},
        {QStringLiteral("取引価格"), -1, 0, 0, 0, 0},
        {QStringLiteral("評価額"), -1, 0, 3, 0, 0},
        {QStringLiteral("収益価格"), -1, 0, 3, 0, 0},
        {QStringLiteral("時点修正率"), -1, 2, 1, 0, 0},
        {QStringLiteral("個別格差"), -1, 2, 2, 0, 0},
        {QStringLiteral("建付減価"), -1, 2, 2, 0, 0},
        {QStringLiteral("市場性修正率"), 1, 2, 2, 0, 0},
        {QStringLiteral("建物現価率"), -1, 2, 2, 0, 0},
        {QStringLiteral("耐用年数"), -1, 2, 1, 0, 0},
        {QStringLiteral("観察減価"), -1, 2, 0, 0, 0},
        {QStringLiteral("残価率"), -1, 2, 0, 0, 0},
        {QStringLiteral("競売市場性修正率"), -1, 2, 2, 0, 0},
        {QStringLiteral("還元利回り"), -1, 2, 1, 0, 0},
        {QStringLiteral("事情補正"), -1, 2, 0, 0, -1},
        {QStringLiteral("収益総費用割合"), -1, 2, 2, 0, 0},
        {QStringLiteral("復帰価格"), -1, 1, 3, 3, 0},
        {QStringLiteral("敷地利用権価格"), -1, 0, 3, 0, 0},
    };
}

// Numbers count from 1, so with 21 items 1 gives index 0, while 0 and 22 give -1. Names are
// matched against the current naiyo: after a rename only the new name finds the item, and of two
// equal names the first wins.
qsizetype clsOption::indexOf(const OptionItem &item) const {
    if (!item.byName()) {
        const int number = item.number();
        return number >= 1 && number <= items_.size() ? number - 1 : -1;
    }
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (items_.at(i).naiyo == item.name()) return i;
    return -1;
}

// ok is written on success as well as on failure, so callers need not preset it. The pointer leads
// into items_ and must not be kept across a change of the list.
const clsOption::Item *clsOption::find(const OptionItem &item, bool *ok) const {
    const qsizetype index = indexOf(item);
    if (ok) *ok = index >= 0;
    return index >= 0 ? &items_.at(index) : nullptr;
}

clsOption::Item *clsOption::find(const OptionItem &item) {
    const qsizetype index = indexOf(item);
    // The non-const operator[] detaches a list shared with a copied clsOption, so a setter changes
    // only its own object.
    return index >= 0 ? &items_[index] : nullptr;
}

// Class 2 with 0 digits, as 観察減価 has by default, counts as whole numbers, so no bare decimal point
// is ever formatted.
bool clsOption::keepsDecimals(const Item &item) { return item.ketaKbn == kDecimalClass && item.keta > 0; }

double clsOption::MaxValue(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    if (!found) return 0.0;
    if (!keepsDecimals(*found)) return kMaxWhole;
    // Nines beyond double precision change nothing.
    const long nines = std::min(found->keta, 20L);
    // The limit is built as text and parsed, which gives the double nearest to the written
    // decimal: 時点修正率 with 1 digit yields 999999999999.9.
    return QString(QStringLiteral("999999999999.") + QString(nines, u'9')).toDouble();
}

double clsOption::MinValue(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    // find has already set ok, so the inner call goes without it.
    return found ? -MaxValue(item) : 0.0;
}

QString clsOption::FormatString(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    if (!found) return QString();
    QString format = QStringLiteral("###,###,##0");
    // 個別格差 with 2 digits gives "###,###,##0.00".
    if (keepsDecimals(*found)) format += u'.' + QString(found->keta, u'0');
    return format;
}

long clsOption::RoundKeta(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    if (!found) return 0;
    // By default 標準価格 (class 1, 3 digits) gives 3 and 時点修正率 (class 2, 1 digit) gives -1.
    return found->ketaKbn == kDecimalClass ? -found->keta : found->keta;
}

long clsOption::Round(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    // Only the value read is raised to 0; the stored kind stays as it was set.
    return found ? std::max(found->round, 0L) : 0;
}

long clsOption::Settei(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    return found ? found->settei : 0;
}

long clsOption::Keta(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    return found ? found->keta : 0;
}

int clsOption::Waseki(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    return found ? found->waseki : 0;
}

QString clsOption::Naiyo(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    return found ? found->naiyo : QString();
}

int clsOption::KetaKbn(const OptionItem &item, bool *ok) const {
    const Item *found = find(item, ok);
    return found ? found->ketaKbn : 0;
}

void clsOption::SetRound(const OptionItem &item, long value) {
    if (Item *found = find(item)) found->round = value;
}

void clsOption::SetSettei(const OptionItem &item, long value) {
    if (Item *found = find(item)) found->settei = value;
}

void clsOption::SetKeta(const OptionItem &item, long value) {
    if (Item *found = find(item)) found->keta = value;
}

void clsOption::SetWaseki(const OptionItem &item, int value) {
    if (Item *found = find(item)) found->waseki = value;
}

void clsOption::SetNaiyo(const OptionItem &item, const QString &value) {
    if (Item *found = find(item)) found->naiyo = value;
}

void clsOption::SetKetaKbn(const OptionItem &item, int value) {
    if (Item *found = find(item)) found->ketaKbn = value;
}

// The item is found by number, so replacing its name here cannot disturb the lookup. All six
// fields are overwritten, and the new name is the one later lookups by name must use.
void clsOption::SetItem(int row, const QVariant &naiyo, const QVariant &settei, const QVariant &ketaKbn,
                        const QVariant &keta, const QVariant &round, const QVariant &waseki) {
    Item *found = find(OptionItem(row));
    if (!found) return;
    found->naiyo = NullToEmpty(naiyo).toString();
    found->settei = toLong(settei);
    found->ketaKbn = toInteger(ketaKbn);
    found->keta = toLong(keta);
    found->round = toLong(round);
    found->waseki = toInteger(waseki);
}

clsOption &CurrentOptions() {
    // Built on the first call, when the constructor puts in the defaults, so it is usable before
    // any folder is loaded.
    static clsOption options;
    return options;
}

/*
 * Counts sale groups by sale result against a chosen item and works out the figures of each table
 * row. A caller picks an item from Items, lets Count fill a cross table from the selected groups,
 * and reads it back with Row. The amount bands are one more item, told apart by its caption, and
 * take a path of their own in Count. Row reads the table by column position, so it depends on the
 * order of Categories.
 */
#include "analysis/SaleStatusAnalysis.h"

#include "cases/CaseCondition.h"
#include "data/SqliteDatabase.h"
#include "foundation/ErrorInfo.h"

namespace SaleStatusAnalysis {

namespace {

// Serves as both the shown caption and the mark by which IsAmountBands recognises the item.
const QString kAmountBands = QStringLiteral("評価額階層別");

}  // namespace

const std::vector<CrossTableItem> &Items() {
    // Built once and kept for the life of the program, so pointers returned by Item stay valid.
    // Each caption here must also be an item of OccurrenceAnalysis, because the lookup result is
    // dereferenced.
    static const std::vector<CrossTableItem> items = [] {
        std::vector<CrossTableItem> offered;
        for (const char *caption : {"物件の種類", "物件の類型等", "土地の種別等", "本庁・支部", "市区町村"})
            offered.push_back(*OccurrenceAnalysis::Item(QString::fromUtf8(caption)));
        offered.push_back({kAmountBands, QStringLiteral("T_BAIKYAKU.F_IKKATU_KAKAKU"), QString()});
        return offered;
    }();
    return items;
}

const CrossTableItem *Item(const QString &caption) {
    for (const CrossTableItem &item : Items())
        if (item.caption == caption) return &item;
    return nullptr;
}

bool IsAmountBands(const CrossTableItem &item) { return item.caption == kAmountBands; }

// The positions are used as column indexes in Row: 0 is 売却, 4 is 未処理. Reordering the list means
// changing Row as well.
const QStringList &Categories() {
    static const QStringList categories = {QStringLiteral("売却"), QStringLiteral("不売"), QStringLiteral("取下"), QStringLiteral("延期"),
                                           QStringLiteral("未処理")};
    return categories;
}

bool Count(SqliteDatabase &caseDb, const SqlCondition &condition, const CaseNumberRange &numbers, const CrossTableItem &item,
           const AmountBands &bands, CrossTable &table, ErrorInfo *error) {
    // Field 0 of each group is the item's column and field 1 the sale category. For bands, field 0
    // is a price; the band number less one is the row, so band 1 counts in row 0.
    const bool byBands = IsAmountBands(item);
    return OccurrenceAnalysis::ForEachSelectedGroup(
        caseDb, {item.column, QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN")}, condition, numbers,
        [&](const SqliteStatement &group) {
            // An empty price is a price of 0, as the band's list reads it.
            if (byBands) table.CountAt(bands.BandOf(group.isNull(0) ? 0 : group.value(0).toDouble()) - 1, group.utf8(1));
            else table.Count(group.utf8(0), group.utf8(1));
        },
        error);
}

// With 6 sold, 4 unsold, 1 withdrawn, 2 postponed and 3 unprocessed, soldOrUnsold is 10 and total
// 16. The rate is taken from the 6 and 4 alone, so the other three categories do not affect it.
RowFigures Row(const CrossTable &table, int row) {
    RowFigures figures;
    auto count = [&](int category) { return table.Cell(row, category); };
    figures.sold = count(0);
    figures.unsold = count(1);
    figures.soldOrUnsold = figures.sold + figures.unsold;
    figures.rate = SaleRate(figures.sold, figures.unsold);
    figures.withdrawn = count(2);
    figures.postponed = count(3);
    figures.unprocessed = count(4);
    figures.total = figures.soldOrUnsold + figures.withdrawn + figures.postponed + figures.unprocessed;
    return figures;
}

}  // namespace SaleStatusAnalysis

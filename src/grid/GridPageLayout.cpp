/*
 * Packs columns into bands and rows into pages once, in the constructor, starting a new group when
 * the next entry would overflow; PageAt then only divides a page number into the two indexes.
 */
#include "grid/GridPageLayout.h"

#include <cstddef>

GridPageLayout::GridPageLayout(const std::vector<long> &colWidths, const std::vector<bool> &colHidden,
                               const std::vector<long> &rowHeights, long titleHeight, long areaWidth, long areaHeight) {
    std::vector<int> band;
    long used = 0;
    for (std::size_t col = 0; col < colWidths.size(); ++col) {
        if (col < colHidden.size() && colHidden[col]) continue;
        const long width = colWidths[col] > 0 ? colWidths[col] : 0;
        // With an area of 1000 and three columns of 400, the third would reach 1200 and opens a
        // second band. The empty test lets an overwide column in.
        if (!band.empty() && used + width > areaWidth) {
            bands_.push_back(band);
            band.clear();
            used = 0;
        }
        band.push_back(int(col));
        used += width;
    }
    // Pushed even when empty, so BandCount() is at least 1 and PageAt never divides by zero.
    bands_.push_back(band);

    // Every page repeats the title row, so the rows share what is left below it.
    const long bodyHeight = areaHeight - titleHeight;
    RowRange page;
    used = 0;
    for (std::size_t row = 0; row < rowHeights.size(); ++row) {
        const long height = rowHeights[row] > 0 ? rowHeights[row] : 0;
        if (page.last >= page.first && used + height > bodyHeight) {
            rowPages_.push_back(page);
            // Last before first marks a page without rows yet.
            page = RowRange{int(row), int(row) - 1};
            used = 0;
        }
        page.last = int(row);
        used += height;
    }
    rowPages_.push_back(page);
}

GridPageLayout::Page GridPageLayout::PageAt(int n) const {
    Page page;
    if (n < 1 || n > PageCount()) return page;
    // With two bands, page 3 is row page 1, band 0.
    page.rowPage = (n - 1) / BandCount();
    page.band = (n - 1) % BandCount();
    page.firstRow = rowPages_[std::size_t(page.rowPage)].first;
    page.lastRow = rowPages_[std::size_t(page.rowPage)].last;
    page.columns = bands_[std::size_t(page.band)];
    return page;
}

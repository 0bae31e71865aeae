#pragma once

#include <vector>

// How a printed grid falls into pages. Everything is in twips: the widths of the columns, the
// heights of the body rows, the height of the title row that every page repeats, and the area a
// page gives the grid. Columns that do not fit across a page go to further column bands; rows
// that do not fit down a page go to further row pages. Pages run across before down: the bands
// of one row page come one after another, so the pages of the same rows lie together.
//
// A column wider than the area (a row taller than it) gets a band (a page) of its own and is
// cut at the edge. Hidden columns take no room and appear on no page. A grid without rows still
// prints one page of titles; one without visible columns one band without columns.
class GridPageLayout {
public:
    struct Page {
        int rowPage = 0;  // from 0
        int band = 0;     // from 0
        // Body rows first .. last (from 0); last < first on a page without rows.
        int firstRow = 0;
        int lastRow = -1;
        // The columns printed, by their index in the given widths, left to right.
        std::vector<int> columns;
    };

    GridPageLayout(const std::vector<long> &colWidths, const std::vector<bool> &colHidden,
                   const std::vector<long> &rowHeights, long titleHeight, long areaWidth, long areaHeight);

    int PageCount() const { return int(rowPages_.size() * bands_.size()); }
    int RowPageCount() const { return int(rowPages_.size()); }
    int BandCount() const { return int(bands_.size()); }
    // n from 1 to PageCount(); outside that, an empty page.
    Page PageAt(int n) const;

private:
    struct RowRange {
        int first = 0;
        int last = -1;
    };

    std::vector<std::vector<int>> bands_;
    std::vector<RowRange> rowPages_;
};

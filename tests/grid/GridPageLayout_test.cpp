/*
 * Checks how a grid is divided into printed pages. Visible columns are grouped into bands that fit
 * the width, and rows into runs that fit the height left under the title. Pages then take every
 * band for one run of rows before moving down to the next run. The cases give sizes as plain
 * numbers, so no printer or widget is involved.
 */
#include "grid/GridPageLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A page as the test tables write it: rows first .. last and the columns printed.
struct ExpectedPage {
    // Row numbers start at 0 and both ends are included; a last row below the first means the page
    // has no rows.
    int firstRow;
    int lastRow;
    std::vector<int> columns;
};

// Widths and heights hold one entry per column and row. An empty hidden list means that no column
// is hidden.
struct LayoutCase {
    std::string name;
    std::vector<long> widths;
    std::vector<bool> hidden;
    std::vector<long> heights;
    long titleHeight;
    long areaWidth;
    long areaHeight;
    std::vector<ExpectedPage> pages;  // in page order
};

std::vector<long> repeated(int count, long value) { return std::vector<long>(std::size_t(count), value); }

}  // namespace

// The title height is taken off each page before rows are placed, and an exact fit still counts as
// fitting. Five columns of 400 in a width of 1000 make bands of two, two and one. An item larger
// than the page is neither split nor dropped, and even an empty grid has one page.
TEST(GridPageLayout, PagesRunAcrossTheBandsThenDownTheRows) {
    const LayoutCase cases[] = {
        // 100 twips of title and 10 rows of 300 in 1000: three rows a page.
        {"rows across pages", {500, 500}, {}, repeated(10, 300), 100, 1000, 1000,
         {{0, 2, {0, 1}}, {3, 5, {0, 1}}, {6, 8, {0, 1}}, {9, 9, {0, 1}}}},
        {"rows filling a page exactly", {500}, {}, repeated(6, 300), 100, 1000, 1000, {{0, 2, {0}}, {3, 5, {0}}}},
        {"columns across bands", {400, 400, 400, 400, 400}, {}, repeated(2, 300), 100, 1000, 1000,
         {{0, 1, {0, 1}}, {0, 1, {2, 3}}, {0, 1, {4}}}},
        {"bands and row pages together", {600, 600}, {}, repeated(4, 300), 100, 1000, 1000,
         {{0, 2, {0}}, {0, 2, {1}}, {3, 3, {0}}, {3, 3, {1}}}},
        {"a column wider than the page has a band of its own", {300, 2500, 300, 300}, {}, repeated(1, 300), 100, 1000, 1000,
         {{0, 0, {0}}, {0, 0, {1}}, {0, 0, {2, 3}}}},
        {"a row taller than the page has a page of its own", {500}, {}, {300, 5000, 300}, 100, 1000, 1000,
         {{0, 0, {0}}, {1, 1, {0}}, {2, 2, {0}}}},
        {"hidden columns take no room and print nowhere", {600, 600, 400, 600}, {false, true, false, false}, repeated(1, 300),
         100, 1000, 1000, {{0, 0, {0, 2}}, {0, 0, {3}}}},
        {"an empty grid prints one page of titles", {400, 400}, {}, {}, 100, 1000, 1000, {{0, -1, {0, 1}}}},
        {"a grid without visible columns prints one page", {400}, {true}, repeated(2, 300), 100, 1000, 1000,
         {{0, 1, {}}}},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const GridPageLayout layout(c.widths, c.hidden, c.heights, c.titleHeight, c.areaWidth, c.areaHeight);
        // Must stop the test on a mismatch, since the loop below indexes the expected pages by the
        // layout's own count.
        ASSERT_EQ(layout.PageCount(), int(c.pages.size()));
        for (int n = 1; n <= layout.PageCount(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n));
            const GridPageLayout::Page page = layout.PageAt(n);
            // Pages are numbered from 1, the expected list from 0.
            const ExpectedPage &expected = c.pages[std::size_t(n - 1)];
            EXPECT_EQ(page.firstRow, expected.firstRow);
            EXPECT_EQ(page.lastRow, expected.lastRow);
            EXPECT_EQ(page.columns, expected.columns);
        }
    }
}

TEST(GridPageLayout, PagesOutsideTheCountAreEmpty) {
    const GridPageLayout layout({400}, {}, repeated(3, 300), 100, 1000, 1000);
    // Three rows of 300 plus the title of 100 fill the height of 1000 exactly, leaving page 1 as
    // the only valid number.
    ASSERT_EQ(layout.PageCount(), 1);
    for (int n : {0, 2, -1}) {
        const GridPageLayout::Page page = layout.PageAt(n);
        EXPECT_TRUE(page.columns.empty()) << n;
        EXPECT_LT(page.lastRow, page.firstRow) << n;
    }
}

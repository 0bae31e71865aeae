#pragma once

// A block of grid cells from column col1, row row1 to column col2, row row2 (columns and rows
// from 1). A bound of -1 is open: whole rows are selected when the columns are -1, whole columns
// when the rows are -1; an open bound stands for column (row) 1 to the last one.
struct SpreadBlock {
    long col1 = -1;
    long row1 = -1;
    long col2 = -1;
    long row2 = -1;

    bool operator==(const SpreadBlock &) const = default;
};

/*
 * Offers a grid as a set of calls addressed by column and row, and passes them on to the attached
 * SpreadView and its SpreadModel. StartObject must attach a view first; without one, readers
 * return neutral defaults and writers do nothing. An address is first resolved (active cell, last
 * row or column), then checked against the grid's size, and then used. Sizes and the active cell
 * go to the view; content, formats, hiding and the inserting or removing of rows and columns go to
 * the model.
 */
#include "grid/ui/ClaSpread.h"

#include "grid/SpreadCellFormat.h"
#include "grid/SpreadCellText.h"
#include "grid/SpreadComboItems.h"
#include "grid/ui/SpreadModel.h"
#include "grid/ui/SpreadView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kDefaultForeColor = 0x000000;
constexpr long kDefaultBackColor = 0xFFFFFF;

}  // namespace

// --- attaching

void ClaSpread::StartObject(SpreadView *grid) {
    // The view is only borrowed: EndObject drops the pointer without deleting it. Attaching also
    // clears the model's notes and resets hiddenActive_, so nothing of those carries over from an
    // earlier use.
    grid_ = grid;
    hiddenActive_ = false;
    if (grid_) grid_->Model()->clearNotes();
}

void ClaSpread::EndObject() {
    grid_ = nullptr;
    hiddenActive_ = false;
}

SpreadView *ClaSpread::spd() const { return grid_; }

// --- addressing

long ClaSpread::resolveCol(long col) const {
    // Only kActive and kLast are replaced here. Other values, kAll and kNone among them, come back
    // unchanged, so callers must deal with those themselves. Without a grid both special values
    // give 0.
    if (col == kActive) return grid_ ? grid_->ActiveCol() : 0;
    if (col == kLast) return MaxCols();
    return col;
}

long ClaSpread::resolveRow(long row) const {
    if (row == kActive) return grid_ ? grid_->ActiveRow() : 0;
    if (row == kLast) return MaxRows();
    return row;
}

bool ClaSpread::isCell(long col, long row) const {
    // Column 0 and row 0 count as cells: they are the headers. That is why isCell(col, 0) and
    // isCell(0, row) serve below as checks of a column or a row alone.
    return grid_ && col >= 0 && row >= 0 && col <= MaxCols() && row <= MaxRows();
}

// Writes the resolved address back through the pointers, even when it then answers false. Unlike
// isCell it also lets kAll through, in either direction or both.
bool ClaSpread::attributeTarget(long *col, long *row) const {
    if (!grid_) return false;
    *col = resolveCol(*col);
    *row = resolveRow(*row);
    return (*col == kAll || (*col >= 0 && *col <= MaxCols())) && (*row == kAll || (*row >= 0 && *row <= MaxRows()));
}

void ClaSpread::changeFormat(long col, long row, const std::function<void(SpreadCellFormat &)> &change) {
    // kAll goes to the model as it is, whereas forEachCell expands it into single cells. An
    // address outside the grid is dropped silently.
    if (attributeTarget(&col, &row)) grid_->Model()->changeFormat(col, row, change);
}

// --- size

long ClaSpread::MaxRows() const { return grid_ ? grid_->MaxRows() : 0; }

long ClaSpread::MaxCols() const { return grid_ ? grid_->MaxCols() : 0; }

ErrorInfo ClaSpread::SetMaxRows(long rows) {
    // A negative count is reported even when no grid is attached; a valid count without a grid
    // counts as success and is not stored anywhere.
    if (rows < 0) return {kInvalidPropertyValue, QStringLiteral("プロパティの値が不正です。")};
    if (grid_) grid_->SetMaxRows(rows);
    return {};
}

ErrorInfo ClaSpread::SetMaxCols(long cols) {
    if (cols < 0) return {kInvalidPropertyValue, QStringLiteral("プロパティの値が不正です。")};
    if (grid_) grid_->SetMaxCols(cols);
    return {};
}

long ClaSpread::ColWidth(long col) const {
    col = resolveCol(col);
    if (!isCell(col, 0)) return 0;
    // Widths are set as doubles but read back as whole numbers: a column set to 8.4 reads as 8, so
    // writing back a width that was read can change it.
    return std::lround(grid_->ColWidth(col));
}

void ClaSpread::SetColWidth(long col, double width) {
    col = resolveCol(col);
    if (!grid_) return;
    if (col == kAll) {
        // All columns means 1 and up. The header column keeps its width unless 0 is given
        // explicitly.
        for (long c = 1; c <= MaxCols(); ++c) grid_->SetColWidth(c, width);
    } else if (isCell(col, 0)) {
        grid_->SetColWidth(col, width);
    }
}

long ClaSpread::RowHeight(long row) const {
    row = resolveRow(row);
    if (!isCell(0, row)) return 0;
    return std::lround(grid_->RowHeight(row));
}

void ClaSpread::SetRowHeight(long row, double height) {
    row = resolveRow(row);
    if (!grid_) return;
    if (row == kAll) {
        // As with the columns, the header row is left alone by kAll.
        for (long r = 1; r <= MaxRows(); ++r) grid_->SetRowHeight(r, height);
    } else if (isCell(0, row)) {
        grid_->SetRowHeight(row, height);
    }
}

long ClaSpread::MaxWidth() const {
    long pixels = 0;
    // Starts at 0 so that the header column is included: with MaxCols() of 10, eleven widths are
    // added. The sum is made in whole pixels, as the view reports them, and turned into twips at
    // the end. Without a grid the loop does not run and the result is 0.
    for (long col = 0; grid_ && col <= MaxCols(); ++col) pixels += grid_->ColWidthPixels(col);
    return pixels * SpreadView::kTwipsPerPixel;
}

long ClaSpread::MaxHeight() const {
    long pixels = 0;
    // The header row is part of the height for the same reason.
    for (long row = 0; grid_ && row <= MaxRows(); ++row) pixels += grid_->RowHeightPixels(row);
    return pixels * SpreadView::kTwipsPerPixel;
}

// Widens a column to fit its longest text, measured over the header and every row, hidden ones
// included. It does not make a column narrower.
void ClaSpread::SetMaxTextColWidth(long col) {
    col = resolveCol(col);
    if (!isCell(col, 0)) return;
    const SpreadModel *model = grid_->Model();
    double widest = 0;
    for (long row = 0; row <= MaxRows(); ++row) {
        // Header texts come from headerData, whose sections count from 0 while the grid counts
        // from 1: column 3 has section 2. For column 0 each row's header is measured instead of a
        // cell.
        const QString text = col == 0 || row == 0 ? model->headerData(int((col == 0 ? row : col) - 1),
                                                                      col == 0 ? Qt::Vertical : Qt::Horizontal)
                                                        .toString()
                                                  : model->text(col, row);
        // The second argument tells the view that a header is being measured.
        if (!text.isEmpty()) widest = std::max(widest, grid_->TextWidth(text, row == 0 || col == 0));
    }
    if (grid_->ColWidth(col) < widest) grid_->SetColWidth(col, widest);
}

// --- active cell

void ClaSpread::MoveActiveCol(long col) { MoveActiveCell(col, kActive); }

void ClaSpread::MoveActiveRow(long row) { MoveActiveCell(kActive, row); }

void ClaSpread::MoveActiveCell(long col, long row) {
    col = resolveCol(col);
    row = resolveRow(row);
    // Headers cannot become active, so the range starts at 1. A target outside it leaves the
    // active cell as it was; it is not moved to the nearest one.
    if (!grid_ || col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return;
    grid_->SetActiveCell(col, row);
}

// --- inserting and deleting

void ClaSpread::InsertRow(long row, long mode) {
    if (!grid_) return;
    SpreadModel *model = grid_->Model();
    // A mode other than 0 lets the grid grow by one row; mode 0 keeps the row count.
    if (mode != 0) {
        // The count grows first, so the last row is then the new, empty one.
        const long at = row == kLast ? MaxRows() + 1 : resolveRow(row);
        if (at >= 1 && at <= MaxRows() + 1) model->insertRows(at, 1);
        return;
    }
    const long at = resolveRow(row);
    if (at < 1 || at > MaxRows()) return;
    // Inserting first and then removing the last row keeps the count, at the price of the last
    // row's content. With 10 rows and an insert at 3, old row 3 becomes 4 and old row 10 becomes
    // 11, which is removed. MaxRows() has to be read again after the insert for this to hit the
    // right row.
    model->insertRows(at, 1);
    model->removeRows(MaxRows(), 1);
}

void ClaSpread::InsertCol(long col, long mode) {
    if (!grid_) return;
    SpreadModel *model = grid_->Model();
    if (mode != 0) {
        // As for rows: kLast appends a column here, while with mode 0 it means the existing last
        // one.
        const long at = col == kLast ? MaxCols() + 1 : resolveCol(col);
        if (at >= 1 && at <= MaxCols() + 1) model->insertCols(at, 1);
        return;
    }
    const long at = resolveCol(col);
    if (at < 1 || at > MaxCols()) return;
    model->insertCols(at, 1);
    // The former last column is pushed out, so the column count stays as it was.
    model->removeCols(MaxCols(), 1);
}

void ClaSpread::DeleteRow(long row, long mode) {
    if (!grid_ || MaxRows() == 0) return;
    const long at = resolveRow(row);
    if (at < 1 || at > MaxRows()) return;
    SpreadModel *model = grid_->Model();
    model->removeRows(at, 1);
    // MaxRows() is already one less here, so this adds an empty row at the end: of 10 rows 9
    // remain, and the new one becomes row 10. Other modes let the grid shrink.
    if (mode == 0) model->insertRows(MaxRows() + 1, 1);
}

void ClaSpread::DeleteCol(long col, long mode) {
    if (!grid_ || MaxCols() == 0) return;
    const long at = resolveCol(col);
    if (at < 1 || at > MaxCols()) return;
    SpreadModel *model = grid_->Model();
    model->removeCols(at, 1);
    // Mode 0 makes up for the removed column with an empty one at the right.
    if (mode == 0) model->insertCols(MaxCols() + 1, 1);
}

// --- moving data

void ClaSpread::MoveColData(long dst, long src, long mode) {
    if (!grid_ || MaxCols() == 0) return;
    dst = resolveCol(dst);
    src = resolveCol(src);
    if (dst < 1 || dst > MaxCols() + 1 || src < 1 || src > MaxCols()) return;
    SpreadModel *model = grid_->Model();
    model->insertCols(dst, 1);
    // The new column pushed the source one place to the right. Moving 5 to 2 inserts at 2, copies
    // from 6 and removes 6. Moving 2 to 5 needs no shift, and after the removal the column stands
    // at 4.
    if (dst < src) ++src;
    // Starts at row 0 so that the column's title travels with it.
    for (long row = 0; row <= MaxRows(); ++row) {
        model->copyText(src, row, dst, row);
        model->copyColours(src, row, dst, row);
    }
    if (mode == 0) model->removeCols(src, 1);
}

void ClaSpread::MoveRowData(long dst, long src, long mode) {
    if (!grid_ || MaxRows() == 0) return;
    dst = resolveRow(dst);
    src = resolveRow(src);
    if (dst < 1 || dst > MaxRows() + 1 || src < 1 || src > MaxRows()) return;
    SpreadModel *model = grid_->Model();
    model->insertRows(dst, 1);
    // The same correction as for columns: a source below the inserted row has moved down by one.
    if (dst < src) ++src;
    // Starts at column 1, so the row headers are not copied. Cells are copied by value here, where
    // MoveColData copies their text.
    for (long col = 1; col <= MaxCols(); ++col) {
        model->copyValue(col, src, col, dst);
        model->copyColours(col, src, col, dst);
    }
    if (mode == 0) model->removeRows(src, 1);
}

// Exchanges two rows, using an inserted row as the spare place. With dst 2 and src 5, the insert
// moves old row 2 to 3 and old row 5 to 6; 6 is copied to 2, 3 to 6, and removing 3 brings the
// last one back to 5. Values and colours are exchanged.
void ClaSpread::ChangeRowData(long dst, long src) {
    if (!grid_ || MaxRows() == 0) return;
    dst = resolveRow(dst);
    src = resolveRow(src);
    // Equal rows have to stop here: after the insert, src would point at the new empty row instead
    // of the old content.
    if (dst == src || dst < 1 || src < 1 || dst > MaxRows() || src > MaxRows()) return;
    SpreadModel *model = grid_->Model();
    model->insertRows(dst, 1);
    if (dst < src) ++src;
    for (long col = 1; col <= MaxCols(); ++col) {
        model->copyValue(col, src, col, dst);
        model->copyColours(col, src, col, dst);
    }
    for (long col = 1; col <= MaxCols(); ++col) {
        // dst + 1 is the old dst row in both directions, since the insert at dst pushed it down by
        // one. The first loop must be finished by now, because this one overwrites the source.
        model->copyValue(col, dst + 1, col, src);
        model->copyColours(col, dst + 1, col, src);
    }
    model->removeRows(dst + 1, 1);
}

// --- content

QString ClaSpread::CellText(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    return isCell(col, row) ? grid_->Model()->text(col, row) : QString();
}

// Calls write for each addressed cell, row by row. The callers' functions use grid_ without a test
// of their own; they may, because attributeTarget ends the call when no grid is attached.
void ClaSpread::forEachCell(long col, long row, const std::function<void(long, long)> &write) {
    if (!attributeTarget(&col, &row)) return;
    // kAll leaves out the headers; an explicit 0 reaches them.
    const long firstCol = col == kAll ? 1 : col, lastCol = col == kAll ? MaxCols() : col;
    const long firstRow = row == kAll ? 1 : row, lastRow = row == kAll ? MaxRows() : row;
    for (long r = firstRow; r <= lastRow; ++r)
        for (long c = firstCol; c <= lastCol; ++c) write(c, r);
}

void ClaSpread::SetCellText(long col, long row, const QString &text) {
    forEachCell(col, row, [&](long c, long r) { grid_->Model()->setText(c, r, text); });
}

double ClaSpread::CellValue(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    // An address outside the grid gives 0, which cannot be told from a cell holding 0.
    return isCell(col, row) ? grid_->Model()->value(col, row) : 0;
}

void ClaSpread::SetCellValue(long col, long row, double value) {
    forEachCell(col, row, [&](long c, long r) { grid_->Model()->setValue(c, r, value); });
}

// --- attributes

long ClaSpread::CellForeColor(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    if (!isCell(col, row)) return kDefaultForeColor;
    const long color = grid_->Model()->format(col, row).foreColor;
    // -1 in a format stands for no colour of its own, so setting -1 makes the cell read as the
    // default again.
    return color == -1 ? kDefaultForeColor : color;
}

void ClaSpread::SetCellForeColor(long col, long row, long color) {
    changeFormat(col, row, [&](SpreadCellFormat &f) { f.foreColor = color; });
}

long ClaSpread::CellBackColor(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    if (!isCell(col, row)) return kDefaultBackColor;
    const long color = grid_->Model()->format(col, row).backColor;
    // The same rule as for the text colour, with white as the default.
    return color == -1 ? kDefaultBackColor : color;
}

void ClaSpread::SetCellBackColor(long col, long row, long color) {
    changeFormat(col, row, [&](SpreadCellFormat &f) { f.backColor = color; });
}

long ClaSpread::CellAlign(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    return isCell(col, row) ? grid_->Model()->format(col, row).align : SpreadAlignLeft;
}

void ClaSpread::SetCellAlign(long col, long row, long align) {
    changeFormat(col, row, [&](SpreadCellFormat &f) { f.align = int(align); });
}

bool ClaSpread::CellLock(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    // A cell outside the grid counts as not locked.
    return isCell(col, row) && grid_->Model()->format(col, row).lock;
}

void ClaSpread::SetCellLock(long col, long row, bool lock) {
    changeFormat(col, row, [&](SpreadCellFormat &f) { f.lock = lock; });
}

void ClaSpread::SetCellBorderColor(long col, long row, long color) {
    changeFormat(col, row, [&](SpreadCellFormat &f) { f.borderColor = color; });
}

void ClaSpread::SetCellBorderStyle(long col, long row, long style) {
    changeFormat(col, row, [&](SpreadCellFormat &f) { f.borderStyle = int(style); });
}

void ClaSpread::SetCellBorderType(long col, long row, long type) {
    changeFormat(col, row, [&](SpreadCellFormat &f) { f.borderType = int(type); });
}

SpreadCellType ClaSpread::CellType(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    // Edit is also the answer for an address outside the grid, so it does not prove that the cell
    // exists.
    return isCell(col, row) ? grid_->Model()->format(col, row).type : SpreadCellType::Edit;
}

bool ClaSpread::CellHidden(long col, long row) const {
    if (!grid_) return false;
    bool hidden = false;
    if (col != kNone) hidden = grid_->Model()->isColHidden(resolveCol(col));
    // The column's state is returned only when the row is kNone. As soon as a row is given, its
    // state alone is the answer, so ask for columns and rows separately.
    if (row == kNone) return hidden;
    return grid_->Model()->isRowHidden(resolveRow(row));
}

void ClaSpread::SetCellHidden(long col, long row, bool hidden) {
    if (!grid_) return;
    SpreadModel *model = grid_->Model();
    // The two directions are independent: giving both a column and a row hides that whole column
    // and that whole row, not the one cell where they cross. kNone leaves its direction untouched.
    if (col == kAll) {
        for (long c = 1; c <= MaxCols(); ++c) model->setColHidden(c, hidden);
    } else if (col != kNone) {
        model->setColHidden(resolveCol(col), hidden);
    }
    if (row == kAll) {
        for (long r = 1; r <= MaxRows(); ++r) model->setRowHidden(r, hidden);
    } else if (row != kNone) {
        model->setRowHidden(resolveRow(row), hidden);
    }
    // Must come after all the changes above, so that the search for a visible cell sees the final
    // state. Showing something again does not need it.
    if (hidden && hiddenActive_) leaveHiddenCell();
}

// Moves the active cell off a hidden column or row. It uses grid_ without a test, so the caller
// must have checked it.
void ClaSpread::leaveHiddenCell() {
    const SpreadModel *model = grid_->Model();
    // The first visible one at or after `from`, else the nearest visible one before it.
    auto visible = [](long from, long last, const std::function<bool(long)> &isHidden) {
        // An active position beyond the end is brought back to the last one first. With columns 3
        // and 4 of 5 hidden, 3 leads to 5; if 5 is hidden too, it leads to 2. When everything is
        // hidden the position stays, and an empty grid gives 0.
        from = std::min(from, last);
        if (from < 1 || !isHidden(from)) return from;
        for (long at = from + 1; at <= last; ++at)
            if (!isHidden(at)) return at;
        for (long at = from - 1; at >= 1; --at)
            if (!isHidden(at)) return at;
        return from;
    };
    const long col = visible(grid_->ActiveCol(), MaxCols(), [&](long c) { return model->isColHidden(c); });
    const long row = visible(grid_->ActiveRow(), MaxRows(), [&](long r) { return model->isRowHidden(r); });
    // A 0 from an empty direction is no cell, so the view is left alone then.
    if (col >= 1 && row >= 1) grid_->SetActiveCell(col, row);
}

// --- drop-down cells

QString ClaSpread::CellCboData(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    return isCell(col, row) ? JoinSpreadItems(grid_->Model()->format(col, row).items) : QString();
}

void ClaSpread::SetCellCboData(long col, long row, const QString &items) {
    // The list is split once, before the change, and the same list is put into each format
    // addressed.
    const QStringList list = SplitSpreadItems(items);
    changeFormat(col, row, [&](SpreadCellFormat &f) { f.items = list; });
}

long ClaSpread::CellCboSelIndex(long col, long row) const {
    col = resolveCol(col);
    row = resolveRow(row);
    // -1 means no choice, and is also the answer for an address outside the grid.
    return isCell(col, row) ? grid_->Model()->comboIndex(col, row) : -1;
}

void ClaSpread::SetCellCboSelIndex(long col, long row, long index) {
    col = resolveCol(col);
    row = resolveRow(row);
    if (isCell(col, row)) grid_->Model()->setComboIndex(col, row, int(index));
}

QString ClaSpread::CellCboSelValue(long col, long row, long index) const {
    col = resolveCol(col);
    row = resolveRow(row);
    if (!isCell(col, row) || index == -1) return QString();
    // -2 asks for the item now chosen. If none is, comboIndex yields -1 and the range check below
    // turns that into an empty text.
    if (index == -2) index = grid_->Model()->comboIndex(col, row);
    const QStringList &items = grid_->Model()->format(col, row).items;
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

void ClaSpread::SetCellCboSelText(long col, long row, const QString &text) {
    col = resolveCol(col);
    row = resolveRow(row);
    if (!isCell(col, row)) return;
    // The whole item has to match, code included: "0-昇順" is found, "昇順" alone is not. Of equal
    // items the first is chosen, and without a match the earlier choice stays.
    const qsizetype item = grid_->Model()->format(col, row).items.indexOf(text);
    if (item >= 0) grid_->Model()->setComboIndex(col, row, int(item));
}

qint32 ClaSpread::CellCboSelCode(long col, long row) const {
    const long item = CellCboSelIndex(col, row);
    // 0 means nothing is chosen, but an item such as "0-昇順" has the code 0 as well;
    // CellCboSelIndex tells the two apart. An item without "-" gives -1.
    if (item < 0) return 0;
    const QString text = CellCboSelValue(col, row, item);
    return SpreadItemHasCode(text) ? SpreadItemCode(text) : -1;
}

void ClaSpread::SetCellCboSelCode(long col, long row, qint32 code) {
    col = resolveCol(col);
    row = resolveRow(row);
    if (!isCell(col, row)) return;
    const QStringList &items = grid_->Model()->format(col, row).items;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &item = items.at(i);
        // Items without "-" are passed over, because SpreadItemCode also returns a number for
        // them: a plain text would read as 0 and be chosen for code 0. The first item with the
        // code wins, and without one the choice is unchanged.
        if (!item.isEmpty() && SpreadItemHasCode(item) && SpreadItemCode(item) == code) {
            grid_->Model()->setComboIndex(col, row, int(i));
            return;
        }
    }
}

QString ClaSpread::CellCboSelCodeText(long col, long row) const {
    const long item = CellCboSelIndex(col, row);
    // For "3-所在" this is "所在"; an item without "-" comes back whole.
    return item < 0 ? QString() : SpreadItemText(CellCboSelValue(col, row, item));
}

// --- cell types

void ClaSpread::SetupCellTypeEdit(long col, long row, long align, long maxLength, long charSet, long letterCase) {
    changeFormat(col, row, [&](SpreadCellFormat &f) {
        f.type = SpreadCellType::Edit;
        f.align = int(align);
        // A negative length becomes 0, which FitSpreadText takes as no limit.
        f.maxLength = int(std::max(maxLength, 0L));
        f.charSet = int(charSet);
        f.letterCase = int(letterCase);
    });
}

void ClaSpread::SetupCellTypeFloat(long col, long row, long align, const QString &maximum, const QString &minimum,
                                   long decimals, bool money, bool separator) {
    double high = 0, low = 0;
    // The bounds are read like typed numbers, so "999,999" works. A bound that is empty or not a
    // number leaves the cell's present one in force.
    const bool haveHigh = ParseSpreadNumber(maximum, &high);
    const bool haveLow = ParseSpreadNumber(minimum, &low);
    changeFormat(col, row, [&](SpreadCellFormat &f) {
        f.type = SpreadCellType::Float;
        f.align = int(align);
        if (haveHigh) f.maximum = high;
        if (haveLow) f.minimum = low;
        // Kept to 0 to 15 because a double holds only about 15 significant decimal digits.
        f.decimals = int(std::clamp(decimals, 0L, 15L));
        f.money = money;
        f.separator = separator;
    });
}

void ClaSpread::SetupCellTypeDate(long col, long row, long align, bool century, long format, const QString &separator) {
    changeFormat(col, row, [&](SpreadCellFormat &f) {
        f.type = SpreadCellType::Date;
        f.align = int(align);
        f.century = century;
        f.dateFormat = int(format);
        // Only the first character is used, since the format holds a single one. The test for an
        // empty text is needed before at(0), which requires at least one character.
        f.dateSeparator = separator.isEmpty() ? QChar(u'/') : separator.at(0);
    });
}

void ClaSpread::SetupCellTypeCheck(long col, long row, bool centre) {
    changeFormat(col, row, [&](SpreadCellFormat &f) {
        f.type = SpreadCellType::CheckBox;
        // Centring the box has its own setting; align is not touched.
        f.centred = centre;
    });
}

void ClaSpread::SetupCellTypeCombo(long col, long row, const QString &items, bool editable) {
    const QStringList list = SplitSpreadItems(items);
    changeFormat(col, row, [&](SpreadCellFormat &f) {
        // The item list is replaced, but the chosen index is not set here; use one of the
        // SetCellCboSel methods for that.
        f.type = SpreadCellType::ComboBox;
        f.items = list;
        f.editable = editable;
    });
}

void ClaSpread::SetupCellTypeButton(long col, long row, const QString &caption, const QString &picture) {
    changeFormat(col, row, [&](SpreadCellFormat &f) {
        f.type = SpreadCellType::Button;
        // Buttons are centred whatever alignment the cell had before.
        f.align = SpreadAlignCenter;
        f.caption = caption;
        f.picture = picture;
    });
}

void ClaSpread::SetupCellTypeStatic(long col, long row, long align) {
    changeFormat(col, row, [&](SpreadCellFormat &f) {
        f.type = SpreadCellType::StaticText;
        f.align = int(align);
    });
}

void ClaSpread::SetupCellTypePicture(long col, long row, const QString &picture) {
    changeFormat(col, row, [&](SpreadCellFormat &f) {
        f.type = SpreadCellType::Picture;
        // Pictures are centred as well, and a caption set earlier stays in the format.
        f.align = SpreadAlignCenter;
        f.picture = picture;
    });
}

// --- texts kept per cell

QString ClaSpread::CellTag(long col, long row) const {
    // A tag cannot be read from all cells at once, so kAll reads the first one, which SetCellTag
    // with kAll has filled like the others. Headers have no tags, hence the range from 1.
    col = col == kAll ? 1 : resolveCol(col);
    row = row == kAll ? 1 : resolveRow(row);
    if (!grid_ || col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return QString();
    return grid_->Model()->tag(col, row);
}

void ClaSpread::SetCellTag(long col, long row, const QString &text) {
    col = resolveCol(col);
    row = resolveRow(row);
    if (!grid_) return;
    const long firstCol = col == kAll ? 1 : col, lastCol = col == kAll ? MaxCols() : col;
    const long firstRow = row == kAll ? 1 : row, lastRow = row == kAll ? MaxRows() : row;
    // Limiting the loops replaces a range check: an explicit column 0 runs from 1 to 0, and column
    // 12 of 10 runs from 12 to 10, so neither writes anything.
    for (long r = std::max(firstRow, 1L); r <= std::min(lastRow, MaxRows()); ++r)
        for (long c = std::max(firstCol, 1L); c <= std::min(lastCol, MaxCols()); ++c) grid_->Model()->setTag(c, r, text);
}

QString ClaSpread::CellToolTipText(long col, long row) const {
    // Addresses work as for tags: kAll reads the first cell, and headers give an empty text.
    col = col == kAll ? 1 : resolveCol(col);
    row = row == kAll ? 1 : resolveRow(row);
    if (!grid_ || col < 1 || row < 1 || col > MaxCols() || row > MaxRows()) return QString();
    return grid_->Model()->toolTip(col, row);
}

void ClaSpread::SetCellToolTipText(long col, long row, const QString &text) {
    col = resolveCol(col);
    row = resolveRow(row);
    if (!grid_) return;
    const long firstCol = col == kAll ? 1 : col, lastCol = col == kAll ? MaxCols() : col;
    const long firstRow = row == kAll ? 1 : row, lastRow = row == kAll ? MaxRows() : row;
    // The same limits as in SetCellTag keep headers and addresses beyond the grid from being
    // written.
    for (long r = std::max(firstRow, 1L); r <= std::min(lastRow, MaxRows()); ++r)
        for (long c = std::max(firstCol, 1L); c <= std::min(lastCol, MaxCols()); ++c)
            grid_->Model()->setToolTip(c, r, text);
}

// --- rows

bool ClaSpread::IsDataRow(long row) const { return grid_ && grid_->Model()->isDataRow(resolveRow(row)); }

// Joins the texts of one row's visible columns; row 0 gives the column titles. Columns whose kind
// is button, picture or check box are left out, while empty texts are kept as empty entries.
QString ClaSpread::GetColLists(long row, const QString &separator, bool withNumbers) const {
    row = resolveRow(row);
    if (!isCell(0, row)) return QString();
    const SpreadModel *model = grid_->Model();
    QStringList texts;
    for (long col = 1; col <= MaxCols(); ++col) {
        if (model->isColHidden(col)) continue;
        // The title row has no cells of its own kind: the column's kind decides.
        const SpreadCellType type = row == 0 ? model->columnFormat(col).type : model->format(col, row).type;
        if (type == SpreadCellType::Button || type == SpreadCellType::Picture || type == SpreadCellType::CheckBox)
            continue;
        const QString text = model->text(col, row);
        // With numbers an entry looks like "3-所在", the form SpreadItemCode and SpreadItemText take
        // apart. Joined with tabs, the result can serve directly as the items of a drop-down cell,
        // whose code is then the column number, even where hidden columns leave gaps.
        texts.append(withNumbers ? QString::number(col) + u'-' + text : text);
    }
    return texts.join(separator);
}

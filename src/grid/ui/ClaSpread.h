#pragma once

#include "grid/SpreadCellType.h"
#include "foundation/ErrorInfo.h"

#include <QPointer>
#include <QString>

#include <functional>

class SpreadView;
struct SpreadCellFormat;

// The one interface through which screens work on a grid. A wrapper is attached to a grid for
// as long as the screen is open; it neither creates nor destroys it.
//
// Columns and rows count from 1; column 0 is the row-header column, row 0 the title row. Special
// indexes, where a member takes them:
//   -1  all columns (1 .. MaxCols) or all rows (1 .. MaxRows)
//   -2  the active column or row
//   -3  the last column (MaxCols) or row (MaxRows)
//   -4  this dimension is not concerned (hidden state only)
// A property X is read with X(...) and written with SetX(..., value). Colours are &H00BBGGRR.
// Cells outside the grid read as empty and are not written.
class ClaSpread {
public:
    static constexpr long kAll = -1;
    static constexpr long kActive = -2;
    static constexpr long kLast = -3;
    static constexpr long kNone = -4;
    // "Invalid property value".
    static constexpr long kInvalidPropertyValue = 380;

    ClaSpread() = default;

    // --- attaching
    void StartObject(SpreadView *grid);
    void EndObject();
    SpreadView *spd() const;

    bool HiddenActive() const { return hiddenActive_; }
    // When true, hiding the active cell's column (row) moves the active cell to the first
    // visible column (row) at or after it, else the nearest one before it.
    void SetHiddenActive(bool value) { hiddenActive_ = value; }

    // --- size
    long MaxRows() const;
    long MaxCols() const;
    // A negative count is error 380, and nothing changes.
    ErrorInfo SetMaxRows(long rows);
    ErrorInfo SetMaxCols(long cols);
    // In the grid's units (characters; points), rounded. col and row take -2 and -3; -1 on writing.
    long ColWidth(long col) const;
    void SetColWidth(long col, double width);
    long RowHeight(long row) const;
    void SetRowHeight(long row, double height);
    // Widths of the visible columns 0 .. MaxCols (heights of rows 0 .. MaxRows) in twips.
    long MaxWidth() const;
    long MaxHeight() const;
    // Widens the column to its longest text (title included); never narrows it.
    void SetMaxTextColWidth(long col);

    // --- active cell (-2 and -3)
    void MoveActiveCol(long col);
    void MoveActiveRow(long row);
    void MoveActiveCell(long col, long row);

    // --- inserting and deleting (-2 and -3). Mode 1 changes the count, mode 0 keeps it: an
    // insert then pushes the last row (column) out, a delete adds an empty one at the end.
    // InsertRow(-3, 1) appends an empty row.
    void InsertRow(long row, long mode);
    void InsertCol(long col, long mode);
    void DeleteRow(long row, long mode);
    void DeleteCol(long col, long mode);

    // --- moving data (-2 and -3)
    // Inserts an empty column at dst and copies into it, for rows 0 .. MaxRows, the text and
    // colours of src; mode 0 then deletes src (a move), mode 1 keeps it (a copy).
    void MoveColData(long dst, long src, long mode);
    // The same for rows: the value and colours of columns 1 .. MaxCols.
    void MoveRowData(long dst, long src, long mode);
    // Swaps the values and colours of two rows.
    void ChangeRowData(long dst, long src);

    // --- content (-2 and -3; writing also -1 for a whole column, row or the whole grid)
    QString CellText(long col, long row) const;
    void SetCellText(long col, long row, const QString &text);
    // A check box its state (0 or 1), a number cell its exact value, any other cell the number
    // its text starts with (0 when none).
    double CellValue(long col, long row) const;
    void SetCellValue(long col, long row, double value);

    // --- attributes (-2 and -3; writing also -1 for a whole column, row or the whole grid)
    long CellForeColor(long col, long row) const;
    void SetCellForeColor(long col, long row, long color);
    long CellBackColor(long col, long row) const;
    void SetCellBackColor(long col, long row, long color);
    // SpreadAlign codes.
    long CellAlign(long col, long row) const;
    void SetCellAlign(long col, long row, long align);
    bool CellLock(long col, long row) const;
    void SetCellLock(long col, long row, bool lock);
    // SpreadBorderStyle and SpreadBorderSide codes.
    void SetCellBorderColor(long col, long row, long color);
    void SetCellBorderStyle(long col, long row, long style);
    void SetCellBorderType(long col, long row, long type);
    SpreadCellType CellType(long col, long row) const;

    // Reading: the column's state when col is not -4 (-2 the active column), unless row is not
    // -4: then the row's state (-2 the active row). Writing: the column (-1 columns 1 .. MaxCols,
    // -2 the active one, -4 none), then the row likewise.
    bool CellHidden(long col, long row) const;
    void SetCellHidden(long col, long row, bool hidden);

    // --- drop-down cells (-2 and -3; the item list also -1 on writing)
    // Items separated by tab characters.
    QString CellCboData(long col, long row) const;
    void SetCellCboData(long col, long row, const QString &items);
    // From 0; -1 when nothing is selected.
    long CellCboSelIndex(long col, long row) const;
    void SetCellCboSelIndex(long col, long row, long index);
    // The text of item `index`; -2 the selected item, -1 "".
    QString CellCboSelValue(long col, long row, long index) const;
    // Selects the first item whose whole text is `text`; no match leaves the selection.
    void SetCellCboSelText(long col, long row, const QString &text);
    // 0 when nothing is selected, -1 when the selected item has no "-", else the number before
    // its first "-".
    qint32 CellCboSelCode(long col, long row) const;
    // Selects the first non-empty item whose code is `code`; no match leaves the selection.
    void SetCellCboSelCode(long col, long row, qint32 code);
    // The text after the first "-" of the selected item; "" when none is selected.
    QString CellCboSelCodeText(long col, long row) const;

    // --- cell types (-1, -2 and -3)
    void SetupCellTypeEdit(long col, long row, long align, long maxLength, long charSet, long letterCase);
    // The range comes as texts ("0", "999999999999").
    void SetupCellTypeFloat(long col, long row, long align, const QString &maximum, const QString &minimum,
                            long decimals, bool money, bool separator);
    void SetupCellTypeDate(long col, long row, long align, bool century, long format, const QString &separator);
    void SetupCellTypeCheck(long col, long row, bool centre);
    // Items separated by tab characters; editable: the text may also be typed.
    void SetupCellTypeCombo(long col, long row, const QString &items, bool editable);
    // A button shows its cell's text, or the caption when it has none (so rows added later
    // show it too); the picture is a resource or file name.
    void SetupCellTypeButton(long col, long row, const QString &caption = QString(),
                             const QString &picture = QString());
    void SetupCellTypeStatic(long col, long row, long align);
    void SetupCellTypePicture(long col, long row, const QString &picture);

    // --- texts kept per cell (-1, -2 and -3): reading takes -1 as 1 and gives "" outside
    // columns 1 .. MaxCols and rows 1 .. MaxRows; writing with -1 fills the whole range and
    // passes over cells outside it.
    QString CellTag(long col, long row) const;
    void SetCellTag(long col, long row, const QString &text);
    QString CellToolTipText(long col, long row) const;
    void SetCellToolTipText(long col, long row, const QString &text);

    // --- rows
    // Some text, date, drop-down, number or check-box cell of the row holds something other
    // than empty or 0.
    bool IsDataRow(long row) const;
    // The texts of the row's cells in visible columns other than buttons, pictures and check
    // boxes, joined by the separator; with withNumbers each is preceded by its column and "-".
    QString GetColLists(long row, const QString &separator, bool withNumbers) const;

private:
    long resolveCol(long col) const;
    long resolveRow(long row) const;
    bool isCell(long col, long row) const;
    // The target of an attribute write: a cell, or -1 for all; false when it lies outside.
    bool attributeTarget(long *col, long *row) const;
    void changeFormat(long col, long row, const std::function<void(SpreadCellFormat &)> &change);
    // Every cell of the target (-1 for all columns or rows).
    void forEachCell(long col, long row, const std::function<void(long, long)> &write);
    // After hiding: the active cell leaves a hidden column or row.
    void leaveHiddenCell();

    QPointer<SpreadView> grid_;
    bool hiddenActive_ = false;
};

#pragma once

#include "grid/SpreadBlock.h"
#include "grid/SpreadSortOrder.h"
#include "app/ui/GridControl.h"

#include <QTableView>

class SpreadDelegate;
class SpreadModel;

// The grid: a table of typed cells (SpreadModel) with the keyboard of a spreadsheet. Enter and
// Tab walk the visible cells left to right and row by row, typing replaces the active cell's
// content (Japanese through the input method on text and editable drop-down cells), F2 or a
// double click edits it, Delete clears the selected cells, Ctrl+C and Ctrl+V copy and paste the
// selected block as tab-separated text. Locked cells refuse every change by the user. Characters
// CP932 cannot hold stay out of what is typed or pasted, and the grid says so beside the cell.
// A number cell takes a typed or pasted number exactly as written or not at all: one outside its
// range or with more decimals than it shows gets a message that names the numbers it takes, and
// the editor stays open with it on Enter and Tab.
//
// Columns and rows are counted from 1 as on the grid's margins; column 0 is the row-header
// column and row 0 the title row. The active cell is a position: it stays where it is when rows
// or columns are inserted or deleted before it (moving in when the grid shrinks below it).
//
// Widths are in characters (the width of "0" in the grid's font), heights in points.
class SpreadView : public QTableView, public GridControl {
    Q_OBJECT
public:
    static constexpr double kDefaultColWidth = 8.0;
    static constexpr int kTwipsPerPixel = 15;

    explicit SpreadView(QWidget *parent = nullptr);
    ~SpreadView() override;

    SpreadModel *Model() const { return model_; }

    long MaxRows() const;
    long MaxCols() const;
    void SetMaxRows(long rows);
    void SetMaxCols(long cols);

    long ActiveCol() const { return activeCol_; }
    long ActiveRow() const { return activeRow_; }
    void SetActiveCell(long col, long row);
    // The last row holding data (0 when none does).
    long LastDataRow() const;

    // The selected block; bounds are -1 when whole rows or whole columns are selected; the
    // active cell when nothing is selected.
    SpreadBlock SelectedBlock() const;
    void SelectBlock(const SpreadBlock &block);
    // Open bounds made into column (row) 1 to the last one.
    SpreadBlock ResolvedBlock(const SpreadBlock &block) const;

    // The visible cells of a block as tab-separated text, and the same through the clipboard.
    QString BlockText(const SpreadBlock &block) const;
    void CopyBlock(const SpreadBlock &block);
    // Pastes the clipboard's text as the user would (locked cells stay); cells changed.
    int PasteBlock(const SpreadBlock &block);
    // Clears the cells of a block the user may change, as the user would.
    void ClearBlock(const SpreadBlock &block);
    void SortRows(long row1, long row2, const QList<SpreadSortKey> &keys);

    // -1: the grid's default.
    double ColWidth(long col) const;
    void SetColWidth(long col, double width);
    double RowHeight(long row) const;
    void SetRowHeight(long row, double height);
    // 0 for a hidden column (row).
    int ColWidthPixels(long col) const;
    int RowHeightPixels(long row) const;
    // The width a text needs, in characters; title texts measured in the title font.
    double TextWidth(const QString &text, bool title = false) const;

    // The open cell editor (a line edit or a drop-down list), or none.
    QWidget *CellEditor() const;
    QLineEdit *CellLineEditor() const;

    // Enter and Tab pass over locked cells (a grid whose only editable column sits beside fixed texts).
    void SetWalkSkipsLockedCells(bool skip) { walkSkipsLocked_ = skip; }

    // Many changes at once (filling a list): the view catches up once, at the outermost end.
    void BeginUpdate();
    void EndUpdate();

    // For the shared screen routines.
    void ClearAllCells() override;
    bool IsEditingCell() const override;
    QString EditorSelectedText() const override;
    void ReplaceEditorSelection(const QString &text) override;
    void CopySelectedBlock() override;
    void PasteIntoSelectedBlock() override;
    void ClearActiveCell() override;
    void SelectUsedBlock() override;
    bool MoveToNextVisibleCell() override;
    bool ActiveCellTakesText() const override;

signals:
    // A button cell pressed (state 0), or a check box ticked (1) or cleared (0) by the user.
    void ButtonClicked(long col, long row, int state);
    // The user changed a cell's content.
    void Change(long col, long row);
    // Row 0 for a title, column 0 for a row header.
    void DblClick(long col, long row);
    void ActiveCellChanged(long col, long row);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void changeEvent(QEvent *event) override;

private:
    double charWidth() const;
    int unitsToWidth(double units) const;
    double widthToUnits(int pixels) const;
    int defaultRowPixels() const;
    int pointsToPixels(double points) const;
    double pixelsToPoints(int pixels) const;

    void applyColState(long col);
    void applyRowState(long row);
    void applyAllStates();
    void applyDefaultSizes();
    void restoreActiveCell();
    void updateInputMethod();
    // The next (previous) cell whose column and row are not hidden (nor locked, when the walk
    // skips those), in reading order.
    bool neighbourCell(bool forward, long *col, long *row) const;
    bool moveToNeighbour(bool forward);

    SpreadModel *model_ = nullptr;
    SpreadDelegate *delegate_ = nullptr;
    long activeCol_ = 1;
    long activeRow_ = 1;
    bool reshaping_ = false;  // rows or columns are being inserted or removed
    bool walkSkipsLocked_ = false;
    bool syncingSizes_ = false;
    bool forwarding_ = false;  // a key is on its way to the cell editor
    bool fromEditor_ = false;  // the key arriving comes up from the cell editor
};

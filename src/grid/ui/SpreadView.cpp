/*
 * Builds a spreadsheet-like grid on QTableView, counting cells from 1 and keeping 0 for the
 * margins, where Qt's indexes start at 0. Formats, sizes and hidden flags are read from the model;
 * its state signals lead to applyColState and applyRowState, which set the headers, while a
 * dragged header edge is written back to the model with syncingSizes_ stopping the echo. The
 * active cell is kept as a position besides Qt's current index, and restoreActiveCell brings the
 * two together after a reset or a reshape. Keys walk, clear or copy cells, or pass to the open
 * editor, whose closing continues the walk.
 */
#include "grid/ui/SpreadView.h"

#include "grid/ui/SpreadDelegate.h"
#include "grid/ui/SpreadModel.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/RefusedCharacterTip.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <utility>
#include <climits>
#include <cmath>

namespace {

// Room around a cell's text, in pixels: the text margins on both sides, the grid line and a
// little for glyphs taken from a fallback font.
constexpr int kCellPadding = 12;

}  // namespace

SpreadView::SpreadView(QWidget *parent) : QTableView(parent) {
    model_ = new SpreadModel(this);
    delegate_ = new SpreadDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    // SelectedBlock reduces the selection to one rectangle, which describes it exactly only
    // because a contiguous selection has no gaps.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // Without a minimum of 0 the style's own minimum section size would override narrow columns
    // and rows set through the model.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    applyDefaultSizes();
    // The editor is a child of the viewport, so this filter is how eventFilter sees the keys the
    // editor has left.
    viewport()->installEventFilter(this);

    connect(delegate_, &SpreadDelegate::buttonClicked, this,
            [this](const QModelIndex &index) { emit ButtonClicked(index.column() + 1, index.row() + 1, 0); });
    connect(delegate_, &SpreadDelegate::checkClicked, this, [this](const QModelIndex &index, int state) {
        emit ButtonClicked(index.column() + 1, index.row() + 1, state);
    });
    connect(model_, &SpreadModel::cellEdited, this, &SpreadView::Change);
    connect(model_, &SpreadModel::textRefused, this, [this](long col, long row, const QString &character) {
        // visualRect answers in viewport coordinates, while the tip is placed relative to the
        // grid, so the rectangle is moved by the viewport's offset, which the headers cause.
        const QRect cell = visualRect(model_->index(int(row - 1), int(col - 1)));
        ShowRefusedCharacterTip(this, character, cell.translated(viewport()->pos()));
    });
    // A number the user wrote that its cell does not take is never silently dropped or changed.
    connect(delegate_, &SpreadDelegate::numberRefused, this, [this](const QString &message) { ShowWarning(this, message); });
    connect(model_, &SpreadModel::numberRefused, this,
            [this](long, long, const QString &message) { ShowWarning(this, message); });
    connect(model_, &SpreadModel::colStateChanged, this, &SpreadView::applyColState);
    connect(model_, &SpreadModel::rowStateChanged, this, &SpreadView::applyRowState);
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { updateInputMethod(); });
    // A reset makes Qt forget the current index, but activeCol_ and activeRow_ survive it, so the
    // same position can be made current again once the sizes are set.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyAllStates();
        restoreActiveCell();
    });
    // Qt lets the current index follow its cell; the grid keeps the active cell where it was.
    for (auto about : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved,
                       &QAbstractItemModel::columnsAboutToBeInserted, &QAbstractItemModel::columnsAboutToBeRemoved})
        connect(model_, about, this, [this] { reshaping_ = true; });
    for (auto done : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                      &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(model_, done, this, [this] {
            // Cleared before restoreActiveCell, because currentChanged records no position while
            // the flag is set, and a position moved in by a smaller grid has to be recorded.
            reshaping_ = false;
            restoreActiveCell();
        });

    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit DblClick(index.column() + 1, index.row() + 1); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { emit DblClick(section + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { emit DblClick(0, section + 1); });
    // A width or height the user drags is kept as the grid's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Size 0 is what the header reports when a section is hidden; storing it would lose the
        // width the column needs when it is shown again. With syncingSizes_ set, the size comes
        // from this class and not from a drag.
        if (syncingSizes_ || size == 0) return;
        syncingSizes_ = true;
        model_->setColWidth(section + 1, widthToUnits(size));
        syncingSizes_ = false;
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (syncingSizes_ || size == 0) return;
        syncingSizes_ = true;
        model_->setRowHeight(section + 1, pixelsToPoints(size));
        syncingSizes_ = false;
    });
    updateInputMethod();
}

SpreadView::~SpreadView() = default;

// --- size

long SpreadView::MaxRows() const { return model_->maxRows(); }
long SpreadView::MaxCols() const { return model_->maxCols(); }
void SpreadView::SetMaxRows(long rows) { model_->setMaxRows(rows); }
void SpreadView::SetMaxCols(long cols) { model_->setMaxCols(cols); }

// --- units

double SpreadView::charWidth() const { return std::max(1, fontMetrics().horizontalAdvance(u'0')); }

// Width 0 gets no padding, so such a column disappears altogether. With a "0" 7 pixels wide, 8
// characters make 56 + 12 = 68 pixels.
int SpreadView::unitsToWidth(double units) const {
    return units <= 0 ? 0 : int(std::lround(units * charWidth())) + kCellPadding;
}

// Reverses unitsToWidth: 68 pixels at 7 per character give (68 - 12) / 7 = 8. Anything up to the
// padding counts as 0, never as a negative width, which would read as "not set".
double SpreadView::widthToUnits(int pixels) const { return std::max(0.0, (pixels - kCellPadding) / charWidth()); }

// A point is 1/72 inch, so at 96 dpi 12 points become 12 * 96 / 72 = 16 pixels.
int SpreadView::pointsToPixels(double points) const { return int(std::lround(points * logicalDpiY() / 72.0)); }

double SpreadView::pixelsToPoints(int pixels) const { return pixels * 72.0 / logicalDpiY(); }

int SpreadView::defaultRowPixels() const { return fontMetrics().height() + 8; }

// A negative width in the model means none was set. The row-header column then reports the width
// its header asks for, and other columns the fixed default.
double SpreadView::ColWidth(long col) const {
    const double width = model_->colWidth(col);
    if (width >= 0) return width;
    if (col == 0) return widthToUnits(verticalHeader()->sizeHint().width());
    return kDefaultColWidth;
}

void SpreadView::SetColWidth(long col, double width) { model_->setColWidth(col, std::max(0.0, width)); }

// An unset height is worked out from the current font on every call, so it follows a font change;
// at 96 dpi a default row of 24 pixels is reported as 18 points.
double SpreadView::RowHeight(long row) const {
    const double height = model_->rowHeight(row);
    if (height >= 0) return height;
    if (row == 0) return pixelsToPoints(horizontalHeader()->sizeHint().height());
    return pixelsToPoints(defaultRowPixels());
}

void SpreadView::SetRowHeight(long row, double height) { model_->setRowHeight(row, std::max(0.0, height)); }

int SpreadView::ColWidthPixels(long col) const {
    if (col < 0 || col > MaxCols() || model_->isColHidden(col)) return 0;
    // The header's size hint is used directly when no width is set; going through characters and
    // back could change it by the padding and rounding.
    if (col == 0) return model_->colWidth(0) >= 0 ? unitsToWidth(model_->colWidth(0)) : verticalHeader()->sizeHint().width();
    return unitsToWidth(ColWidth(col));
}

int SpreadView::RowHeightPixels(long row) const {
    if (row < 0 || row > MaxRows() || model_->isRowHidden(row)) return 0;
    if (row == 0)
        return model_->rowHeight(0) >= 0 ? pointsToPixels(model_->rowHeight(0)) : horizontalHeader()->sizeHint().height();
    return model_->rowHeight(row) >= 0 ? pointsToPixels(model_->rowHeight(row)) : defaultRowPixels();
}

// The padding is left out because unitsToWidth adds it, so the result can be given to SetColWidth
// as it is. Title text is measured in the header's font but still divided by the grid's character
// width, the unit columns are kept in.
double SpreadView::TextWidth(const QString &text, bool title) const {
    const QFontMetrics metrics = title ? horizontalHeader()->fontMetrics() : fontMetrics();
    return metrics.horizontalAdvance(text) / charWidth();
}

// --- applying the model's column and row state to the headers

void SpreadView::applyColState(long col) {
    if (col < 0 || col > MaxCols()) return;
    // Setting the sizes below makes the headers emit sectionResized, and the flag keeps the
    // handlers from writing rounded pixel sizes back to the model.
    syncingSizes_ = true;
    if (col == 0) {
        verticalHeader()->setVisible(!model_->isColHidden(0));
        if (model_->colWidth(0) >= 0) verticalHeader()->setFixedWidth(unitsToWidth(model_->colWidth(0)));
        else {
            // setFixedWidth pins both the minimum and the maximum, so both are released for the
            // header to size itself again.
            verticalHeader()->setMinimumWidth(0);
            verticalHeader()->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    } else {
        // The width is set before the hidden flag; a section that stays hidden remembers it and
        // has it when it is shown.
        setColumnWidth(int(col - 1), unitsToWidth(ColWidth(col)));
        setColumnHidden(int(col - 1), model_->isColHidden(col));
    }
    syncingSizes_ = false;
}

void SpreadView::applyRowState(long row) {
    if (row < 0 || row > MaxRows()) return;
    syncingSizes_ = true;
    if (row == 0) {
        horizontalHeader()->setVisible(!model_->isRowHidden(0));
        if (model_->rowHeight(0) >= 0) horizontalHeader()->setFixedHeight(pointsToPixels(model_->rowHeight(0)));
        else {
            horizontalHeader()->setMinimumHeight(0);
            horizontalHeader()->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    } else {
        const double height = model_->rowHeight(row);
        // The default is set explicitly, so a row whose own height was taken away returns to it
        // and does not keep its last pixel height.
        setRowHeight(int(row - 1), height >= 0 ? pointsToPixels(height) : defaultRowPixels());
        setRowHidden(int(row - 1), model_->isRowHidden(row));
    }
    syncingSizes_ = false;
}

void SpreadView::applyAllStates() {
    applyColState(0);
    applyRowState(0);
    // The headers keep their sections through a reset, so every one is set again (cheap when
    // nothing changes).
    for (long col = 1; col <= MaxCols(); ++col) applyColState(col);
    for (long row = 1; row <= MaxRows(); ++row) applyRowState(row);
}

void SpreadView::applyDefaultSizes() {
    syncingSizes_ = true;
    // Sections added later start with these sizes. Sections already there may be resized too,
    // hence the flag around both calls.
    horizontalHeader()->setDefaultSectionSize(unitsToWidth(kDefaultColWidth));
    verticalHeader()->setDefaultSectionSize(defaultRowPixels());
    syncingSizes_ = false;
}

void SpreadView::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Widths are kept in characters and default heights depend on the font, so the pixel sizes
        // are computed anew: 8 characters go from 68 to 76 pixels when the "0" grows from 7 to 8.
        applyDefaultSizes();
        applyAllStates();
    }
}

// --- active cell

void SpreadView::SetActiveCell(long col, long row) {
    // Only the lower bound is enforced. A position beyond the last row or column is kept as given,
    // although no current index is set for it.
    activeCol_ = std::max(col, 1L);
    activeRow_ = std::max(row, 1L);
    // During a bulk update only the position is noted; restoreActiveCell uses it after a model
    // reset.
    if (model_->inBulkUpdate()) return;
    const QModelIndex index = model_->index(int(activeRow_ - 1), int(activeCol_ - 1));
    if (index.isValid()) setCurrentIndex(index);
}

void SpreadView::restoreActiveCell() {
    if (model_->inBulkUpdate() || MaxRows() == 0 || MaxCols() == 0) return;
    const QModelIndex index =
        model_->index(int(std::min(activeRow_, MaxRows()) - 1), int(std::min(activeCol_, MaxCols()) - 1));
    // With 4 rows left and the active row at 10, row 4 becomes current, and currentChanged records
    // it. NoUpdate moves the current cell without touching the selection.
    if (index != currentIndex()) selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void SpreadView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // An invalid index, as after a reset, must not overwrite the position, since restoreActiveCell
    // needs it to find the way back.
    if (reshaping_ || !current.isValid()) return;
    activeCol_ = current.column() + 1;
    activeRow_ = current.row() + 1;
    updateInputMethod();
    emit ActiveCellChanged(activeCol_, activeRow_);
}

long SpreadView::LastDataRow() const { return model_->lastDataRow(); }

bool SpreadView::ActiveCellTakesText() const {
    // The position may lie outside the grid, for instance while it has no rows, so it is checked
    // before the model is asked for a format.
    if (activeCol_ > MaxCols() || activeRow_ > MaxRows()) return false;
    const SpreadCellFormat &format = model_->format(activeCol_, activeRow_);
    if (format.lock) return false;
    return format.type == SpreadCellType::Edit || (format.type == SpreadCellType::ComboBox && format.editable);
}

void SpreadView::updateInputMethod() {
    const bool text = ActiveCellTakesText();
    // With the attribute off, key presses on number, button or locked cells arrive directly and
    // are not held in a composition.
    setAttribute(Qt::WA_InputMethodEnabled, text);
    setInputMethodHints(text ? Qt::ImhNone : Qt::ImhPreferLatin);
}

bool SpreadView::neighbourCell(bool forward, long *col, long *row) const {
    long c = activeCol_;
    // A position below the last row starts the walk from that row; a column beyond the last needs
    // no such step, since the first move forward wraps it.
    long r = std::min(activeRow_, MaxRows());
    const long step = forward ? 1 : -1;
    while (true) {
        c += step;
        // In a grid of 3 columns, forward from column 3 of row 2 gives column 4, which wraps to
        // column 1 of row 3; backward from column 1 of row 2 gives column 3 of row 1.
        if (c > MaxCols() || c < 1) {
            r += step;
            c = forward ? 1 : MaxCols();
        }
        // Ends the loop: every wrap moves the row one further, so the walk leaves the grid at last
        // even when all cells are hidden or locked. The outputs are then left untouched.
        if (r < 1 || r > MaxRows() || MaxCols() < 1) return false;
        if (!model_->isRowHidden(r) && !model_->isColHidden(c) && !(walkSkipsLocked_ && model_->format(c, r).lock)) {
            *col = c;
            *row = r;
            return true;
        }
    }
}

bool SpreadView::moveToNeighbour(bool forward) {
    long col = 0, row = 0;
    if (!neighbourCell(forward, &col, &row)) return false;
    SetActiveCell(col, row);
    return true;
}

bool SpreadView::MoveToNextVisibleCell() { return moveToNeighbour(true); }

// --- selection and blocks

SpreadBlock SpreadView::SelectedBlock() const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) return {activeCol_, activeRow_, activeCol_, activeRow_};
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QItemSelectionRange &range : selection) {
        top = std::min(top, range.top());
        left = std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    // Qt's bounds are inclusive and start at 0, so each is raised by 1.
    SpreadBlock block{left + 1L, top + 1L, right + 1L, bottom + 1L};
    // With 5 columns and 10 rows, selecting all of rows 3 and 4 gives columns -1 to -1 and rows 3
    // to 4. In a grid of one column every selection spans the full width and gets -1 as well.
    if (left == 0 && right + 1 == MaxCols()) block.col1 = block.col2 = -1;
    if (top == 0 && bottom + 1 == MaxRows()) block.row1 = block.row2 = -1;
    return block;
}

SpreadBlock SpreadView::ResolvedBlock(const SpreadBlock &block) const {
    // Each bound is resolved by itself and explicit bounds are not limited to the grid, so callers
    // check them where it matters. In a grid without rows, open rows become 1 to 0.
    return {block.col1 == -1 ? 1 : block.col1, block.row1 == -1 ? 1 : block.row1,
            block.col2 == -1 ? MaxCols() : block.col2, block.row2 == -1 ? MaxRows() : block.row2};
}

void SpreadView::SelectBlock(const SpreadBlock &block) {
    const SpreadBlock b = ResolvedBlock(block);
    const QModelIndex topLeft = model_->index(int(b.row1 - 1), int(b.col1 - 1));
    const QModelIndex bottomRight = model_->index(int(b.row2 - 1), int(b.col2 - 1));
    // A corner outside the grid, as in an empty one, clears the selection instead of selecting a
    // part. The active cell does not move either way.
    if (!topLeft.isValid() || !bottomRight.isValid()) {
        clearSelection();
        return;
    }
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

QString SpreadView::BlockText(const SpreadBlock &block) const {
    const SpreadBlock b = ResolvedBlock(block);
    return model_->blockText(b.col1, b.row1, b.col2, b.row2);
}

void SpreadView::CopyBlock(const SpreadBlock &block) { QApplication::clipboard()->setText(BlockText(block)); }

int SpreadView::PasteBlock(const SpreadBlock &block) {
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText()) return 0;
    const SpreadBlock b = ResolvedBlock(block);
    return model_->pasteBlock(b.col1, b.row1, b.col2, b.row2, data->text());
}

void SpreadView::ClearBlock(const SpreadBlock &block) {
    const SpreadBlock b = ResolvedBlock(block);
    // The bounds are cut to the grid here because ResolvedBlock passes explicit ones on unchanged;
    // an empty grid gives no turn at all.
    for (long row = std::max(b.row1, 1L); row <= std::min(b.row2, MaxRows()); ++row)
        for (long col = std::max(b.col1, 1L); col <= std::min(b.col2, MaxCols()); ++col) model_->userClear(col, row);
}

void SpreadView::SortRows(long row1, long row2, const QList<SpreadSortKey> &keys) { model_->sortRows(row1, row2, keys); }

// While the update is open, SetActiveCell only notes the position and restoreActiveCell does
// nothing.
void SpreadView::BeginUpdate() { model_->beginBulkUpdate(); }

void SpreadView::EndUpdate() { model_->endBulkUpdate(); }

// --- shared screen routines

void SpreadView::ClearAllCells() { model_->clearCells(1, 1, MaxCols(), MaxRows()); }

QWidget *SpreadView::CellEditor() const {
    // Outside editing, indexWidget could return a widget set permanently on the cell, which is not
    // an editor.
    if (state() != QAbstractItemView::EditingState) return nullptr;
    return indexWidget(currentIndex());
}

QLineEdit *SpreadView::CellLineEditor() const {
    QWidget *editor = CellEditor();
    // Null for a drop-down that is not editable, so callers must check the result even while a
    // cell is being edited.
    if (auto *combo = qobject_cast<QComboBox *>(editor)) return combo->lineEdit();
    return qobject_cast<QLineEdit *>(editor);
}

bool SpreadView::IsEditingCell() const { return CellEditor() != nullptr; }

QString SpreadView::EditorSelectedText() const {
    QLineEdit *edit = CellLineEditor();
    return edit ? edit->selectedText() : QString();
}

void SpreadView::ReplaceEditorSelection(const QString &text) {
    // insert replaces the selected text, or adds at the cursor when none is selected, and the
    // result is still checked by the line edit's validator.
    if (QLineEdit *edit = CellLineEditor()) edit->insert(text);
}

void SpreadView::CopySelectedBlock() { CopyBlock(SelectedBlock()); }

void SpreadView::PasteIntoSelectedBlock() { PasteBlock(SelectedBlock()); }

void SpreadView::ClearActiveCell() { model_->userClear(activeCol_, activeRow_); }

void SpreadView::SelectUsedBlock() {
    const long last = LastDataRow();
    // Without data the present selection stays as it is.
    if (last < 1 || MaxCols() < 1) return;
    SelectBlock({1, 1, MaxCols(), last});
}

// --- keyboard and mouse

bool SpreadView::eventFilter(QObject *object, QEvent *event) {
    // A key on its way up from the cell editor passes the viewport; one sent to the grid does not.
    if (object == viewport() && event->type() == QEvent::KeyPress) fromEditor_ = true;
    // The key is only noted, not consumed; keyPressEvent reads and resets the mark, so it counts
    // for one key.
    return QTableView::eventFilter(object, event);
}

bool SpreadView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // Changes still on their way would otherwise reach the editor after the user's first key.
    model_->flushChanges();
    return QTableView::edit(index, trigger, event);
}

void SpreadView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
    // Cells written together never replace what the user is typing.
    if (topLeft != bottomRight && state() == QAbstractItemView::EditingState) {
        // Only a repaint, since Qt would reload the open editor from the model. A change to a
        // single cell still takes Qt's way below and does refresh an editor open on it.
        viewport()->update();
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

void SpreadView::keyPressEvent(QKeyEvent *event) {
    const bool fromEditor = std::exchange(fromEditor_, false);
    if (state() == QAbstractItemView::EditingState) {
        // Keys sent to the grid while a cell is edited belong to the editor; what the editor
        // leaves comes back here and goes on as usual.
        QWidget *editor = CellEditor();
        if (editor && !fromEditor && !forwarding_) {
            // A key the editor ignores climbs through its parents and re-enters this method during
            // sendEvent. With the flag set the inner call hands it to QTableView; sending it to
            // the editor again would never end.
            forwarding_ = true;
            QApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
            forwarding_ = false;
            return;
        }
        QTableView::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedBlock();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteIntoSelectedBlock();
        return;
    }
    // Keypad Enter carries KeypadModifier and still counts as plain. With Ctrl or Alt, Enter and
    // Delete fall through to QTableView.
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!plain) break;
        // Accepted even when there is no further cell, so that Enter, unlike Tab, does not leave
        // the grid.
        moveToNeighbour(!(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // At the last cell the key is left to the window, which moves to the next field.
        if (moveToNeighbour(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier))) event->accept();
        else event->ignore();
        return;
    case Qt::Key_Delete:
        if (!plain) break;
        ClearBlock(SelectedBlock());
        event->accept();
        return;
    default: break;
    }
    QTableView::keyPressEvent(event);
}

void SpreadView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // NoHint keeps Qt from moving by its own order, which knows nothing of walkSkipsLocked_; the
    // walk follows once the editor is closed. Other hints, such as the one Escape gives, leave the
    // active cell where it is.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Enter and Tab commit the edit and walk on, as they do outside the editor.
    if (hint == QAbstractItemDelegate::SubmitModelCache || hint == QAbstractItemDelegate::EditNextItem)
        moveToNeighbour(true);
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        moveToNeighbour(false);
}

void SpreadView::inputMethodEvent(QInputMethodEvent *event) {
    // What the input method composes starts an edit and goes to the editor, as a typed key does.
    const bool text = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    const bool editing = state() == QAbstractItemView::EditingState;
    // Opening the editor comes first so that CellEditor has something to return. An event without
    // text, or a cell that opens no editor, goes on to QTableView.
    if (text && (editing || edit(currentIndex(), AnyKeyPressed, event))) {
        if (QWidget *editor = CellEditor()) {
            QWidget *target = editor->focusProxy() ? editor->focusProxy() : editor;
            QApplication::sendEvent(target, event);
        }
        event->accept();
        return;
    }
    QTableView::inputMethodEvent(event);
}

void SpreadView::mouseReleaseEvent(QMouseEvent *event) {
    QTableView::mouseReleaseEvent(event);
    // A drop-down cell opens its list at the first click.
    const QModelIndex index = indexAt(event->position().toPoint());
    // The release must be on the current cell, so a drag that ends on another cell opens nothing,
    // and an edit already running is left alone.
    if (event->button() != Qt::LeftButton || !index.isValid() || index != currentIndex() ||
        state() == QAbstractItemView::EditingState || !(model_->flags(index) & Qt::ItemIsEditable) ||
        model_->format(index.column() + 1, index.row() + 1).type != SpreadCellType::ComboBox)
        return;
    // AllEditTriggers opens the editor whatever triggers the constructor set, as a single click is
    // not among them.
    if (edit(index, AllEditTriggers, nullptr))
        if (auto *combo = qobject_cast<QComboBox *>(CellEditor())) combo->showPopup();
}

void SpreadView::keyboardSearch(const QString &search) {
    // Typing on a cell that takes no input does nothing; it never jumps to another row.
    Q_UNUSED(search);
}

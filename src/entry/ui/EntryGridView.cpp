/*
 * Shows the lines of an EntryGridRows object in a spreadsheet grid and passes edits back to it.
 * The definition's columns decide each cell's type, lock and colour; the values come from rows_,
 * which Bind sets. An edit runs through onCellChanged into rows_ and is then announced by
 * LineEdited, while ShowLines and ShowWorkedOutCells go the other way. showing_ is set during
 * those writes so that they aren't taken for edits. Grid columns and lines count from 1 and the
 * definition's columns from 0, hence the col - 1 throughout.
 */
#include "entry/ui/EntryGridView.h"

#include "data/TableClass.h"
#include "entry/EntryGridRows.h"
#include "grid/SpreadCellFormat.h"
#include "grid/ui/SpreadView.h"
#include "masters/clsMstInfo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// Colours as &H00BBGGRR.
constexpr long kSelectionBack = 0xE0E0E0;
// Cells the screen fills, as its computed fields.
constexpr long kWorkedOutBack = 0xEFECE8;
// Lines the grid shows without scrolling.
constexpr int kVisibleLines = 8;

// The largest number a column of this type holds, written out for a number cell.
QString ColumnMaximum(const QString &type, int decimals) {
    // Built as text, with a nine for each decimal: "Integer" with 2 decimals gives "32767.99",
    // "Long" with none gives "2147483647". Types not named here, such as "Double", keep the twelve
    // nines.
    QString maximum = QStringLiteral("999999999999");
    if (type == QLatin1String("Byte")) maximum = QStringLiteral("255");
    else if (type == QLatin1String("Integer")) maximum = QString::number(std::numeric_limits<qint16>::max());
    else if (type == QLatin1String("Long")) maximum = QString::number(std::numeric_limits<qint32>::max());
    if (decimals > 0) maximum += u'.' + QString(decimals, u'9');
    return maximum;
}

// Cells the screen fills: read-only, shown again after each change of their line.
bool IsWorkedOut(const EntryGridColumn &column) {
    // filledIn makes a column of any kind count. The same test decides which cells are shown again
    // and which changes onCellChanged ignores, so the screen's own values don't come back as
    // entries.
    return column.kind == EntryGridCellKind::Computed || column.kind == EntryGridCellKind::Shown || column.filledIn;
}

}  // namespace

EntryGridView::EntryGridView(const EntryGridDefinition &definition, QWidget *parent)
    : QWidget(parent), definition_(definition) {
    setObjectName(definition.name + QStringLiteral("_Frame"));
    auto *note = new QLabel(definition.note, this);
    insertButton_ = new QPushButton(QStringLiteral("行挿入"), this);
    insertButton_->setObjectName(QStringLiteral("cmdRowInsert_") + definition.name);
    deleteButton_ = new QPushButton(QStringLiteral("行削除"), this);
    deleteButton_->setObjectName(QStringLiteral("cmdRowDelete_") + definition.name);
    for (QPushButton *button : {insertButton_, deleteButton_}) {
        // Enter belongs to the grid and the fields.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(insertButton_, &QPushButton::clicked, this, &EntryGridView::insertLine);
    connect(deleteButton_, &QPushButton::clicked, this, &EntryGridView::deleteLine);

    grid_ = new SpreadView(this);
    grid_->setObjectName(definition.name);
    // Ties spread_ to the grid before the first call that sets up cells; the destructor ends the
    // tie.
    spread_.StartObject(grid_);
    connect(grid_, &SpreadView::Change, this, &EntryGridView::onCellChanged);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, &EntryGridView::showEditMenu);
    connect(grid_, &SpreadView::ButtonClicked, this, [this](long col, long row, int) {
        // Passes on clicks in Button columns only; other cells and columns outside the definition
        // raise no signal.
        if (col >= 1 && col <= long(definition_.columns.size()) &&
            definition_.columns.at(size_t(col - 1)).kind == EntryGridCellKind::Button)
            emit ButtonClicked(int(col), int(row));
    });

    auto *top = new QHBoxLayout;
    top->addWidget(note);
    top->addStretch();
    top->addWidget(insertButton_);
    top->addWidget(deleteButton_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(grid_, 0, Qt::AlignLeft);

    const long columns = long(definition.columns.size());
    spread_.SetMaxCols(columns);
    spread_.SetMaxRows(1);
    for (long col = 1; col <= columns; ++col) {
        const EntryGridColumn &column = definition.columns.at(size_t(col - 1));
        spread_.SetCellText(col, 0, column.header);
        spread_.SetColWidth(col, column.width);
        // Each column gets an entry, also those without a master, so that an index is simply the
        // column number less one.
        masterItems_.append(QString());
    }
    setUpLines(1);
    const int frame = 2 * grid_->frameWidth();
    // The title and one line, then as many lines again as the grid shows at once.
    grid_->setFixedSize(int(spread_.MaxWidth() / SpreadView::kTwipsPerPixel) + frame + grid_->verticalScrollBar()->sizeHint().width(),
                        int(spread_.MaxHeight() / SpreadView::kTwipsPerPixel) + grid_->RowHeightPixels(1) * (kVisibleLines - 1) + frame);
    // The buttons stand over the grid's right edge.
    setMaximumWidth(grid_->width());
}

// Runs while the grid still exists: as a child widget it is deleted only after this body.
EntryGridView::~EntryGridView() { spread_.EndObject(); }

void EntryGridView::Bind(EntryGridRows *rows) {
    // The rows stay the caller's and must outlive their use here. With null, showing does nothing
    // and edits are ignored.
    rows_ = rows;
    ShowLines();
}

void EntryGridView::FillLists(SqliteDatabase *masterDb) {
    for (int col = 1; col <= int(definition_.columns.size()); ++col) {
        const EntryGridColumn &column = definition_.columns.at(size_t(col - 1));
        if (column.kind == EntryGridCellKind::Master)
            masterItems_[col - 1] = MstInfo().MstListItems(masterDb, column.master, 0, 1).join(u'\t');
    }
    // Lines made before the lists were filled have empty combos, so all lines get their types anew
    // and then their values.
    setUpLines(1);
    ShowLines();
}

// Cell types of the rows from firstRow to the last.
void EntryGridView::setUpLines(long firstRow) {
    // An object of the row's table, used just for the lengths and types of its columns, not for
    // data.
    const TableClass row(definition_.RowTable());
    for (long line = firstRow; line <= spread_.MaxRows(); ++line) {
        for (long col = 1; col <= long(definition_.columns.size()); ++col) {
            const EntryGridColumn &column = definition_.columns.at(size_t(col - 1));
            switch (column.kind) {
            case EntryGridCellKind::Selection:
                spread_.SetupCellTypeStatic(col, line, SpreadAlignCenter);
                spread_.SetCellLock(col, line, true);
                spread_.SetCellBackColor(col, line, kSelectionBack);
                break;
            case EntryGridCellKind::Text:
                spread_.SetupCellTypeEdit(col, line, SpreadAlignLeft, row.FieldLength(row.ColIndex(column.column)), 0, 0);
                break;
            case EntryGridCellKind::Number:
                // The lower limit is 0, so entered numbers can't be negative. Computed cells below
                // reach equally far under zero, as a difference may.
                spread_.SetupCellTypeFloat(col, line, SpreadAlignRight,
                                           ColumnMaximum(row.ColType(row.ColIndex(column.column)), column.decimals),
                                           QStringLiteral("0"), column.decimals, false, column.grouped);
                break;
            case EntryGridCellKind::Master:
                spread_.SetupCellTypeCombo(col, line, masterItems_.value(int(col - 1)), true);
                break;
            case EntryGridCellKind::Check: spread_.SetupCellTypeCheck(col, line, true); break;
            case EntryGridCellKind::Computed:
                spread_.SetupCellTypeFloat(col, line, SpreadAlignRight, ColumnMaximum(QStringLiteral("Double"), column.decimals),
                                           QStringLiteral("-") + ColumnMaximum(QStringLiteral("Double"), column.decimals),
                                           column.decimals, false, column.grouped);
                spread_.SetCellLock(col, line, true);
                spread_.SetCellBackColor(col, line, kWorkedOutBack);
                break;
            case EntryGridCellKind::Shown:
                spread_.SetupCellTypeStatic(col, line, SpreadAlignLeft);
                spread_.SetCellLock(col, line, true);
                spread_.SetCellBackColor(col, line, kWorkedOutBack);
                break;
            case EntryGridCellKind::Button:
                spread_.SetupCellTypeButton(col, line, column.header.isEmpty() ? QStringLiteral("…") : column.header);
                break;
            }
            // Comes after the switch so that it applies on top of any kind: a filledIn text column
            // keeps its edit type but is locked and coloured like a computed one.
            if (column.filledIn) {
                spread_.SetCellLock(col, line, true);
                spread_.SetCellBackColor(col, line, kWorkedOutBack);
            }
        }
    }
}

void EntryGridView::ShowLines() {
    if (!rows_) return;
    showing_ = true;
    grid_->BeginUpdate();
    const long before = spread_.MaxRows();
    spread_.SetMaxRows(rows_->LineCount());
    // Only lines that are new need cell types: going from 3 to 5 sets up 4 and 5, and going down
    // sets up none. The values of all lines are written again in either case.
    if (spread_.MaxRows() > before) setUpLines(before + 1);
    for (int line = 1; line <= rows_->LineCount(); ++line) showLine(line);
    grid_->EndUpdate();
    showing_ = false;
}

void EntryGridView::showLine(int line) {
    for (int col = 1; col <= int(definition_.columns.size()); ++col) showCell(line, col);
}

void EntryGridView::showCell(int line, int col) {
    const EntryGridColumn &column = definition_.columns.at(size_t(col - 1));
    const QVariant value = rows_->Value(line, col);
    switch (column.kind) {
    case EntryGridCellKind::Selection:
    // These two kinds hold no value from the rows, so there is nothing to write.
    case EntryGridCellKind::Button: return;
    // Any number other than 0 shows as checked, so a stored 2 looks the same as a 1.
    case EntryGridCellKind::Check: spread_.SetCellValue(col, line, value.toDouble() != 0 ? 1 : 0); return;
    case EntryGridCellKind::Number:
    case EntryGridCellKind::Computed:
        // An empty cell, not a 0, on lines nobody filled.
        spread_.SetCellText(col, line, QString());
        if (value.toDouble() != 0) spread_.SetCellValue(col, line, value.toDouble());
        return;
    case EntryGridCellKind::Text:
    case EntryGridCellKind::Master:
    case EntryGridCellKind::Shown: spread_.SetCellText(col, line, value.toString()); return;
    }
}

void EntryGridView::ShowWorkedOutCells(int line) {
    if (!rows_) return;
    showing_ = true;
    // A line above 0 means that line alone, otherwise all lines. A line past the end shows
    // nothing: 9 of 5 gives first 9 and last 5, and the loop doesn't run.
    const int first = line > 0 ? line : 1;
    const int last = line > 0 ? std::min(line, rows_->LineCount()) : rows_->LineCount();
    for (int shown = first; shown <= last; ++shown)
        for (int col = 1; col <= int(definition_.columns.size()); ++col) {
            if (IsWorkedOut(definition_.columns.at(size_t(col - 1)))) showCell(shown, col);
        }
    showing_ = false;
}

void EntryGridView::onCellChanged(long col, long row) {
    if (showing_ || !rows_ || col < 1 || col > long(definition_.columns.size())) return;
    const EntryGridColumn &column = definition_.columns.at(size_t(col - 1));
    if (IsWorkedOut(column)) return;
    QVariant value = spread_.CellText(col, row);
    // An emptied number cell is stored as 0, the counterpart of showCell, which shows 0 as an
    // empty cell.
    if (column.kind == EntryGridCellKind::Number) value = value.toString().isEmpty() ? 0.0 : spread_.CellValue(col, row);
    if (column.kind == EntryGridCellKind::Check) value = spread_.CellValue(col, row) != 0 ? 1.0 : 0.0;
    // Editing the last line gives an empty one below it; only that line is touched, the cell's
    // editor may still be closing.
    if (rows_->SetValue(int(row), int(col), value)) showAddedLines();
    // Sent after the value is stored, so a listener that computes from the rows already finds the
    // new one.
    emit LineEdited(int(row));
}

void EntryGridView::showAddedLines() {
    if (!rows_ || spread_.MaxRows() >= rows_->LineCount()) return;
    showing_ = true;
    const long before = spread_.MaxRows();
    spread_.SetMaxRows(rows_->LineCount());
    setUpLines(before + 1);
    for (int line = int(before) + 1; line <= rows_->LineCount(); ++line) showLine(line);
    showing_ = false;
}

void EntryGridView::CommitEdit() {
    QWidget *focus = QApplication::focusWidget();
    // Taking the focus from the cell's editor ends the edit and hands its text on. The focus is
    // left alone when it lies outside the grid, so a field elsewhere on the screen doesn't lose
    // it.
    if (grid_->IsEditingCell() && focus && grid_->isAncestorOf(focus)) focus->clearFocus();
}

void EntryGridView::showEditMenu(const QPoint &at) {
    // A scroll area reports the place in its viewport.
    const QModelIndex index = grid_->indexAt(at);
    const int col = index.column() + 1, line = index.row() + 1;
    if (!index.isValid() || col > int(definition_.columns.size()) ||
        definition_.columns.at(size_t(col - 1)).kind != EntryGridCellKind::Master)
        return;
    // Must come before the text is read from rows_ below, or text still being typed would be
    // missing from it.
    CommitEdit();
    spread_.MoveActiveCell(col, line);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuGridEdit"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("マスタ表示(&M)"), this, [this, col, line] { emit MasterRequested(col, line); })
        ->setObjectName(QStringLiteral("ID_EDIT_MST"));
    const QString text = rows_ ? rows_->Value(line, col).toString() : QString();
    // The text is captured as it is now, so the signal carries what the menu was opened on. Blank
    // text leaves the entry disabled.
    QAction *add = menu->addAction(QStringLiteral("マスタへ逆登録"), this, [this, col, line, text] { emit RegisterRequested(col, line, text); });
    add->setObjectName(QStringLiteral("ID_EDIT_ADDMST"));
    add->setEnabled(!text.trimmed().isEmpty());
    menu->popup(grid_->viewport()->mapToGlobal(at));
}

void EntryGridView::insertLine() {
    // The buttons take no focus: a cell still being typed would be lost in the reshaped grid.
    CommitEdit();
    // A refused insertion leaves the grid as it is and sends no signal.
    if (!rows_ || !rows_->InsertLine(int(grid_->ActiveRow()))) return;
    ShowLines();
    emit LinesChanged();
    grid_->setFocus();
}

void EntryGridView::deleteLine() {
    CommitEdit();
    // With lineDeleting set, the view only asks: whoever receives the signal deletes the line and
    // has it shown. The line is checked against the rows first, so no request goes out for a line
    // that isn't there.
    if (definition_.lineDeleting) {
        if (rows_ && grid_->ActiveRow() >= 1 && grid_->ActiveRow() <= rows_->LineCount()) emit DeleteLineRequested(int(grid_->ActiveRow()));
        return;
    }
    if (!rows_ || !rows_->DeleteLine(int(grid_->ActiveRow()))) return;
    ShowLines();
    // Sent after ShowLines, so listeners find the grid and the rows in step.
    emit LinesChanged();
    grid_->setFocus();
}

/*
 * Edits the breakdown behind a 格差率 in a grid of lines, each with a condition, a 和積 mode and a
 * content and difference per example, above a total row. model_ holds the breakdown and the grid
 * is its display: onCellChanged carries the user's edits into the model, and the show methods
 * write the model back to the cells. PrepareForm opens the databases, builds the grid and loads
 * the model, in that order, and then sets open_, without which the handlers do nothing. done()
 * closes the model, which yields the text ShowForm returns.
 */
#include "entry/ui/frmDlgKobetu.h"

#include "grid/SpreadCellFormat.h"
#include "grid/ui/SpreadModel.h"
#include "grid/ui/SpreadView.h"
#include "app/ui/ControlRoutines.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "data/DbError.h"
#include "masters/clsMstInfo.h"
#include "masters/ui/frmMst.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kSameConditionHint =
    QStringLiteral("※条件が空欄の場合は、同じ条件とみなしますので連続して同じ条件を入力する必要はありません。");
// Combo items are separated by tabs. The order matters: onCellChanged takes index 1 for the
// product, and showWasekiCell selects by the same index.
const QString kWasekiItems = QStringLiteral("和\t積");

// Colours as &H00BBGGRR.
constexpr long kTotalBack = 255;  // red
constexpr long kTotalFore = 0xFFFFFF;
constexpr long kLockedBack = 0xE0E0E0;
// Given as a back colour when a 和積 cell is unlocked, to take off the grey it had while locked.
constexpr long kOwnColour = -1;

// Widths in characters of the grid's font ("0").
constexpr double kConditionWidth = 19;
constexpr double kWasekiWidth = 5;
constexpr double kContentWidth = 28;
constexpr double kDifferenceWidth = 9;

// The last row of the grid. Rows 1 to kTotalRow - 1 are the lines of the breakdown, and row 0 is
// the header.
constexpr long kTotalRow = Kobetu::kTotalLine;

// "999" with as many nines after the point as the cell takes.
QString differenceLimit(long decimals, bool negative) {
    // Two decimals give "999.99" and "-999.99"; none gives "999" without a point.
    QString limit = QStringLiteral("999");
    if (decimals > 0) limit += u'.' + QString(static_cast<int>(decimals), u'9');
    return negative ? u'-' + limit : limit;
}

}  // namespace

frmDlgKobetu::frmDlgKobetu(QWidget *parent)
    : ScreenDialog(QStringLiteral("frmDlgKobetu"), QStringLiteral("格差率算出"), parent),
      // The master screen shows the folder of the case being valued.
      picker_([this](const QString &master, qint32 division) { return frmMst::Pick(folder_, master, division); }) {
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    insertAction_ = toolBar->addAction(QStringLiteral("行挿入"));
    insertAction_->setObjectName(QStringLiteral("ID_行挿入"));
    deleteAction_ = toolBar->addAction(QStringLiteral("行削除"));
    deleteAction_->setObjectName(QStringLiteral("ID_行削除"));
    connect(insertAction_, &QAction::triggered, this, &frmDlgKobetu::insertLine);
    connect(deleteAction_, &QAction::triggered, this, &frmDlgKobetu::deleteLine);

    hint_ = new QLabel(kSameConditionHint, this);
    hint_->setObjectName(QStringLiteral("lblHint"));
    hint_->setWordWrap(true);

    grid_ = new SpreadView(this);
    grid_->setObjectName(QStringLiteral("spdKobetu"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // spread_ writes to the cells of this grid from here until EndObject in the destructor, so the
    // grid must exist first.
    spread_.StartObject(grid_);
    connect(grid_, &SpreadView::Change, this, &frmDlgKobetu::onCellChanged);
    connect(grid_, &SpreadView::ActiveCellChanged, this, &frmDlgKobetu::onCellEntered);
    connect(grid_, &QWidget::customContextMenuRequested, this, &frmDlgKobetu::onContextMenu);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("cmdOK"));
    cancelButton_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {okButton_, cancelButton_}) {
        // Enter belongs to the grid.
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
    }
    // Both buttons end in done(), which tells them apart by the result code and does the saving.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto *page = new QVBoxLayout;
    page->setContentsMargins(12, 8, 12, 12);
    page->setSpacing(8);
    page->addWidget(hint_);
    page->addWidget(grid_);
    page->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addLayout(page);
    // The dialog takes its size from its contents, and so follows the grid when buildGrid gives it
    // another fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

frmDlgKobetu::~frmDlgKobetu() {
    // Covers a dialog that was prepared but never closed through done(). The grid is still alive
    // here, since child widgets are deleted later, by the base class.
    closeDatabases();
    spread_.EndObject();
}

QString frmDlgKobetu::ShowForm(const QString &strFolder, int intKakusaKbn, qint32 lngCode, qint32 lngBknCode,
                               double dblRitu, int intWaseki, long lngKeta, long lngJireiCount) {
    // An empty text also stands for a dialog that could not be opened. The return value of exec()
    // is not needed, because done() has passed the user's choice to the model and stored the text
    // in result_.
    if (!PrepareForm(strFolder, intKakusaKbn, lngCode, lngBknCode, dblRitu, intWaseki, lngKeta, lngJireiCount))
        return QString();
    exec();
    return result_;
}

bool frmDlgKobetu::PrepareForm(const QString &strFolder, int intKakusaKbn, qint32 lngCode, qint32 lngBknCode,
                               double, int intWaseki, long lngKeta, long lngJireiCount) {
    // The dialog can be prepared more than once, so whatever an earlier call left open is closed
    // and reset first.
    closeDatabases();
    open_ = false;
    result_.clear();
    folder_ = strFolder;
    // Has to precede buildGrid, which asks the model for the number of columns, examples and
    // decimals.
    model_.emplace(intKakusaKbn, lngCode, lngBknCode, intWaseki, lngKeta, static_cast<int>(lngJireiCount));
    const KobetuClassInfo info = model_->ClassInfo();
    setWindowTitle(info.caption.isEmpty() ? QStringLiteral("格差率算出") : info.caption);
    hint_->setVisible(info.showsConditions);

    // Without the case database there is nothing to load or save. open_ is still false on this way
    // out, so done() will not touch the missing connection.
    if (!OpenDatabaseByKind(caseDb_, strFolder, DatabaseKind::kCase, true)) {
        ShowErrorBox(this, {DbError::kGeneral, QStringLiteral("%1 の事件データベースを開けません。").arg(strFolder)});
        return false;
    }
    // Without the masters the lists stay empty; the breakdown still works.
    OpenDatabaseByKind(mstDb_, strFolder, DatabaseKind::kMaster, false);
    // Comes after the master database is opened, because the condition lists are filled from it
    // while the grid is built.
    buildGrid();
    if (!model_->Load(*caseDb_)) {
        // Closing would save the empty breakdown over the stored one: the dialog does not open.
        ShowErrorBox(this, caseDb_->lastError());
        closeDatabases();
        return false;
    }
    showAll();
    // From here on the model is loaded and the case database is open; the handlers and done() rely
    // on both whenever open_ is true.
    open_ = true;

    PrepareFocusOrder();
    // The condition column is hidden for classes without conditions, so the cursor starts on the
    // first content column there.
    spread_.MoveActiveCell(info.showsConditions ? kConditionCol : kContentCol, 1);
    // Fills the starting cell's list directly, whether or not the move above reported a change of
    // cell.
    onCellEntered(grid_->ActiveCol(), grid_->ActiveRow());
    grid_->setFocus();
    return true;
}

void frmDlgKobetu::buildGrid() {
    const KobetuClassInfo info = model_->ClassInfo();
    const int examples = model_->ExampleCount();
    const long decimals = model_->DifferenceDecimals();

    grid_->BeginUpdate();
    // Start from empty cells: a dialog prepared again may have another class.
    spread_.SetMaxRows(0);
    spread_.SetMaxCols(0);
    spread_.SetMaxCols(model_->ColumnCount());
    spread_.SetMaxRows(kTotalRow);

    spread_.SetCellText(kConditionCol, 0, QStringLiteral("条件"));
    spread_.SetCellText(kWasekiCol, 0, QStringLiteral("和積"));
    spread_.SetColWidth(kConditionCol, kConditionWidth);
    spread_.SetColWidth(kWasekiCol, kWasekiWidth);
    fillConditionLists();
    spread_.SetupCellTypeStatic(kConditionCol, kTotalRow, SpreadAlignLeft);
    spread_.SetCellLock(kConditionCol, kTotalRow, true);
    spread_.SetCellBackColor(kConditionCol, kTotalRow, kLockedBack);
    // The total row has a mode of its own, shown in the same combo as on the lines but locked: the
    // user can read it here and not change it.
    spread_.SetupCellTypeCombo(kWasekiCol, kTotalRow, kWasekiItems, false);
    spread_.SetCellAlign(kWasekiCol, kTotalRow, SpreadAlignCenter);
    spread_.SetCellLock(kWasekiCol, kTotalRow, true);
    spread_.SetCellBackColor(kWasekiCol, kTotalRow, kLockedBack);

    // Without conditions the content column takes over the width of the two hidden ones: 28 + 19 +
    // 5 = 52 characters. With one example the columns then add up to 61 characters either way.
    const double contentWidth = kContentWidth + (info.showsConditions ? 0 : kConditionWidth + kWasekiWidth);
    for (int example = 1; example <= examples; ++example) {
        const long content = KobetuModel::ContentColumn(example);
        const long difference = content + 1;
        spread_.SetCellText(content, 0, model_->ContentHeader(example));
        spread_.SetCellText(difference, 0, QStringLiteral("格差"));
        spread_.SetColWidth(content, contentWidth);
        spread_.SetColWidth(difference, kDifferenceWidth);
        for (long row = 1; row < kTotalRow; ++row) {
            // The list starts empty and is filled when the cell is entered, as it depends on the
            // condition in effect by then. The cell also takes free text.
            spread_.SetupCellTypeCombo(content, row, QString(), true);
            spread_.SetupCellTypeFloat(difference, row, SpreadAlignRight, differenceLimit(decimals, false),
                                       differenceLimit(decimals, true), decimals, false, false);
        }
        spread_.SetupCellTypeStatic(content, kTotalRow, SpreadAlignLeft);
        spread_.SetCellLock(content, kTotalRow, true);
        spread_.SetCellBackColor(content, kTotalRow, kLockedBack);
        spread_.SetupCellTypeStatic(difference, kTotalRow, SpreadAlignRight);
        spread_.SetCellLock(difference, kTotalRow, true);
        spread_.SetCellBackColor(difference, kTotalRow, kTotalBack);
        spread_.SetCellForeColor(difference, kTotalRow, kTotalFore);
    }
    // The two columns are hidden, not left out, so content and difference columns have the same
    // numbers for every class.
    spread_.SetCellHidden(kConditionCol, ClaSpread::kNone, !info.showsConditions);
    spread_.SetCellHidden(kWasekiCol, ClaSpread::kNone, !info.showsConditions);
    grid_->EndUpdate();

    // The whole grid at once, without scrolling.
    const int frame = 2 * grid_->frameWidth();
    // The spread measures in twips, the widget in pixels; the frame is added for both sides.
    grid_->setFixedSize(int(spread_.MaxWidth() / SpreadView::kTwipsPerPixel) + frame,
                        int(spread_.MaxHeight() / SpreadView::kTwipsPerPixel) + frame);
}

void frmDlgKobetu::fillConditionLists() {
    // Each line offers the same conditions. Both ways into this method are followed by showAll,
    // which sets the selection of each line again.
    const QString items = KobetuModel::ConditionItems(mstDb_.get()).join(u'\t');
    for (long row = 1; row < kTotalRow; ++row) spread_.SetupCellTypeCombo(kConditionCol, row, items, false);
}

void frmDlgKobetu::showLine(int line) {
    const KobetuLine current = model_->Line(line);
    // Cleared first, so that a line without a condition of its own shows none, even when another
    // line stood in this row before an insertion or deletion.
    spread_.SetCellCboSelIndex(kConditionCol, line, -1);
    if (current.hasCondition) spread_.SetCellCboSelCode(kConditionCol, line, current.conditionCode);
    showWasekiCell(line);
    for (int example = 1; example <= model_->ExampleCount(); ++example) {
        const long content = KobetuModel::ContentColumn(example);
        // Examples count from 1 and the lists from 0. value() gives an empty text when a list is
        // shorter than the number of examples.
        spread_.SetCellText(content, line, current.contents.value(example - 1));
        // A text the number cell cannot read must not leave the old value behind.
        spread_.SetCellText(content + 1, line, QString());
        spread_.SetCellText(content + 1, line, current.differences.value(example - 1));
    }
}

void frmDlgKobetu::showWasekiCell(int line) {
    if (line == kTotalRow) {
        spread_.SetCellCboSelIndex(kWasekiCol, line, model_->TotalWaseki());
        return;
    }
    const KobetuLine current = model_->Line(line);
    // Only a line with a condition of its own can choose a mode. On any other line the cell
    // becomes plain, empty and locked, so the cell type has to be set again whenever the condition
    // comes or goes.
    if (current.hasCondition) {
        spread_.SetupCellTypeCombo(kWasekiCol, line, kWasekiItems, false);
        spread_.SetCellAlign(kWasekiCol, line, SpreadAlignCenter);
        spread_.SetCellLock(kWasekiCol, line, false);
        spread_.SetCellBackColor(kWasekiCol, line, kOwnColour);
        spread_.SetCellCboSelIndex(kWasekiCol, line, current.waseki);
    } else {
        spread_.SetupCellTypeStatic(kWasekiCol, line, SpreadAlignCenter);
        spread_.SetCellText(kWasekiCol, line, QString());
        spread_.SetCellLock(kWasekiCol, line, true);
        spread_.SetCellBackColor(kWasekiCol, line, kLockedBack);
    }
}

void frmDlgKobetu::showTotal(int example) {
    // The total stands in the example's difference column, one to the right of its content column.
    spread_.SetCellText(KobetuModel::ContentColumn(example) + 1, kTotalRow, model_->TotalText(example));
}

void frmDlgKobetu::showAll() {
    grid_->BeginUpdate();
    for (int line = 1; line < kTotalRow; ++line) showLine(line);
    // The total row has no condition or contents to show, so it gets just its mode and, below, one
    // total per example.
    showWasekiCell(kTotalRow);
    for (int example = 1; example <= model_->ExampleCount(); ++example) showTotal(example);
    grid_->EndUpdate();
}

// Content and difference columns come in pairs from column 3 on: columns 3 and 4 both give 1,
// since (4 - 1) / 2 is cut to 1, and columns 5 and 6 give 2. Not meant for the condition and 和積
// columns.
int frmDlgKobetu::exampleOf(long col) const { return static_cast<int>((col - 1) / 2); }

// Within a pair the content has the odd column and the difference the even one: 4, 6 and so on.
bool frmDlgKobetu::isDifferenceCol(long col) const { return col > kWasekiCol && col % 2 == 0; }

void frmDlgKobetu::onCellChanged(long col, long row) {
    // The header and the total row are no lines of the breakdown, and writes made before the model
    // is loaded are not the user's.
    if (!open_ || row < 1 || row >= kTotalRow) return;
    const int line = static_cast<int>(row);
    if (col == kConditionCol) {
        qint32 code = 0;
        QString text;
        // A text that is no condition item, such as an emptied cell, takes the line's own
        // condition away.
        if (KobetuModel::ParseConditionItem(spread_.CellText(col, row), &code, &text))
            model_->SetCondition(line, code, text);
        else
            model_->ClearCondition(line);
        // The new condition counts at the next total, as a changed mode does.
        showWasekiCell(line);
    } else if (col == kWasekiCol) {
        // Whatever is not index 1 counts as a sum, including a combo with nothing selected.
        model_->SetWaseki(line, spread_.CellCboSelIndex(col, row) == 1 ? Kobetu::kProduct : Kobetu::kSum);
    } else if (isDifferenceCol(col)) {
        // The model takes the value first, because the total shown next is worked out from it. One
        // example's difference leaves the totals of the others alone, so a single total is
        // refreshed.
        model_->SetDifference(line, exampleOf(col), spread_.CellText(col, row));
        showTotal(exampleOf(col));
    } else if (col > kWasekiCol) {
        model_->SetContent(line, exampleOf(col), spread_.CellText(col, row));
    }
}

void frmDlgKobetu::onCellEntered(long col, long row) {
    // The content list follows the condition in effect on the line, as it is when the cell is entered.
    if (!open_ || col <= kWasekiCol || isDifferenceCol(col) || row < 1 || row >= kTotalRow) return;
    // Replaces the list on each entry, so that a condition changed on this line or on one above is
    // taken into account. Also called directly after the master has been edited.
    spread_.SetCellCboData(col, row, model_->ContentItems(mstDb_.get(), static_cast<int>(row)).join(u'\t'));
}

void frmDlgKobetu::onContextMenu(const QPoint &position) {
    const QModelIndex index = grid_->indexAt(position);
    if (!index.isValid()) return;
    // Qt indexes count from 0, the spread from 1: index column 2 is grid column 3.
    const long col = index.column() + 1;
    const long row = index.row() + 1;
    // The clicked cell becomes the active one first, since copying, pasting and deleting are given
    // the grid and not a position.
    spread_.MoveActiveCell(col, row);
    QMenu *menu = EditMenu(col, row);
    menu->exec(grid_->viewport()->mapToGlobal(position));
    // The menu is a child of the dialog and would otherwise pile up with each right click until
    // the dialog goes.
    menu->deleteLater();
}

QMenu *frmDlgKobetu::EditMenu(long col, long row) {
    auto *menu = new QMenu(QStringLiteral("編集(&E)"), this);
    // Adds one command and returns its action, so that a shortcut can be attached. The connection
    // keeps its own copy of run, which is why the commands below may outlive this call.
    auto add = [&](const QString &text, const std::function<void()> &run, bool enabled = true) {
        QAction *action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    add(QStringLiteral("コピー(&C)"), [this] { CopyToClipboard(grid_); })->setShortcut(QKeySequence::Copy);
    const QMimeData *clipboard = QApplication::clipboard()->mimeData();
    // Paste is judged when the menu is built: it is greyed unless the clipboard holds some text.
    add(QStringLiteral("貼り付け(&V)"), [this] { PasteFromClipboard(grid_); },
        clipboard && clipboard->hasText() && !clipboard->text().isEmpty())
        ->setShortcut(QKeySequence::Paste);
    add(QStringLiteral("削除(&D)"), [this] { DeleteSelection(grid_); });
    add(QStringLiteral("全て選択(&S)"), [this] { SelectAllText(grid_); });
    // The selection is dropped by shrinking it to the active cell.
    add(QStringLiteral("選択の解除(&E)"), [this] {
        const long activeCol = grid_->ActiveCol();
        const long activeRow = grid_->ActiveRow();
        grid_->SelectBlock({activeCol, activeRow, activeCol, activeRow});
    });
    menu->addSeparator();
    // The menu can be asked for before the dialog is prepared, when there is no model; an empty
    // master then leaves both master commands greyed.
    const KobetuCellMaster master = model_ && open_ ? model_->CellMaster(int(col), int(row)) : KobetuCellMaster{};
    // Locked cells, such as those of the total row, must not be filled from a master.
    const bool hasMaster = !master.master.isEmpty() && !spread_.CellLock(col, row);
    // A divided master takes typed entries only into a division.
    const bool registrable = hasMaster && col > kWasekiCol && !spread_.CellText(col, row).isEmpty() &&
                             (MstInfo().KbnMstCode(master.master) <= 0 || master.division != 0);
    add(QStringLiteral("マスタ表示(&M)"), [this, col, row] { ShowMaster(col, row); }, hasMaster);
    add(QStringLiteral("マスタへ逆登録"), [this, col, row] { RegisterToMaster(col, row); }, registrable);
    return menu;
}

void frmDlgKobetu::ShowMaster(long col, long row) {
    if (!open_ || spread_.CellLock(col, row)) return;
    const KobetuCellMaster master = model_->CellMaster(int(col), int(row));
    if (master.master.isEmpty()) return;
    // Without a picker, or when nothing was chosen, the text is empty and the cell keeps its
    // value.
    const QString picked = picker_ ? picker_(master.master, master.division) : QString();
    // The master may have changed on its screen.
    fillConditionLists();
    // The pick is written after the lists and cells are renewed: takeUserText looks a condition up
    // in the cell's list, and one just added on the master screen would be missing from the old
    // list.
    showAll();
    if (!picked.isEmpty()) takeUserText(col, row, picked);
    onCellEntered(grid_->ActiveCol(), grid_->ActiveRow());
    grid_->setFocus();
}

void frmDlgKobetu::RegisterToMaster(long col, long row) {
    // The condition and 和積 columns are shut out: text is added from the example columns only.
    if (!open_ || col <= kWasekiCol || spread_.CellLock(col, row)) return;
    const KobetuCellMaster master = model_->CellMaster(int(col), int(row));
    const QString text = spread_.CellText(col, row);
    if (master.master.isEmpty() || text.isEmpty()) return;
    MstInfo().AddMst(mstDb_.get(), master.master, master.division, text);
    // Fetches the cell's list again, so that the new entry can be offered at once.
    onCellEntered(col, row);
}

void frmDlgKobetu::takeUserText(long col, long row, const QString &text) {
    QString cellText = text;
    if (col == kConditionCol) {
        // The master screen hands back the code or the text of a condition: find its item.
        bool numeric = false;
        // The text may be a bare code: "12" matches the item whose code is 12. When it is not a
        // number, numeric stays false and the code is not compared, or a failed conversion's 0
        // could match an item with code 0.
        const qint32 code = text.trimmed().toInt(&numeric);
        cellText.clear();
        for (const QString &item : spread_.CellCboData(col, row).split(u'\t')) {
            qint32 itemCode = 0;
            QString itemText;
            if (!KobetuModel::ParseConditionItem(item, &itemCode, &itemText)) continue;
            if (item == text || itemText == text || (numeric && itemCode == code)) {
                cellText = item;
                break;
            }
        }
        // A pick that is not in the list is dropped, and the line keeps the condition it had.
        if (cellText.isEmpty()) return;
    }
    // Through the user's way of writing a cell, so that the breakdown hears of it.
    grid_->Model()->editCell(col, row, cellText);
}

void frmDlgKobetu::insertLine() {
    // The command works on the line of the active cell; the total row can neither move nor be
    // deleted.
    const long line = grid_->ActiveRow();
    if (!open_ || line < 1 || line >= kTotalRow) return;
    if (!askForLine(static_cast<int>(line), QStringLiteral("行目に行を挿入しても良いですか？"))) return;
    model_->InsertLine(static_cast<int>(line));
    // The lines below have moved, so the whole grid is written again from the model, totals
    // included.
    showAll();
}

void frmDlgKobetu::deleteLine() {
    const long line = grid_->ActiveRow();
    if (!open_ || line < 1 || line >= kTotalRow) return;
    if (!askForLine(static_cast<int>(line), QStringLiteral("行目を削除しても良いですか？"))) return;
    // The model is changed first and the grid redrawn from it; deleting rows in the grid itself
    // would leave the two apart.
    model_->DeleteLine(static_cast<int>(line));
    showAll();
}

bool frmDlgKobetu::askForLine(int line, const QString &question) {
    grid_->SelectBlock({-1, line, -1, line});
    return ShowMessage(this, {QMessageBox::Question, QString(), QString::number(line) + question,
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}) == QMessageBox::Ok;
}

void frmDlgKobetu::done(int result) {
    // A value still being typed belongs to the breakdown.
    QWidget *focus = QApplication::focusWidget();
    // Taking the focus away ends the edit and writes the value to the cell. This must happen while
    // open_ is still true, or onCellChanged would ignore it and the last value would be lost.
    if (grid_->IsEditingCell() && focus && grid_->isAncestorOf(focus)) focus->clearFocus();
    if (open_) {
        // Reset before the model is closed, so that a second call cannot save again.
        open_ = false;
        bool saved = false;
        // Called for cancelling as well; the flag tells the model whether the user accepted, and
        // its answer becomes the result in both cases.
        result_ = model_->Close(*caseDb_, result == QDialog::Accepted, &saved);
        // The error is read from the connection, so this comes before the databases are closed.
        // The dialog still closes after the message.
        if (!saved) ShowErrorBox(this, caseDb_->lastError());
        closeDatabases();
    }
    FocusOrder().ClearControl();
    // Comes last because it ends exec(), after which ShowForm returns result_.
    ScreenDialog::done(result);
}

void frmDlgKobetu::closeDatabases() {
    // Reached from PrepareForm, done() and the destructor, so it also runs when nothing is open.
    CloseDatabase(caseDb_, true);
    CloseDatabase(mstDb_, true);
}

/*
 * Lets the user pick a master in a tree, edits its rows in a grid and writes them back through
 * MasterEditor. editor_ knows which master and division are chosen, while the grid alone holds the
 * edits, so each change of master or division must run Save_Data before the editor moves on and
 * loadGrid replaces the rows. Imports put their rows into the grid through fillGrid and reach the
 * database with the next save. In selection mode ShowModalSelection waits in an event loop,
 * ReturnChoice stores the chosen text and closes the screen, and OnClosing ends the wait. A
 * restore must drop the editor and close the database first, and builds both again afterwards.
 */
#include "masters/ui/frmMst.h"

#include "grid/SpreadCellFormat.h"
#include "grid/SpreadSortOrder.h"
#include "grid/ui/SpreadView.h"
#include "app/CodeLabelledItem.h"
#include "app/FormSettings.h"
#include "app/ui/AppIcons.h"
#include "app/ui/BrowseForFolder.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "foundation/AppSettingsStore.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "maintenance/BackupSet.h"
#include "maintenance/ui/FrmBackupRestore.h"
#include "masters/clsMstInfo.h"
#include "masters/ui/frmBunEdit.h"
#include "masters/ui/frmFdRead.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Twips per pixel for the saved width of the left pane: ShowForm divides by it and OnClosing
// multiplies, so the default of 3495 gives 233 pixels and is stored as 3495 again.
constexpr int kTwips = 15;
constexpr int kTwipsPerPoint = 20;
constexpr int kDefaultLeftPane = 3495;  // twips
const QString kCloseWithoutSaving = QStringLiteral("マスタを保存できませんでした。変更を破棄して閉じますか？");

// The screen's own tool bar, in order.
const std::vector<std::pair<const char *, const char *>> &toolDefinitions() {
    // The first text of a pair becomes both the action's object name and the id handed to Command,
    // so a new entry also needs a branch there. Both are UTF-8 and are decoded in buildToolBar.
    static const std::vector<std::pair<const char *, const char *>> tools = {
        {"ID_FILE_SAVE", "保存"},          {"ID_FILE_CLOSE", "閉じる"},      {"ID_EDIT_ROWINSERT", "行挿入"},
        {"ID_EDIT_ROWDELETE", "行削除"},   {"ID_DATA_SORTACE", "昇順"},      {"ID_DATA_SORTDEC", "降順"},
        {"ID_TOOL_BACKUP", "バックアップ"}, {"ID_TOOL_RESTOR", "復元"},
    };
    return tools;
}

// A key, a composed text or a double click by which the user starts to write into the grid.
bool writesIntoGrid(QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tested before the modifiers, because Ctrl+V would otherwise be turned away by the next
        // line and F2 has no printable text.
        if (key->matches(QKeySequence::Paste) || key->key() == Qt::Key_F2) return true;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        // Arrow keys carry no text, and Enter, Tab or Backspace carry a control character, so
        // moving about the grid does not count as writing.
        return !key->text().isEmpty() && key->text().at(0).isPrint();
    }
    case QEvent::InputMethod: {
        const auto *input = static_cast<QInputMethodEvent *>(event);
        // The preedit text counts too, so the first keystroke of a Japanese composition is caught
        // and not only its commit.
        return !input->commitString().isEmpty() || !input->preeditString().isEmpty();
    }
    case QEvent::MouseButtonDblClick: return true;
    default: return false;
    }
}

// Ids that Command accepts without a word. An id that is neither listed here nor handled there
// brings up the error box saying that the command does not exist.
bool doesNothingHere(const QString &id) {
    static const QStringList ids = {"ID_FILE_NEW",    "ID_FOLDER_OPEN",     "ID_FOLDER_CLOSE",  "ID_FILE_PREVIEW",
                                    "ID_FILE_PRINT",  "ID_FILE_STYLE",      "ID_FILE_EXIT",     "ID_EDIT_COPY",
                                    "ID_EDIT_RENAME", "ID_EDIT_SELECT",     "ID_EDIT_SELECTAS", "ID_EDIT_SELECTCLA",
                                    "ID_VIEW_TOOLBAR", "ID_VIEW_STATUSBAR", "ID_TOOL_OPTION"};
    return ids.contains(id);
}

}  // namespace

frmMst::frmMst(QWidget *parent) : ScreenForm(QStringLiteral("frmMst"), QStringLiteral("マスタ"), parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildToolBar(layout);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    leftLayout->addWidget(new QLabel(QStringLiteral("リスト"), left));
    tree_ = new QTreeWidget(left);
    tree_->setObjectName(QStringLiteral("tvwMst"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    // Catalogue numbers start at 1 and the items are added in that order, so master n is top-level
    // item n - 1. ChooseMaster relies on this when it marks an item, so the tree must not be
    // sorted or filtered.
    for (int n = 1; n <= MstInfo().Count(); ++n) {
        auto *item = new QTreeWidgetItem(tree_, {MstInfo().Key(n)});
        // The number is stored behind a "$", for example "$3"; the click handlers cut off the
        // first character with mid(1) and get 3.
        item->setData(0, Qt::UserRole + 1, QStringLiteral("$%1").arg(n));
        const qint32 kind = MstInfo().KbnMstCode(n);
        item->setIcon(0, AppIcons::Icon(kind == -1 ? QStringLiteral("ID_MST_TEXT")
                                         : kind > 0 ? QStringLiteral("ID_MST_DIVIDED")
                                                    : QStringLiteral("ID_MST_LIST")));
    }
    leftLayout->addWidget(tree_);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(4, 4, 4, 4);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("名前："), right));
    nameLabel_ = new QLabel(right);
    nameLabel_->setObjectName(QStringLiteral("lblName"));
    QFont bold = nameLabel_->font();
    bold.setBold(true);
    nameLabel_->setFont(bold);
    heading->addWidget(nameLabel_);
    heading->addSpacing(24);
    heading->addWidget(new QLabel(QStringLiteral("フォルダ："), right));
    folderLabel_ = new QLabel(right);
    folderLabel_->setObjectName(QStringLiteral("lblFolder"));
    heading->addWidget(folderLabel_, 1);
    rightLayout->addLayout(heading);

    auto *divisionRow = new QHBoxLayout;
    divisionLabel_ = new QLabel(QStringLiteral("区分："), right);
    division_ = new QComboBox(right);
    division_->setObjectName(QStringLiteral("cboKbn"));
    division_->setMinimumWidth(240);
    divisionHint_ = new QLabel(QStringLiteral("区分のあるマスタの場合は、区分を選択してください。"), right);
    divisionRow->addWidget(divisionLabel_);
    divisionRow->addWidget(division_);
    divisionRow->addWidget(divisionHint_, 1);
    rightLayout->addLayout(divisionRow);

    chooseHint_ = new QLabel(QStringLiteral("左のリストから表示したいマスタをクリックしてください。"), right);
    rightLayout->addWidget(chooseHint_);
    view_ = new SpreadView(right);
    view_->setObjectName(QStringLiteral("sprMst"));
    // The grid wrapper has to be bound to the view before setUpColumns or loadGrid uses it; the
    // destructor undoes the binding.
    grid_.StartObject(view_);
    // The filter sits on both the view and its viewport, because keys and composed text go to the
    // widget with the focus while mouse events of a scroll area arrive at the viewport.
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);
    rightLayout->addWidget(view_, 1);

    auto *buttons = new QHBoxLayout;
    tickAllButton_ = new QPushButton(QStringLiteral("全選択"), right);
    tickAllButton_->setObjectName(QStringLiteral("cmdAllSelect"));
    untickButton_ = new QPushButton(QStringLiteral("解除"), right);
    untickButton_->setObjectName(QStringLiteral("cmdAllClear"));
    diskButton_ = new QPushButton(QStringLiteral("FD/CD読込"), right);
    diskButton_->setObjectName(QStringLiteral("cmdFdRead"));
    otherButton_ = new QPushButton(QStringLiteral("評価ｼｽﾃﾑから読込"), right);
    otherButton_->setObjectName(QStringLiteral("cmdHyokaRead"));
    returnButton_ = new QPushButton(QStringLiteral("評価書へ代入(複数選択可)"), right);
    returnButton_->setObjectName(QStringLiteral("cmdReturn"));
    for (QPushButton *button : {tickAllButton_, untickButton_, diskButton_, otherButton_, returnButton_}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    rightLayout->addLayout(buttons);

    splitter_ = new QSplitter(this);
    splitter_->addWidget(left);
    splitter_->addWidget(right);
    splitter_->setStretchFactor(1, 1);
    layout->addWidget(splitter_, 1);

    // Everything that depends on the master or the mode starts hidden: ShowForm decides on the
    // return button, ChooseMaster on the division widgets and loadGrid on the other buttons.
    for (QWidget *hidden : {static_cast<QWidget *>(divisionLabel_), static_cast<QWidget *>(division_),
                            static_cast<QWidget *>(divisionHint_), static_cast<QWidget *>(tickAllButton_),
                            static_cast<QWidget *>(untickButton_), static_cast<QWidget *>(diskButton_),
                            static_cast<QWidget *>(otherButton_), static_cast<QWidget *>(returnButton_)})
        hidden->hide();

    // One double click can raise both itemClicked and itemActivated. The second call does no harm,
    // since ChooseMaster returns at once for a master that is already shown and read.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        ChooseMaster(item->data(0, Qt::UserRole + 1).toString().mid(1).toInt());
    });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        ChooseMaster(item->data(0, Qt::UserRole + 1).toString().mid(1).toInt());
    });
    // activated is emitted only when the user picks an item, so clear, addItems and
    // setCurrentIndex in this code do not call ChooseDivisionItem again.
    connect(division_, &QComboBox::activated, this, &frmMst::ChooseDivisionItem);
    connect(view_, &SpreadView::Change, this, &frmMst::onCellChanged);
    connect(view_, &SpreadView::ButtonClicked, this, &frmMst::onButton);
    connect(tickAllButton_, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(untickButton_, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(otherButton_, &QPushButton::clicked, this, &frmMst::importFromOtherInstallation);
    connect(diskButton_, &QPushButton::clicked, this, &frmMst::importFromDisk);
    connect(returnButton_, &QPushButton::clicked, this, &frmMst::ReturnChoice);
}

// Ends a wait still running in ShowModalSelection, then unbinds the grid while view_ still exists:
// the child widgets are deleted later, by the QWidget base destructor.
frmMst::~frmMst() {
    if (waiting_) waiting_->quit();
    grid_.EndObject();
}

void frmMst::buildToolBar(QVBoxLayout *layout) {
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbrMst"));
    for (const auto &[id, caption] : toolDefinitions()) {
        const QString commandId = QString::fromUtf8(id);
        QAction *action = toolBar->addAction(QString::fromUtf8(caption));
        action->setObjectName(commandId);
        connect(action, &QAction::triggered, this, [this, commandId] { Command(commandId); });
    }
    layout->addWidget(toolBar);
}

void frmMst::ShowForm(const QVariantList &arguments) {
    // The default applies only when the argument is absent. A folder passed as an empty text stays
    // empty: the database is then opened with "M", and shownFolder supplies the master folder for
    // backup and restore.
    folder_ = arguments.value(0, Folders().mstFolder).toString();
    selectionMode_ = arguments.value(2).toBool();
    const qint32 division = arguments.value(3).toInt();
    folderLabel_->setText(folder_);
    returnButton_->setVisible(selectionMode_);
    if (!OpenDatabaseByKind(db_, folder_.isEmpty() ? QStringLiteral("M") : folder_, DatabaseKind::kMaster, true)) {
        ShowErrorBox(this, {3000, QStringLiteral("マスタデータベースを開けません。")});
    }
    // The editor works on the raw pointer, so it must be built anew whenever db_ is opened again,
    // as restoreMasters also does.
    editor_ = MasterEditor(db_.get());
    const int leftPane = ReadFormSetting(objectName(), QStringLiteral("LeftPane"), QString::number(kDefaultLeftPane)).toInt();
    splitter_->setSizes({leftPane / kTwips, 1000});
    ScreenForm::ShowForm(arguments);
    const int master = MstInfo().GetIndex(arguments.value(1));
    if (master > 0) {
        ChooseMaster(master);
        if (division > 0) {
            // Item 0 stands for no division, so the search starts at 1. It compares the code
            // within the item's text, not the position; a code that is not found leaves the
            // division unchosen.
            for (int i = 1; i < division_->count(); ++i)
                if (CodeOfItem(division_->itemText(i)) == division) ChooseDivisionItem(i);
        }
    }
}

QString frmMst::Pick(const QString &folder, const QVariant &master, qint32 division) {
    auto *screen = qobject_cast<frmMst *>(OpenFormByName(QStringLiteral("frmMst")));
    return screen ? screen->ShowModalSelection(master, division, folder) : QString();
}

QString frmMst::ShowModalSelection(const QVariant &master, qint32 division, const QString &folder) {
    ShowForm({folder.isEmpty() ? Folders().mstFolder : folder, master, true, division});
    QEventLoop loop;
    waiting_ = &loop;
    QPointer<frmMst> self(this);
    QString chosen;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return result_;
}

void frmMst::ChooseMaster(int catalogueNumber) {
    // Choosing the shown master again does nothing and so keeps the edits, except when its rows
    // could not be read: then the choice serves as another attempt.
    if ((catalogueNumber == editor_.Current() && !editor_.RowsUnread()) || catalogueNumber < 1) return;
    // Must come before editor_.Choose. Save_Data writes the grid to the editor's current master,
    // so after the switch the old rows would go into the new master.
    if (!Save_Data()) {
        // The grid stays, with the master it belongs to marked.
        if (QTreeWidgetItem *item = tree_->topLevelItem(editor_.Current() - 1)) tree_->setCurrentItem(item);
        return;
    }
    editor_.Choose(catalogueNumber);
    nameLabel_->setText(MstInfo().Key(catalogueNumber));
    chooseHint_->hide();
    const bool divided = editor_.IsDivided();
    division_->clear();
    if (divided) division_->addItems(editor_.DivisionItems());
    for (QWidget *widget : {static_cast<QWidget *>(divisionLabel_), static_cast<QWidget *>(division_),
                            static_cast<QWidget *>(divisionHint_)})
        widget->setVisible(divided);
    if (QTreeWidgetItem *item = tree_->topLevelItem(catalogueNumber - 1)) tree_->setCurrentItem(item);
    // For a divided master no division is chosen yet at this point, so setUpColumns locks the grid
    // until ChooseDivisionItem loads it again.
    loadGrid();
}

// Saves the rows of the previous division, then loads those of the new one. Unlike ChooseMaster it
// has no shortcut for the item already shown: choosing it again saves and reloads.
void frmMst::ChooseDivisionItem(int index) {
    if (index <= 0 || index >= division_->count()) return;
    if (!Save_Data()) {
        // The list shows again the division the grid belongs to.
        int shown = 0;
        for (int i = 1; editor_.DivisionChosen() && i < division_->count(); ++i)
            if (CodeOfItem(division_->itemText(i)) == editor_.Division()) shown = i;
        division_->setCurrentIndex(shown);
        return;
    }
    // A user's pick has already moved the list, but calls from ShowForm and restoreMasters have
    // not.
    division_->setCurrentIndex(index);
    editor_.ChooseDivision(static_cast<qint32>(CodeOfItem(division_->itemText(index))));
    loadGrid();
}

// Lays out the grid: column 1 is the tick box, the data columns run from 2 to cols + 1, and a text
// master has an edit button in cols + 2. Three data columns thus make four grid columns. Data
// column c, counted from 0, is grid column c + 2 throughout this class. It has to run again after
// rows are added, so that the new cells get their types and lock.
void frmMst::setUpColumns() {
    const int cols = editor_.Cols();
    const bool text = editor_.IsTextMaster();
    grid_.SetMaxCols(cols + 1 + (text ? 1 : 0));
    grid_.SetupCellTypeCheck(1, ClaSpread::kAll, true);
    grid_.SetColWidth(1, 3);
    const QStringList titles = editor_.ColumnTitles();
    const QList<int> lengths = editor_.ColumnLengths();
    for (int c = 0; c < cols; ++c) {
        const long col = c + 2;
        // Text masters take up to 1024 characters; elsewhere the column's own length applies, or
        // 60 where none is given.
        const int length = text ? 1024 : (lengths.value(c) > 0 ? lengths.value(c) : 60);
        grid_.SetupCellTypeEdit(col, ClaSpread::kAll, SpreadAlignLeft, length, SpreadCharSetAny, SpreadCaseAsTyped);
        grid_.SetCellText(col, 0, titles.value(c));
        // A known length sets the width with a floor of 6: length 10 gives 0.76 * 10 * 2 = 15.2,
        // while length 3 gives 4.56 and is raised to 6.
        if (text) grid_.SetColWidth(col, 40);
        else if (lengths.value(c) > 0) grid_.SetColWidth(col, qMax(6.0, 0.76 * lengths.value(c) * 2));
        else grid_.SetColWidth(col, 20);
    }
    if (text) {
        grid_.SetupCellTypeButton(cols + 2, ClaSpread::kAll, QStringLiteral("✎"));
        grid_.SetColWidth(cols + 2, 4);
    }
    // A sentence shows its lines, three at a time; other masters keep one line a row.
    view_->setWordWrap(text);
    const QFontMetrics metrics = view_->fontMetrics();
    const int pixels = metrics.height() + 8 + (text ? 2 * metrics.lineSpacing() : 0);
    // Row heights are given in points: pixels times twips per pixel makes twips, and 20 twips make
    // a point. The conversion to double keeps the fraction.
    grid_.SetRowHeight(ClaSpread::kAll, pixels * double(SpreadView::kTwipsPerPixel) / kTwipsPerPoint);
    // Rows typed without a division would belong to none: the grid takes them once one is chosen.
    grid_.SetCellLock(ClaSpread::kAll, ClaSpread::kAll, editor_.WaitsForDivision());
}

void frmMst::loadGrid() {
    view_->BeginUpdate();
    // Dropping all rows first keeps texts and ticks of the previous master from showing up in the
    // new rows.
    grid_.SetMaxRows(0);
    setUpColumns();
    ErrorInfo error;
    const QList<QStringList> rows = editor_.LoadRows(&error);
    // One row more than was read, so there is an empty one to type into; keepOneEmptyRow maintains
    // it from here on.
    grid_.SetMaxRows(static_cast<long>(rows.size()) + 1);
    setUpColumns();  // types of the new rows
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows.at(r).size(); ++c)
            grid_.SetCellText(static_cast<long>(c + 2), static_cast<long>(r + 1), rows.at(r).at(c));
    // Painting resumes before the error box below can open.
    view_->EndUpdate();
    // A master that could not be read is not shown as an empty one that typing and saving would
    // put in its place; choosing it again reads it again.
    view_->setEnabled(!editor_.RowsUnread());
    if (editor_.RowsUnread()) ShowErrorBox(this, error);
    const bool shown = editor_.Current() > 0;
    tickAllButton_->setVisible(shown);
    untickButton_->setVisible(shown);
    diskButton_->setVisible(editor_.OffersFdCdImport());
    otherButton_->setVisible(editor_.HasAppraisalCounterpart());
}

// Reads the data columns without ticks or buttons. Empty rows are kept, so list index i is always
// grid row i + 1, which Save_Data needs to find a refused cell again.
QList<QStringList> frmMst::gridRows() const {
    QList<QStringList> rows;
    const int cols = editor_.Cols();
    for (long r = 1; r <= grid_.MaxRows(); ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c) row.append(grid_.CellText(c + 2, r));
        rows.append(row);
    }
    return rows;
}

// Adds a row at the end when the grid has none or when the last one holds text in a data column. A
// tick alone does not count as text.
void frmMst::keepOneEmptyRow() {
    const long last = grid_.MaxRows();
    bool lastHasText = false;
    for (int c = 0; c < editor_.Cols(); ++c) lastHasText = lastHasText || !grid_.CellText(c + 2, last).isEmpty();
    if (last == 0 || lastHasText) {
        grid_.InsertRow(ClaSpread::kLast, 1);
        setUpColumns();
    }
}

void frmMst::onCellChanged(long, long row) {
    // Only typing in the last row can use up the empty one, so changes further up need no check.
    if (row == grid_.MaxRows()) keepOneEmptyRow();
}

void frmMst::onButton(long col, long row, int) {
    // Tick boxes share the grid with the edit buttons, so only the column after the data columns
    // of a text master goes on to the editor.
    if (!editor_.IsTextMaster() || col != editor_.Cols() + 2) return;
    frmBunEdit editor(this);
    const QString edited = editor.ShowForm(grid_.CellText(textColumn(), row));
    grid_.SetCellText(textColumn(), row, edited);
    if (row == grid_.MaxRows()) keepOneEmptyRow();
}

bool frmMst::Save_Data() {
    // With no master, no division or unread rows there is nothing of the user's to write, and true
    // lets the caller go on. For unread rows this also prevents an empty grid from replacing what
    // the database holds.
    if (editor_.Current() == 0 || !editor_.DivisionChosen() || editor_.RowsUnread()) return true;
    const QList<QStringList> rows = gridRows();
    // Checked before SaveRows, so one refused cell stops the whole save with nothing written.
    if (const std::optional<MasterEditor::RefusedText> refused = editor_.FirstRefusedText(rows)) {
        // The grid keeps what it holds so that the character can be taken out.
        ShowWarning(this, refused->message);
        // The refused position counts from 0 over the data columns: column 0, row 4 is grid column
        // 2, row 5.
        grid_.MoveActiveCell(refused->column + 2, refused->row + 1);
        view_->setFocus();
        return false;
    }
    if (!editor_.SaveRows(rows) && db_ && db_->lastError().isError()) {
        ShowErrorBox(this, db_->lastError());
        // Lets OnClosing offer to drop the edits; without it, a database that keeps refusing would
        // make the screen impossible to close.
        saveWasRefused_ = true;
        return false;
    }
    saveWasRefused_ = false;
    return true;
}

bool frmMst::closesWithoutSaving() {
    // No is the default button, so pressing Enter by reflex keeps the edits.
    const auto answer = ShowMessage(this, {QMessageBox::Question, QString(), kCloseWithoutSaving,
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    return answer == QMessageBox::Yes;
}

void frmMst::tickAll(bool ticked) {
    // The empty last row is ticked as well. Deleting every ticked row then leaves no row, and
    // keepOneEmptyRow puts one back.
    for (long r = 1; r <= grid_.MaxRows(); ++r) grid_.SetCellValue(1, r, ticked ? 1 : 0);
}

void frmMst::deleteTickedRows() {
    const auto answer = ShowMessage(this, {QMessageBox::Question, QString(), QStringLiteral("チェックのついている行を削除します。よろしいですか？"),
                                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel});
    if (answer != QMessageBox::Ok) return;
    // Runs from the bottom up because a deletion moves the later rows up: going down, removing row
    // 3 would turn row 4 into row 3 and skip it. The database changes only with the next save.
    for (long r = grid_.MaxRows(); r >= 1; --r)
        if (grid_.CellValue(1, r) != 0) grid_.DeleteRow(r, 1);
    keepOneEmptyRow();
}

void frmMst::insertRows() {
    const SpreadBlock block = view_->ResolvedBlock(view_->SelectedBlock());
    // Inserts as many rows as are selected: rows 3 to 5 give three empty rows from row 3, pushing
    // the old ones down. Without a usable selection one row goes in at the top.
    const long count = qMax(1L, block.row2 - block.row1 + 1);
    for (long i = 0; i < count; ++i) grid_.InsertRow(block.row1 > 0 ? block.row1 : 1, 1);
    setUpColumns();
}

void frmMst::sortRows(bool descending) {
    const long last = view_->LastDataRow();
    // Column 1 holds the ticks, so with the cursor there the sort uses the first data column. Only
    // rows up to the last one with data take part, and the new order is what the next save writes.
    const long column = qMax(2L, view_->ActiveCol());
    if (last > 1) view_->SortRows(1, last, {{column, descending}});
}

void frmMst::Command(const QString &commandId) {
    if (commandId == QLatin1String("ID_FILE_SAVE")) Save_Data();
    else if (commandId == QLatin1String("ID_FILE_CLOSE") || commandId == QLatin1String("ID_FOLDER_CLOSEALL")) close();
    else if (commandId == QLatin1String("ID_EDIT_ROWINSERT")) insertRows();
    else if (commandId == QLatin1String("ID_EDIT_ROWDELETE")) deleteTickedRows();
    else if (commandId == QLatin1String("ID_DATA_SORTACE")) sortRows(false);
    else if (commandId == QLatin1String("ID_DATA_SORTDEC")) sortRows(true);
    else if (commandId == QLatin1String("ID_TOOL_BACKUP")) {
        // The save comes first so that the backup contains the edits on screen; if it is refused,
        // the backup does not start.
        if (Save_Data()) FrmBackupRestore::ShowForm(this, shownFolder(), BackupRestoreModel::kBackup, BackupSet::MasterBaseName());
    } else if (commandId == QLatin1String("ID_TOOL_RESTOR")) {
        if (Save_Data()) restoreMasters();
    } else if (!doesNothingHere(commandId)) {
        ShowMessage(this, {QMessageBox::Critical, QString(), QStringLiteral("[ %1 ] が存在しません！").arg(commandId),
                           QMessageBox::Ok, QMessageBox::Ok});
    }
}

QString frmMst::shownFolder() const { return folder_.isEmpty() ? Folders().mstFolder : folder_; }

// The screen lets go of the master database while the restore replaces it, and then shows the
// restored masters: a grid kept from before would be saved over them.
void frmMst::restoreMasters() {
    const int master = editor_.Current();
    // The division is remembered by its text because its place in the list can differ in the
    // restored masters. If the text is no longer there, findText gives -1 and no division is
    // chosen.
    const QString division = division_->currentIndex() > 0 ? division_->currentText() : QString();
    // The editor was built on db_'s raw pointer, so it is replaced before the database is closed.
    editor_ = MasterEditor(nullptr);
    CloseDatabase(db_, true);
    FrmBackupRestore::ShowForm(this, shownFolder(), BackupRestoreModel::kRestore, BackupSet::MasterBaseName());
    if (!OpenDatabaseByKind(db_, shownFolder(), DatabaseKind::kMaster, true))
        ShowErrorBox(this, {3000, QStringLiteral("マスタデータベースを開けません。")});
    editor_ = MasterEditor(db_.get());
    if (master < 1) return;
    ChooseMaster(master);
    if (const int index = division_->findText(division); !division.isEmpty() && index > 0) ChooseDivisionItem(index);
}

void frmMst::importFromOtherInstallation() {
    // Suggests the folder used last, then the "Mst" folder below the other installation's
    // registered path. The choice is remembered only once the user has confirmed a folder.
    QString folder = ReadFormSetting(objectName(), QStringLiteral("HyokaPath"), QString());
    if (folder.isEmpty()) {
        const QString sibling = GetSettingFor(QStringLiteral("Quorvel"), QStringLiteral("QvSorvat"), QStringLiteral("AppPath"), QString());
        if (!sibling.isEmpty()) folder = AddPathSeparator(sibling) + QStringLiteral("Mst");
    }
    folder = BrowseForFolder(this, folder, QStringLiteral("データ取得元のマスタフォルダを指定してください"));
    if (folder.isEmpty()) return;
    WriteFormSetting(objectName(), QStringLiteral("HyokaPath"), folder);
    QList<QStringList> rows;
    QString message;
    if (!editor_.ReadFromOtherInstallation(folder, &rows, &message)) {
        ShowWarning(this, message);
        return;
    }
    fillGrid(rows);
}

void frmMst::fillGrid(const QList<QStringList> &rows) {
    view_->BeginUpdate();
    grid_.SetMaxRows(static_cast<long>(rows.size()) + 1);
    setUpColumns();
    // Unlike loadGrid, this keeps the existing rows and only changes their number, so old contents
    // have to be cleared before the new texts go in. Values beyond the master's own columns are
    // dropped.
    view_->ClearAllCells();
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows.at(r).size() && c < editor_.Cols(); ++c)
            grid_.SetCellText(static_cast<long>(c + 2), static_cast<long>(r + 1), rows.at(r).at(c));
    view_->EndUpdate();
}

void frmMst::importFromDisk() {
    if (!editor_.IsDivided() || editor_.FdCdDialogNumber() == 0) {
        ShowWarning(this, QStringLiteral("このマスタでは操作できません。"));
        return;
    }
    if (!editor_.DivisionChosen()) {
        ShowWarning(this, QStringLiteral("区分が選択されていません。"));
        return;
    }
    // For the masters that offer this import, the chosen division is the prefecture code; it goes
    // to the dialog and also looks up the entry in the prefecture master.
    const qint32 prefecture = editor_.Division();
    frmFdRead dialog(this);
    // The dialog hands its rows back through the callback, which replaces the grid's contents. The
    // callback holds this, which is why the dialog is a local object of this call.
    dialog.ShowForm([this](const QList<QStringList> &rows) { fillGrid(rows); }, editor_.FdCdDialogNumber(), prefecture,
                    MstInfo().GetMstList(db_.get(), QStringLiteral("県ｺｰﾄﾞ"), prefecture, 0, 2));
}

void frmMst::ReturnChoice() {
    QList<QString> texts;
    QList<bool> ticked;
    for (long r = 1; r <= grid_.MaxRows(); ++r) {
        texts.append(grid_.CellText(textColumn(), r));
        ticked.append(grid_.CellValue(1, r) != 0);
    }
    const long active = view_->ActiveRow();
    QString text;
    // Grid rows count from 1 and the lists from 0, so active row 4 is passed as 3, and -1 says
    // that no row is active.
    if (!MasterEditor::SelectionText(texts, ticked, active >= 1 ? static_cast<int>(active - 1) : -1, &text)) {
        ShowWarning(this, QStringLiteral("代入したい行を選択してください。"));
        return;
    }
    // Stored before close, because closing ends the wait in ShowModalSelection, which then returns
    // result_.
    result_ = text;
    close();
}

bool frmMst::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == view_ || watched == view_->viewport()) && editor_.WaitsForDivision() && writesIntoGrid(event)) {
        ShowWarning(this, MasterEditor::kDivisionNotChosen);
        // Swallows the event, so the user gets one message about the missing division and the
        // locked grid never sees the key.
        return true;
    }
    return ScreenForm::eventFilter(watched, event);
}

bool frmMst::OnClosing() {
    // Edits the database refused are only dropped when the user says so.
    if (!Save_Data() && (!saveWasRefused_ || !closesWithoutSaving())) return false;
    // Only after the save, which needs the open database. A return of false above leaves the
    // database open and a waiting caller waiting.
    CloseDatabase(db_, true);
    if (KeepsPaneWidths()) WriteFormSetting(objectName(), QStringLiteral("LeftPane"), QString::number(splitter_->sizes().value(0) * kTwips));
    if (waiting_) waiting_->quit();
    return true;
}

/*
 * Builds the screen in the constructor, with the case list or the condition fields on the left and
 * a hint or the menu of the selected case on the right. ShowForm opens the databases of a data
 * folder and has to run before the other commands can reach any data; OnClosing closes them. Each
 * way of filling the list goes through FillCaseList, which ends in Load_Data, and Load_Data sets
 * code_, the selection and the right pane together. While code changes the list or its selection,
 * loading_ keeps the selection handler from calling Load_Data again. Commands that write to the
 * database update the model afterwards, so the list need not be read again.
 */
#include "cases/ui/frmH00.h"

#include "analysis/ui/frmDlgSQLBkn.h"
#include "app/FormSettings.h"
#include "foundation/FolderSettings.h"
#include "app/ui/AppIcons.h"
#include "app/ui/ControlRoutines.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/ScreenToolBar.h"
#include "app/ui/TextField.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/ui/EntryFieldHelp.h"
#include "entry/ui/OpenEntryScreen.h"
#include "app/ui/frmMain.h"
#include "cases/CaseCondition.h"
#include "cases/ui/NewRecordDialog.h"
#include "cases/ui/frmDlgJiken.h"
#include "masters/EraTable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The index is an identifier, not a position: it travels as the "panel" property of the label and
// OpenPanel looks it up here. Index 13, for example, is the third entry and leads to frmH30.
// Entries can be reordered freely as long as each index stays unique.
struct MenuPanel {
    int index;
    const char *caption;
    const char *screen;
};

// The entry screens in the order the menu lists them.
const MenuPanel kPanels[] = {
    {0, "売却グループのデータ入力（一括売却されるグループの入力）", "frmH10"},
    {1, "売却データ入力", "frmH20"},
    {13, "土地データの入力", "frmH30"},
    {16, "地代データの入力", "frmH31"},
    {14, "建物データの入力", "frmH40"},
    {3, "工場供用データの入力", "frmH42"},
    {15, "マンションデータの入力", "frmH60"},
    {2, "収益データ入力", "frmH70"},
    {17, "建物賃料データの入力", "frmH71"},
    {18, "係数データの入力", "frmH80"},
};

const QString kNotComplete = QStringLiteral("入力が終了したら下記ボタンをクリックして下さい。");
const QString kComplete = QStringLiteral("入力済みを取り消す場合は下記ボタンをクリックして下さい。");
// The two button captions also carry state, since toggleComplete compares the button's text with
// kMarkComplete. They must stay different from each other.
const QString kMarkComplete = QStringLiteral("入力済みにする");
const QString kUnmarkComplete = QStringLiteral("入力済みを取り消す");
// sortList compares the chosen text with these two constants, so the combo box has to be filled
// from them and not from separate literals.
const QString kSortByBranch = QStringLiteral("本庁・支部＋事件番号");
const QString kSortByDate = QStringLiteral("評価日＋事件番号");

// The pane width is stored in twips, 1440 to the inch, which makes 15 to a pixel at 96 dots per
// inch. ShowForm divides by this and OnClosing multiplies by it, so both must use the same value.
constexpr int kTwipsPerPixel = 15;

// The width is measured in full-width characters of the current font, plus 12 pixels for frame and
// margins, so the field grows with the font. The limit of 255 counts bytes, not characters.
TextField *conditionText(QWidget *parent, const char *name, int widthInCharacters) {
    auto *field = new TextField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxBytes(255);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * widthInCharacters + 12);
    return field;
}

// Years run from 0 to 99, and 0 is the value clearCondition writes back. The width leaves room for
// three digits although two are enough.
NumberField *yearField(QWidget *parent, const char *name) {
    auto *field = new NumberField(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDisplayFormat(QStringLiteral("#"));
    field->setRange(0, 99);
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    return field;
}

QLabel *label(const QString &text, QWidget *parent, const char *name = nullptr) {
    auto *l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

frmH00::frmH00(QWidget *parent) : ScreenForm(QStringLiteral("frmH00"), QStringLiteral("事件メニュー"), parent) {
    auto *toolBar = new ScreenToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The action belongs to the tool bar, and its caption and slot are given in one place. The
    // slots capture only this, so they remain valid after the constructor has returned.
    auto addCommand = [&](const char *id, const QString &caption, auto slot) {
        auto *action = new QAction(caption, toolBar);
        toolBar->AddTool(action);
        action->setObjectName(QString::fromUtf8(id));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addCommand("ID_戻る", QStringLiteral("戻る(&C)"), [this] { close(); });
    toolBar->addSeparator();
    QAction *newCase = addCommand("ID_新規作成", QStringLiteral("新規作成(&N)"), [this] { New_Data(); });
    QAction *rename = addCommand("ID_名前の変更", QStringLiteral("名前の変更(&R)..."), [this] { Rename_Data(); });
    QAction *remove = addCommand("ID_ﾃﾞｰﾀ削除", QStringLiteral("ﾃﾞｰﾀ削除(&D)..."), [this] { Delete_Data(); });
    toolBar->addSeparator();
    listAction_ = addCommand("ID_リスト", QStringLiteral("リスト(&L)"), [this] { showListPanel(true); });
    conditionAction_ = addCommand("ID_条件", QStringLiteral("条件(&J)"), [this] { showListPanel(false); });
    listAction_->setCheckable(true);
    conditionAction_->setCheckable(true);
    searchAction_ = addCommand("ID_検索", QStringLiteral("検索(&F)..."), [this] { searchProperties(); });
    auto *open = new QAction(QStringLiteral("開く(&O)"), this);
    open->setObjectName(QStringLiteral("ID_開く"));
    fileMenu_ = new QMenu(this);
    fileMenu_->setObjectName(QStringLiteral("ID_ﾌｧｲﾙ"));
    fileMenu_->addAction(open);
    fileMenu_->addSeparator();
    // These are the same action objects as on the tool bar, so the context menu runs the same
    // slots, and disabling one would disable it in both places.
    fileMenu_->addActions({newCase, rename, remove});

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splMain"));
    splitter_->setChildrenCollapsible(false);
    leftPanels_ = new QStackedWidget(splitter_);
    leftPanels_->setObjectName(QStringLiteral("picLeft"));
    // The order of these two calls fixes the page numbers that showListPanel uses: 0 for the list,
    // 1 for the conditions.
    leftPanels_->addWidget(buildListPanel());
    leftPanels_->addWidget(buildSearchPanel());
    splitter_->addWidget(leftPanels_);
    splitter_->addWidget(buildRightPane());
    // Only the right pane has a stretch factor, so a resized window gives its extra width to the
    // menu and the list keeps its own.
    splitter_->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter_, 1);
    setMinimumSize(760, 480);

    model_.SetDecoration(AppIcons::Icon(QStringLiteral("ID_HYOKA")));
    // The mark of any listed case can change, but the box on the right describes only the selected
    // one, so changes to other cases are ignored here.
    connect(&model_, &CaseListModel::CompleteChanged, this, [this](qint32 code, bool complete) {
        if (code == code_) showCompleteState(complete);
    });
    // SetCaseComplete shows no error box of its own for a listed case; a failure the model reports
    // reaches the user through this connection.
    connect(&model_, &CaseListModel::CompleteFailed, this, [this](const ErrorInfo &error) { ShowErrorBox(this, error); });
    // This needs the stacked panels and both checkable actions, so it can run only after they have
    // been created.
    showListPanel(true);
}

// Covers a form that is destroyed without having gone through OnClosing, which closes the same two
// databases.
frmH00::~frmH00() {
    CloseDatabase(caseDb_, true);
    CloseDatabase(masterDb_, true);
}

QWidget *frmH00::buildListPanel() {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("picList"));
    auto *layout = new QVBoxLayout(panel);
    auto *top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("リスト："), panel));
    countLabel_ = label(QStringLiteral("0件"), panel, "lblCount");
    top->addWidget(countLabel_);
    top->addStretch();
    layout->addLayout(top);

    // Page 0 holds the hints and page 1 the table, in the order they are added below; updateCount
    // chooses between them by the number of rows.
    listOrHints_ = new QStackedWidget(panel);
    auto *hints = new QWidget;
    hints->setObjectName(QStringLiteral("picHints"));
    auto *hintLayout = new QVBoxLayout(hints);
    for (const char *text : {"リスト表示されていません。", "［全表示］をクリックするか、ツールバーから［検索］をクリックしてください。",
                             "事件を新規に作成・追加する場合は上の［新規作成］をクリックして下さい。"}) {
        QLabel *hint = label(QString::fromUtf8(text), hints);
        hint->setWordWrap(true);
        hintLayout->addWidget(hint);
    }
    hintLayout->addStretch();
    list_ = new QTableView;
    list_->setObjectName(QStringLiteral("lvwList"));
    list_->setProperty("listView", true);
    list_->setModel(&model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setAlternatingRowColors(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->verticalHeader()->hide();
    // Fixed row heights and column widths keep a fill of thousands of cases instant.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->horizontalHeader()->setHighlightSections(false);
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths are multiples of a full-width character, so they follow the font. With a character 14
    // pixels wide the first column gets 14 * 5 + 16 = 86 pixels. The loop reads one entry for each
    // column before kSortKey1, so a column added there needs an entry here too.
    const int em = list_->fontMetrics().horizontalAdvance(QStringLiteral("あ"));
    const int widths[] = {em * 5 + 16, em * 2 + 4, em * 3 + 8, em * 4 + 8, em * 9 + 8, em * 5 + 8, em * 8 + 12};
    for (int column = 0; column < CaseListModel::kSortKey1; ++column) list_->setColumnWidth(column, widths[column]);
    // The key columns are hidden but must stay in the model, because sortList sorts by them.
    list_->setColumnHidden(CaseListModel::kSortKey1, true);
    list_->setColumnHidden(CaseListModel::kSortKey2, true);
    listOrHints_->addWidget(hints);
    listOrHints_->addWidget(list_);
    layout->addWidget(listOrHints_, 1);
    // A view gets a new selection model when its model is set, so this connection has to come
    // after setModel. It fires for mouse and keyboard alike, but not for a move within the same
    // row.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (!loading_ && current.isValid()) Load_Data(model_.CodeAt(current.row()));
    });
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] { OpenData(); });
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the table, whose header would shift it. The popup returns at once; the menu outlives the
    // call because the form owns it.
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { fileMenu_->popup(list_->viewport()->mapToGlobal(at)); });

    auto *buttons = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("全表示(&A)"), panel);
    all->setObjectName(QStringLiteral("cmdAll"));
    // An empty query sets neither a condition nor a number range.
    connect(all, &QPushButton::clicked, this, [this] { FillCaseList({}); });
    auto *find = new QPushButton(QStringLiteral("検索(&F)..."), panel);
    find->setObjectName(QStringLiteral("cmdFind"));
    find->setEnabled(false);
    buttons->addWidget(all);
    buttons->addWidget(find);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *sortFrame = new QGroupBox(QStringLiteral("並べ替え"), panel);
    sortFrame->setObjectName(QStringLiteral("fraSort"));
    auto *sortLayout = new QHBoxLayout(sortFrame);
    sortMode_ = new QComboBox(sortFrame);
    sortMode_->setObjectName(QStringLiteral("cboSort"));
    auto *run = new QPushButton(QStringLiteral("実行(&R)"), sortFrame);
    run->setObjectName(QStringLiteral("cmdSort"));
    // Choosing an entry in the combo box sorts nothing by itself; the order changes when this
    // button is clicked.
    connect(run, &QPushButton::clicked, this, [this] { sortList(); });
    sortLayout->addWidget(sortMode_, 1);
    sortLayout->addWidget(run);
    layout->addWidget(sortFrame);
    return panel;
}

QWidget *frmH00::buildSearchPanel() {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("picSearch"));
    auto *grid = new QGridLayout(panel);
    grid->addWidget(label(QStringLiteral("検索："), panel), 0, 0, 1, 2);
    // Qt's tab order follows the order of creation, so the fields are created in the order in
    // which they are filled in, before the two buttons. Moving one of these lines changes the
    // keyboard path even if the layout stays the same.
    saiban_ = conditionText(panel, "txtSaiban", 12);
    sibu_ = conditionText(panel, "txtSibu", 12);
    nengoFrom_ = conditionText(panel, "txtNengoFrom", 3);
    nenFrom_ = yearField(panel, "numNenFrom");
    nengoTo_ = conditionText(panel, "txtNengoTo", 3);
    nenTo_ = yearField(panel, "numNenTo");
    kigo_ = conditionText(panel, "txtKigo", 4);
    no_ = conditionText(panel, "txtNo", 6);
    grid->addWidget(label(QStringLiteral("裁判所："), panel), 1, 0);
    grid->addWidget(saiban_, 1, 1);
    grid->addWidget(label(QStringLiteral("本庁・支部："), panel), 2, 0);
    grid->addWidget(sibu_, 2, 1);
    grid->addWidget(label(QStringLiteral("事件年号："), panel), 3, 0);
    auto *years = new QHBoxLayout;
    years->addWidget(nengoFrom_);
    years->addWidget(nenFrom_);
    years->addWidget(label(QStringLiteral("年"), panel));
    years->addWidget(label(QStringLiteral("～"), panel));
    years->addWidget(nengoTo_);
    years->addWidget(nenTo_);
    years->addWidget(label(QStringLiteral("年"), panel));
    years->addStretch();
    grid->addLayout(years, 3, 1);
    grid->addWidget(label(QStringLiteral("事件番号："), panel), 4, 0);
    auto *number = new QHBoxLayout;
    number->addWidget(kigo_);
    number->addWidget(label(QStringLiteral("第"), panel));
    number->addWidget(no_);
    number->addWidget(label(QStringLiteral("号"), panel));
    number->addStretch();
    grid->addLayout(number, 4, 1);
    auto *buttons = new QHBoxLayout;
    auto *start = new QPushButton(QStringLiteral("検索開始(&G)"), panel);
    start->setObjectName(QStringLiteral("cmdSearch"));
    connect(start, &QPushButton::clicked, this, [this] { searchFromPanel(); });
    auto *clear = new QPushButton(QStringLiteral("条件ｸﾘｱ(&C)"), panel);
    clear->setObjectName(QStringLiteral("cmdClear"));
    connect(clear, &QPushButton::clicked, this, [this] { clearCondition(); });
    buttons->addWidget(start);
    buttons->addWidget(clear);
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 2);
    // Row 6 is empty and takes up the spare height, which keeps the fields together at the top.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    return panel;
}

// Page 0 is the hint for no case and page 1 the menu with its heading. Load_Data relies on this
// order.
QWidget *frmH00::buildRightPane() {
    rightPages_ = new QStackedWidget;
    rightPages_->setObjectName(QStringLiteral("picRight"));
    auto *hint = label(QStringLiteral("既存のデータリストを［全表示］か［検索］で表示するか、［新規作成］して、作業を開始する事件を選択してください。"),
                       nullptr, "lblNoCase");
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setMargin(24);
    rightPages_->addWidget(hint);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("picMenu"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QFrame(page);
    heading->setObjectName(QStringLiteral("picHeading"));
    // The selector names the frame, so the background and border are not repeated on the labels
    // inside it.
    heading->setStyleSheet(QStringLiteral("#picHeading { background: #E8EEF2; border-bottom: 1px solid #A0B0BC; }"));
    auto *headingGrid = new QGridLayout(heading);
    headingGrid->setContentsMargins(12, 8, 12, 8);
    QLabel *word = label(QStringLiteral("事件ﾒﾆｭｰ"), heading, "lblHeading");
    QFont wordFont = word->font();
    wordFont.setPointSize(wordFont.pointSize() + 4);
    wordFont.setBold(true);
    word->setFont(wordFont);
    headingGrid->addWidget(word, 0, 0, 2, 1);
    folderLabel_ = label(QString(), heading, "lblFolder");
    caseKeyLabel_ = label(QString(), heading, "lblCaseKey");
    addressLabel_ = label(QString(), heading, "lblAddress");
    hyokaLabel_ = label(QString(), heading, "lblHyokaDate");
    headingGrid->addWidget(label(QStringLiteral("フォルダ："), heading), 0, 1);
    headingGrid->addWidget(folderLabel_, 0, 2);
    headingGrid->addWidget(label(QStringLiteral("事件番号："), heading), 0, 3);
    headingGrid->addWidget(caseKeyLabel_, 0, 4);
    headingGrid->addWidget(label(QStringLiteral("所在："), heading), 1, 1);
    headingGrid->addWidget(addressLabel_, 1, 2);
    headingGrid->addWidget(label(QStringLiteral("評価日："), heading), 1, 3);
    headingGrid->addWidget(hyokaLabel_, 1, 4);
    headingGrid->setColumnStretch(2, 1);
    headingGrid->setColumnStretch(4, 1);
    layout->addWidget(heading);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 8);
    auto *complete = new QGroupBox(QStringLiteral("入力済み確認"), page);
    complete->setObjectName(QStringLiteral("fraComplete"));
    auto *completeLayout = new QVBoxLayout(complete);
    completeMessage_ = label(kNotComplete, complete, "lblComplete");
    completeButton_ = new QPushButton(kMarkComplete, complete);
    completeButton_->setObjectName(QStringLiteral("cmdComplete"));
    connect(completeButton_, &QPushButton::clicked, this, [this] { toggleComplete(); });
    completeLayout->addWidget(completeMessage_);
    completeLayout->addWidget(completeButton_, 0, Qt::AlignLeft);
    body->addWidget(complete);

    QLabel *menuTitle = label(QStringLiteral("事件や物件のデータを入力します"), page, "lblMenuTitle");
    QFont titleFont = menuTitle->font();
    titleFont.setBold(true);
    menuTitle->setFont(titleFont);
    body->addSpacing(8);
    body->addWidget(menuTitle);
    QLabel *menuHint = label(QStringLiteral("左のリストから事件番号をクリックして、下記メニュー（下線文字）をクリックしてください。"), page);
    menuHint->setWordWrap(true);
    body->addWidget(menuHint);
    for (const MenuPanel &entry : kPanels) {
        QLabel *panel = label(QString::fromUtf8(entry.caption), page);
        panel->setObjectName(QStringLiteral("Panel_%1").arg(entry.index));
        // eventFilter reads this number back when the label is clicked and passes it to OpenPanel.
        panel->setProperty("panel", entry.index);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setStyleSheet(QStringLiteral("QLabel { color: #1A4C8B; text-decoration: underline; padding: 2px 8px; }"));
        panel->setAttribute(Qt::WA_Hover);
        // A label has no click signal, so the form watches its events. eventFilter reacts only to
        // labels recorded in panels_, which is why both steps are needed.
        panel->installEventFilter(this);
        panels_.append(panel);
        body->addWidget(panel);
    }
    body->addStretch();
    layout->addLayout(body, 1);
    rightPages_->addWidget(page);
    return rightPages_;
}

// Opens the databases first, then connects the model and the field help to them, and fills the
// list last. If the case database does not open, the error is shown and the screen still appears,
// with an empty list.
void frmH00::ShowForm(const QVariantList &arguments) {
    folder_ = arguments.value(0).toString();
    if (folder_.isEmpty()) folder_ = Folders().datFolder;
    code_ = groupCode_ = recordCode_ = 0;
    // The database's own error is preferred; the general message with code -1 is used when there
    // is no database object or it holds no error.
    if (!OpenDatabaseByKind(caseDb_, folder_, DatabaseKind::kCase, true)) {
        ShowErrorBox(this, caseDb_ && caseDb_->lastError().isError()
                               ? caseDb_->lastError()
                               : ErrorInfo{-1, QStringLiteral("データベースを開けませんでした。")});
    }
    // The result is not checked, because the list works without the masters. BuildCaseCondition
    // tests masterDb_ before it reads the eras.
    OpenDatabaseByKind(masterDb_, folder_, DatabaseKind::kMaster, false);
    attachFieldHelp();
    model_.SetDatabase(caseDb_.get());
    folderLabel_->setText(folder_);
    ClearControls(this, false);
    // Emptied first, so that showing the form again does not list the two sort orders twice.
    sortMode_->clear();
    sortMode_->addItems({kSortByBranch, kSortByDate});
    sortMode_->setCurrentIndex(0);
    // The screen starts with the cases not yet marked complete; the show-all button lifts this
    // condition.
    FillCaseList({IncompleteCasesCondition(), false, {}, {}});
    ScreenForm::ShowForm(arguments);
    // The default of 6405 twips gives 6405 / 15 = 427 pixels. A smaller stored value, or text that
    // is no number and so reads as 0, is raised to 120.
    const int twips = ReadFormSetting(objectName(), QStringLiteral("LeftPane"), QStringLiteral("6405")).toInt();
    const int left = std::max(twips / kTwipsPerPixel, 120);
    // The right pane gets the rest, but at least 200. With a splitter 1000 pixels wide and 427 on
    // the left, it gets 573.
    splitter_->setSizes({left, std::max(splitter_->width() - left, 200)});
    if (frmMain *main = frmMain::Instance())
        connect(main->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *frame) {
            // The signal also comes with a null window when none is active, hence the first test.
            // Coming back to this form from an entry screen reads the selected case again.
            if (frame && frame->widget() == this) refreshSelected();
        });
    // Asked to search at once: the search dialog opens over the shown list.
    if (arguments.value(1).toBool()) QTimer::singleShot(0, this, &frmH00::searchProperties);
}

// The condition fields offer their masters as the fields of the entry screens do.
void frmH00::attachFieldHelp() {
    delete help_;  // it reads the master database just opened
    help_ = new EntryFieldHelp(this, masterDb_.get(), folder_);
    // Both era fields share one master. The year and number fields are attached as well, but
    // without a master name.
    const QList<QPair<QWidget *, QString>> masters = {
        {saiban_, QStringLiteral("裁判所")}, {sibu_, QStringLiteral("支部")},   {nengoFrom_, QStringLiteral("和暦")},
        {nenFrom_, QString()},                {nengoTo_, QStringLiteral("和暦")}, {nenTo_, QString()},
        {kigo_, QStringLiteral("事件記号")},  {no_, QString()},
    };
    for (const auto &[field, master] : masters) help_->Attach(field, master);
}

// Replaces the list and then selects its first case, or none if it is empty. A failed fill is
// reported, after which the count and the selection still follow whatever rows the model holds.
void frmH00::FillCaseList(const CaseListQuery &query) {
    showListPanel(true);
    // Replacing the rows can move the current row, and without this flag the handler would load a
    // case in the middle of the fill. The flag is lowered before the first case is loaded on
    // purpose below.
    loading_ = true;
    ErrorInfo error;
    if (caseDb_) {
        if (!model_.Fill(*caseDb_, query, &error)) ShowErrorBox(this, error);
    } else {
        model_.Clear();
    }
    listFilled_ = true;
    loading_ = false;
    updateCount();
    if (model_.rowCount() > 0) {
        Load_Data(model_.CodeAt(0));
    } else {
        Load_Data(0);
    }
}

void frmH00::updateCount() {
    countLabel_->setText(QString::number(model_.rowCount()) + QStringLiteral("件"));
    listOrHints_->setCurrentIndex(model_.rowCount() > 0 ? 1 : 0);
}

SqlCondition frmH00::BuildCaseCondition() const {
    // A number still being typed may not have reached the field's value yet, so it is committed
    // before the values are read. The cast is needed because this method is const while the helper
    // takes a changeable widget.
    CommitFocusedNumber(const_cast<frmH00 *>(this));
    CaseSearchFields fields;
    fields.saiban = saiban_->text();
    fields.sibu = sibu_->text();
    fields.nengoFrom = nengoFrom_->text();
    fields.nenFrom = int(nenFrom_->value());
    fields.nengoTo = nengoTo_->text();
    fields.nenTo = int(nenTo_->value());
    fields.kigo = kigo_->text();
    fields.no = no_->text();
    // The eras are read anew for each search. A missing master database is passed on as null,
    // which is different from a master without rows.
    const QList<EraRow> eras = masterDb_ ? LoadEraRows(*masterDb_) : QList<EraRow>();
    // The leading colons reach the free function; without them the name would mean this method,
    // which takes no arguments.
    return ::BuildCaseCondition(fields, masterDb_ ? &eras : nullptr);
}

void frmH00::searchFromPanel() {
    // Closes the drop-down list of a field so that it does not stay open over the result.
    if (help_) help_->Hide();
    FillCaseList({BuildCaseCondition(), false, {}, {}});
    showListPanel(true);
}

void frmH00::searchProperties() {
    frmDlgSQLBkn dialog(this);
    // Leaving the dialog without confirming keeps the list and the selection as they were.
    if (dialog.ShowForm(0) != frmDlgSQLBkn::kConfirmed) return;
    // The condition spans the sale groups and properties; each case is listed once.
    FillCaseList({dialog.SQLString(), true, dialog.JikenNoFrom(), dialog.JikenNoTo()});
}

// Only the fields are emptied. The list keeps its cases until a new search is started.
void frmH00::clearCondition() {
    for (QLineEdit *field : {saiban_, sibu_, nengoFrom_, nengoTo_, kigo_, no_}) field->clear();
    nenFrom_->setValue(0);
    nenTo_->setValue(0);
}

// Clicking a checkable action flips its own mark, so a click on the one already active would clear
// it. Both marks are therefore set from the argument each time. setChecked does not emit
// triggered, so the slots are not called again.
void frmH00::showListPanel(bool list) {
    leftPanels_->setCurrentIndex(list ? 0 : 1);
    listAction_->setChecked(list);
    conditionAction_->setChecked(!list);
    if (!list) saiban_->setFocus();
}

void frmH00::sortList() {
    const QString mode = sortMode_->currentText();
    int column = -1;
    if (mode == kSortByBranch) column = CaseListModel::kSortKey1;
    else if (mode == kSortByDate) column = CaseListModel::kSortKey2;
    if (column < 0) return;
    // Sorting moves rows under the current index; the flag keeps that from loading a case, so
    // code_ and the right pane stay as they are.
    loading_ = true;
    model_.sort(column, Qt::AscendingOrder);
    loading_ = false;
    // The selected case may have moved far away, so it is looked up by its code and scrolled into
    // view.
    if (code_ != 0) list_->scrollTo(model_.index(model_.RowOfCode(code_), 0));
}

// Selects exactly one row, or none for a negative number, without triggering Load_Data. It leaves
// loading_ false, so a caller that still needs the flag has to raise it again afterwards.
void frmH00::selectRow(int row) {
    loading_ = true;
    if (row < 0) {
        list_->clearSelection();
        list_->setCurrentIndex(QModelIndex());
    } else {
        const QModelIndex index = model_.index(row, 0);
        list_->setCurrentIndex(index);
        list_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list_->scrollTo(index);
    }
    loading_ = false;
}

// Makes a case the current one and brings the list and the right pane into line with it. It is
// called by the selection handler as well as by code, so it must cope with a row that is already
// selected and with a code that is not in the list.
void frmH00::Load_Data(int code) {
    code_ = code;
    groupCode_ = caseDb_ && code ? HeadingSaleGroupOfCase(*caseDb_, code) : 0;
    // Override cursors are stacked, so this one needs the matching restore at the end. An early
    // return in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmMain *main = frmMain::Instance();
    if (main) main->Put_StatusBar(QStringLiteral("Status"), QStringLiteral("読み込んでいます..."));
    const int row = model_.RowOfCode(code);
    // When the user has just moved to this row, the selection is left alone. Calling selectRow
    // then would reduce a selection of several rows to one, and Delete_Data could no longer remove
    // them together. A code without a row has row -1 and clears the selection.
    if (code == 0 || row < 0 || list_->currentIndex().row() != row) selectRow(code ? row : -1);
    // The hint is the starting point, and the menu page replaces it only once the case has been
    // read. Code 0 or a case that cannot be read therefore ends on the hint.
    rightPages_->setCurrentIndex(0);
    if (code != 0 && caseDb_) {
        CaseListRow current;
        if (ReadCaseListRow(*caseDb_, code, current)) {
            rightPages_->setCurrentIndex(1);
            showCompleteState(current.complete);
            if (main) main->Initialize_ProgressBar(0, 3, 0);
            CaseHeading heading;
            ReadCaseHeading(*caseDb_, code, groupCode_, heading);
            caseKeyLabel_->setText(heading.caseKey);
            addressLabel_->setText(heading.address);
            hyokaLabel_->setText(heading.hyokaDate);
        }
    }
    if (main) {
        main->Put_StatusBar(QStringLiteral("Status"), QString());
        main->Initialize_ProgressBar(0, 1, 0);
    }
    QApplication::restoreOverrideCursor();
}

void frmH00::showCompleteState(bool complete) {
    completeMessage_->setText(complete ? kComplete : kNotComplete);
    completeButton_->setText(complete ? kUnmarkComplete : kMarkComplete);
}

// The button's caption tells which way to go: if it offers to mark the case, true is passed,
// otherwise false. Nothing happens without a selected case.
void frmH00::toggleComplete() {
    if (code_ == 0) return;
    SetCaseComplete(code_, completeButton_->text() == kMarkComplete);
}

bool frmH00::SetCaseComplete(qint32 code, bool complete) {
    const int row = model_.RowOfCode(code);
    // A listed case is written through the model, so its row is kept in step, and the box on the
    // right follows through CompleteChanged.
    if (row >= 0) return model_.setData(model_.index(row, 0), complete ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // A case not listed is written all the same.
    ErrorInfo error;
    if (!caseDb_ || !::SetCaseComplete(*caseDb_, code, complete, &error)) {
        ShowErrorBox(this, error);
        return false;
    }
    // The model sends no signal on this path, so the box is updated here if the case is the
    // selected one.
    if (code == code_) showCompleteState(complete);
    return true;
}

// Gives one code for each selected row. Codes, unlike row numbers, remain valid when rows are
// removed or sorted.
QList<qint32> frmH00::selectedCodes() const {
    QList<qint32> codes;
    for (const QModelIndex &index : list_->selectionModel()->selectedRows()) codes.append(model_.CodeAt(index.row()));
    return codes;
}

void frmH00::New_Data() {
    if (help_) help_->Hide();
    frmDlgJiken dialog(this);
    const qint32 code = dialog.ShowForm(DialogMode::New, folder_);
    // The dialog returns 0 when no case was created.
    if (code == 0 || !caseDb_) return;
    CaseListRow created;
    if (!ReadCaseListRow(*caseDb_, code, created)) return;
    if (!listFilled_) FillCaseList({});
    // The row must be in the model before Load_Data runs, since that looks it up by its code and
    // would clear the selection if it found none.
    model_.PlaceCase(created);
    updateCount();
    // The heading and the input-complete box follow the item now selected.
    Load_Data(code);
}

void frmH00::Rename_Data() {
    // Renaming applies to the current row, even if several rows are selected; deletion takes the
    // whole selection.
    const qint32 code = list_->currentIndex().isValid() ? model_.CodeAt(list_->currentIndex().row()) : 0;
    if (code == 0) {
        ShowWarning(this, QStringLiteral("データが選択されていないか、データが存在しません。"));
        return;
    }
    frmDlgJiken dialog(this);
    const qint32 renamed = dialog.ShowForm(DialogMode::Rename, folder_, code);
    if (renamed == 0 || !caseDb_) return;
    CaseListRow row;
    if (ReadCaseListRow(*caseDb_, renamed, row)) model_.RefreshCase(row);
    // The heading on the right shows the case number, so it is read again when the renamed case is
    // the one displayed.
    if (renamed == code_) Load_Data(renamed);
}

void frmH00::Delete_Data() {
    const QList<qint32> codes = selectedCodes();
    if (codes.isEmpty() || !caseDb_) return;
    if (ShowMessage(this, {QMessageBox::Question, QString(), QStringLiteral("選択している事件データを削除します。よろしいですか？"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}) != QMessageBox::Ok)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ErrorInfo error;
    // The database comes first and the list second: if the deletion fails, the method returns with
    // the rows still listed. The cursor is restored before the error box opens.
    const bool deleted = DeleteCases(*caseDb_, codes, &error);
    QApplication::restoreOverrideCursor();
    if (!deleted) {
        ShowErrorBox(this, error);
        return;
    }
    // As rows disappear the view makes a neighbouring row current. The flag keeps that neighbour
    // from being loaded; Load_Data(0) then leaves no case selected.
    loading_ = true;
    model_.RemoveCodes(codes);
    loading_ = false;
    updateCount();
    Load_Data(0);
}

void frmH00::OpenData() {
    if (!list_->currentIndex().isValid()) {
        ShowWarning(this, QStringLiteral("データが選択されていません。"));
        return;
    }
    Load_Data(model_.CodeAt(list_->currentIndex().row()));
}

// Goes from a panel number to its screen. Panel 13, for example, finds frmH30, which is then
// opened with folder_ and code_. A number not in kPanels does nothing.
void frmH00::OpenPanel(int panel) {
    if (code_ == 0 || !list_->currentIndex().isValid()) {
        ShowWarning(this, QStringLiteral("該当データが選択されていないか、データがありません。"));
        return;
    }
    const MenuPanel *entry = nullptr;
    for (const MenuPanel &candidate : kPanels)
        if (candidate.index == panel) entry = &candidate;
    if (!entry) return;
    // The entry is coloured before its screen is looked up, so one that only brings up the message
    // below changes colour too.
    for (QLabel *label : panels_)
        if (label->property("panel").toInt() == panel)
            label->setStyleSheet(QStringLiteral("QLabel { color: #C8A000; text-decoration: underline; padding: 2px 8px; }"));
    const QString screen = QString::fromLatin1(entry->screen);
    if (!IsScreenRegistered(screen)) {
        ShowMessage(this, {QMessageBox::Information, QString(), QStringLiteral("開発中..."), QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    // Screens with an entry definition share one way of opening. The others are opened by name and
    // given the folder and the case as arguments, provided the result is a ScreenForm.
    if (FindEntryScreenDefinition(screen)) {
        OpenEntryScreen(screen, folder_, code_, 0);
        return;
    }
    if (auto *form = qobject_cast<ScreenForm *>(OpenFormByName(screen))) form->ShowForm({folder_, code_});
}

// Updates the row, the mark and the heading of the selected case without touching the selection or
// the page. If the case can no longer be read, the display stays as it was.
void frmH00::refreshSelected() {
    if (code_ == 0 || !caseDb_) return;
    CaseListRow row;
    if (!ReadCaseListRow(*caseDb_, code_, row)) return;
    model_.RefreshCase(row);
    // An entry screen may have added or removed the case's sale groups.
    groupCode_ = HeadingSaleGroupOfCase(*caseDb_, code_);
    showCompleteState(row.complete);
    CaseHeading heading;
    // The labels are replaced only after a successful read, so a failure keeps the previous
    // heading.
    if (ReadCaseHeading(*caseDb_, code_, groupCode_, heading)) {
        caseKeyLabel_->setText(heading.caseKey);
        addressLabel_->setText(heading.address);
        hyokaLabel_->setText(heading.hyokaDate);
    }
}

bool frmH00::eventFilter(QObject *watched, QEvent *event) {
    auto *panel = qobject_cast<QLabel *>(watched);
    if (panel && panels_.contains(panel)) {
        // The entry is bold while the pointer is over it; leaving restores the normal weight.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = panel->font();
            font.setBold(event->type() == QEvent::Enter);
            panel->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // The release is consumed after the panel has been opened. Other events, including
            // those for hovering, go on to the base class.
            OpenPanel(panel->property("panel").toInt());
            return true;
        }
    }
    return ScreenForm::eventFilter(watched, event);
}

bool frmH00::OnClosing() {
    if (help_) help_->Hide();
    CloseDatabase(caseDb_, true);
    CloseDatabase(masterDb_, true);
    // The model is given a null database so that it does not keep a pointer to the one just
    // closed.
    model_.SetDatabase(nullptr);
    const QList<int> sizes = splitter_->sizes();
    // Stored in twips, as ShowForm expects: 427 pixels become 427 * 15 = 6405 and are read back as
    // 427. The width is written only if KeepsPaneWidths allows it.
    if (!sizes.isEmpty() && KeepsPaneWidths()) WriteFormSetting(objectName(), QStringLiteral("LeftPane"), QString::number(sizes.first() * kTwipsPerPixel));
    return true;
}

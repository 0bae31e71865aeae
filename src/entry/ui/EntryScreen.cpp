/*
 * Builds one data entry window from an EntryScreenDefinition and keeps the record list, the form
 * pages and model_ in step. An edit travels from a page signal into model_ and comes back to the
 * page as computed values, while toolbar, menu and double-click commands arrive as id strings in
 * Command. loading_ is shared by the loaders and the change handlers: while it is set, signals
 * raised by filling the fields are ignored. ShowForm has to run first, because it opens the folder
 * and case and creates help_. Load_Data replaces the form without saving, so handlers that move to
 * another record call Save_Data before it. OnClosing saves and then closes the model.
 */
#include "entry/ui/EntryScreen.h"

#include "analysis/ui/frmDlgListBkn.h"
#include "analysis/ui/frmDlgSQLBkn.h"
#include "app/FormSettings.h"
#include "app/ui/AppIcons.h"
#include "app/ui/ControlRoutines.h"
#include "app/ui/EntryToolBar.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenParts.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "cases/ui/NewRecordDialog.h"
#include "cases/ui/frmDlgBaikyaku.h"
#include "cases/ui/frmDlgBukken.h"
#include "entry/ui/EntryFieldHelp.h"
#include "entry/ui/EntryGridView.h"
#include "entry/ui/EntryNavigationBar.h"
#include "entry/ui/EntryPageView.h"
#include "entry/ui/OpenEntryScreen.h"
#include "entry/ui/frmDlgDcf.h"
#include "entry/ui/frmDlgKobetu.h"
#include "masters/clsMstInfo.h"
#include "masters/ui/frmMst.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <map>

namespace {

// Pane widths are kept in twips, in the definition and in the saved setting, while Qt works in
// pixels. At 96 dpi one pixel is 1440 / 96 = 15 twips.
constexpr int kTwipsPerPixel = 15;
// What a focused field keeps between itself and the edge of the visible area.
constexpr int kFocusMarginPixels = 340 / kTwipsPerPixel;
// Both roles sit on column 0 of a list row. The code is the row's key: itemOf, selectedCodes and
// the open and rename commands read it from there, not from the visible text.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kIconRole = Qt::UserRole + 1;

// The text can be selected with the mouse, so a case number or an address can be copied out of the
// heading.
QLabel *HeadingValue(QWidget *parent, const QString &name) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The order of construction matters: model_ comes first because both panes are built from its
// definition, and pages_ exists only after buildRecordPane, so its signals are connected further
// down. No folder or case is open yet; that waits for ShowForm.
EntryScreen::EntryScreen(const EntryScreenDefinition &definition, QWidget *parent)
    : ScreenForm(definition.name, definition.caption, parent), model_(definition) {
    // Lets the model ask the user something without knowing a widget. It gets true for Yes and
    // false for anything else.
    model_.SetQuestion([this](const QString &text) {
        return ShowMessage(this, {QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes}) ==
               QMessageBox::Yes;
    });
    auto *toolBar = new EntryToolBar(this, [this](const QString &id) { Command(id); });
    fileMenu_ = toolBar->FileMenu();

    // The tenth navigation panel, index 9, is optional: the bar is told whether the definition
    // gives it a target.
    navigation_ = new EntryNavigationBar(definition.navigation[9] != NavTarget::None, definition.navIndex, this);
    connect(navigation_, &EntryNavigationBar::PanelClicked, this, &EntryScreen::Navigate);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splPanes"));
    splitter_->addWidget(buildListPane());
    splitter_->addWidget(buildRecordPane());
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(navigation_);
    layout->addWidget(splitter_, 1);
    setMinimumSize(720, 420);
    resize(1100, 720);

    // This signal covers the whole application, so focusChanged itself sorts out widgets that do
    // not belong to the pages.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
    connect(pages_, &EntryPageView::ValueChanged, this, &EntryScreen::valueChanged);
    // headingDate is an index into eraDates. When it is negative or past the end, no field is
    // followed and the heading keeps the date that refreshHeading takes from the model.
    if (definition.headingDate >= 0 && definition.headingDate < int(definition.eraDates.size())) {
        // Every keystroke and every entry picked from a list, not only a finished number.
        const EraDateColumns &date = definition.eraDates.at(size_t(definition.headingDate));
        for (const QString &column : {date.era, date.year, date.month, date.day})
            if (auto *field = qobject_cast<QLineEdit *>(pages_->FieldWidget(column)))
                connect(field, &QLineEdit::textChanged, this, &EntryScreen::followTypedDate);
    }
    connect(pages_, &EntryPageView::BreakdownClicked, this, &EntryScreen::openBreakdown);
    connect(pages_, &EntryPageView::FieldButtonClicked, this, &EntryScreen::fieldButtonClicked);
    connect(pages_, &EntryPageView::GridEdited, this, &EntryScreen::gridEdited);
    connect(pages_, &EntryPageView::GridButtonClicked, this, &EntryScreen::gridButtonClicked);
    connect(pages_, &EntryPageView::GridMasterRequested, this, &EntryScreen::pickForCell);
    connect(pages_, &EntryPageView::GridRegisterRequested, this,
            [this](int grid, int gridCol, int, const QString &text) { registerCellText(grid, gridCol, text); });
    // The views are asked for after the grids are bound, and a grid without a view is passed over.
    // The signal carries only a line, so each connection captures the number of its grid.
    pages_->BindGrids(model_);
    for (int grid = 0; grid < model_.GridCount(); ++grid)
        if (EntryGridView *view = pages_->GridView(grid))
            connect(view, &EntryGridView::DeleteLineRequested, this, [this, grid](int line) { deleteGridLine(grid, line); });
}

// Qt drops the connections of an object only in the QObject destructor, after ~QWidget has deleted
// the child widgets. A focus change in between would still reach focusChanged, which uses pages_,
// so the link to qApp is cut here first.
EntryScreen::~EntryScreen() {
    // The field list closes with the screen and moves the focus while the screen is half gone.
    disconnect(qApp, nullptr, this, nullptr);
}

// Builds the list empty; the rows come later through FillList. The column headers come from the
// model, so they have to match the order of the texts that setItem writes.
QWidget *EntryScreen::buildListPane() {
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("picList"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    countLabel_ = new QLabel(QStringLiteral("0件"), pane);
    countLabel_->setObjectName(QStringLiteral("lblCount"));
    auto *all = new QPushButton(QStringLiteral("全表示(&A)"), pane);
    all->setObjectName(QStringLiteral("cmdAll"));
    // Fills the list without an extra condition, which undoes the narrowing left by searchList.
    connect(all, &QPushButton::clicked, this, [this] { FillList(); });
    top->addWidget(countLabel_);
    top->addStretch();
    top->addWidget(all);
    layout->addLayout(top);
    auto *hint = new QLabel(model_.Definition().hintSubject + QStringLiteral("を新規に作成・追加する場合は上の［新規作成］をクリックして下さい。"), pane);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #505A64;"));
    layout->addWidget(hint);
    list_ = new QTreeWidget(pane);
    list_->setObjectName(QStringLiteral("lvwList"));
    list_->setRootIsDecorated(false);
    // Several rows can be marked for deleting. Opening and renaming act on the current row alone.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels(model_.ListHeaders());
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->header()->setStretchLastSection(true);
    // Goes through Command, so a double click behaves exactly like the toolbar button: the record
    // on show is saved before the other one is loaded.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Command(QStringLiteral("ID_開く")); });
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { fileMenu_->popup(list_->viewport()->mapToGlobal(at)); });
    layout->addWidget(list_, 1);
    return pane;
}

// Creates the heading, the row of jump panels and the stacked area with pages_ inside. The heading
// labels stay blank until ShowForm sets the folder and refreshHeading the rest.
QWidget *EntryScreen::buildRecordPane() {
    auto *pane = new QWidget(this);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout *headingLayout = nullptr;
    QWidget *heading = MakeHeadingStrip(pane, &headingLayout);
    AddHeadingWord(heading, headingLayout, model_.Definition().heading, QStringLiteral("lblHeading"));
    headingLayout->addSpacing(18);
    auto *labels = new QGridLayout;
    labels->setHorizontalSpacing(6);
    labels->setVerticalSpacing(2);
    folderLabel_ = HeadingValue(heading, QStringLiteral("lblFolder"));
    caseKeyLabel_ = HeadingValue(heading, QStringLiteral("lblJikenNo"));
    addressLabel_ = HeadingValue(heading, QStringLiteral("lblShozai"));
    hyokaDateLabel_ = HeadingValue(heading, QStringLiteral("lblHyokaDate"));
    labels->addWidget(new QLabel(QStringLiteral("フォルダ："), heading), 0, 0);
    labels->addWidget(folderLabel_, 0, 1);
    labels->addWidget(new QLabel(QStringLiteral("評価日："), heading), 0, 2);
    labels->addWidget(hyokaDateLabel_, 0, 3);
    labels->addWidget(new QLabel(QStringLiteral("事件番号："), heading), 1, 0);
    labels->addWidget(caseKeyLabel_, 1, 1);
    labels->addWidget(new QLabel(QStringLiteral("所在："), heading), 1, 2);
    labels->addWidget(addressLabel_, 1, 3);
    labels->setColumnStretch(3, 1);
    headingLayout->addLayout(labels, 1);
    layout->addWidget(heading);

    auto *jumpRow = new QHBoxLayout;
    jumpRow->setContentsMargins(8, 4, 8, 4);
    jumpRow->setSpacing(4);
    // Panels are appended in the order of the definition's pages, so a position in jumpPanels_ is
    // also the page's index. SelectJumpPanel and eventFilter depend on this.
    for (int index = 0; index < int(model_.Definition().pages.size()); ++index) {
        auto *panel = new QLabel(model_.Definition().pages.at(size_t(index)).jumpCaption, pane);
        panel->setObjectName(QStringLiteral("JumpPanel_%1").arg(index));
        panel->setCursor(Qt::PointingHandCursor);
        panel->setStyleSheet(QStringLiteral("QLabel { padding: 3px 12px; }"));
        // A QLabel has no clicked signal; its mouse release is caught in eventFilter instead.
        panel->installEventFilter(this);
        jumpRow->addWidget(panel);
        jumpPanels_.append(panel);
    }
    jumpRow->addStretch();
    layout->addLayout(jumpRow);

    // The order of the two widgets is fixed: index 0 is the hint for when no record is open, index
    // 1 the scrolling pages. showRecordArea switches by these numbers.
    recordArea_ = new QStackedWidget(pane);
    auto *empty = new QLabel(QStringLiteral("既存のデータを表示する場合は［開く］を追加する場合は［新規作成］をクリックしてください。"),
                             recordArea_);
    empty->setObjectName(QStringLiteral("lblNoData"));
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    recordArea_->addWidget(empty);
    scrollArea_ = new QScrollArea(recordArea_);
    scrollArea_->setObjectName(QStringLiteral("picScroll"));
    scrollArea_->setWidgetResizable(true);
    pages_ = new EntryPageView(model_.Definition(), scrollArea_);
    scrollArea_->setWidget(pages_);
    recordArea_->addWidget(scrollArea_);
    layout->addWidget(recordArea_, 1);
    return pane;
}

// Makes the field help anew for the folder and master database that are open now, so it has to
// follow model_.Open. The old object is deleted first; with none yet, deleting a null pointer does
// nothing.
void EntryScreen::attachHelp() {
    delete help_;
    help_ = new EntryFieldHelp(this, model_.MasterDatabase(), model_.Folder());
    help_->SetLookUp([this](QWidget *field) { lookUpName(field->objectName()); });
    // The master screen shows the folder of the screen that asks.
    help_->SetMasterPicker([folder = model_.Folder()](const QString &master, qint32 division) {
        return frmMst::Pick(folder, master, division);
    });
    for (const EntryField &field : model_.Definition().fields) {
        // Fields without a widget, and the view, option and button kinds, get no help at all. A
        // field without a master still gets the plain form of it.
        QWidget *widget = pages_->FieldWidget(field.column);
        if (!widget || field.kind == EntryFieldKind::YesNoView || field.kind == EntryFieldKind::Options ||
            field.kind == EntryFieldKind::Button)
            continue;
        if (field.master.isEmpty()) {
            help_->AttachPlain(widget);
            continue;
        }
        // Stays empty for a field without a division column. Otherwise the function reads that
        // column each time it is called, so a division typed later counts: "3" gives 3, an empty
        // value gives 0.
        EntryFieldHelp::Division division;
        if (!field.divisionColumn.isEmpty())
            division = [this, column = field.divisionColumn] { return qint32(pages_->WidgetValue(column).toDouble()); };
        help_->Attach(widget, field.master, division);
        if (QAbstractButton *button = pages_->NotesButton(field.column)) help_->AttachNotesButton(button, widget, field.master);
    }
}

// Unpacks folder, case code, record code and the show flag by position. Missing entries become an
// empty text or 0, and a missing flag means show: a list of folder and case code alone opens the
// case with no particular record and shows the window.
void EntryScreen::ShowForm(const QVariantList &arguments) {
    ShowForm(arguments.value(0).toString(), arguments.value(1).toInt(), arguments.value(2).toInt(),
             arguments.size() > 3 ? arguments.at(3).toBool() : true);
}

// The steps build on each other: the model is opened before the help, number formats and grid
// lists that draw on it, and a requested record is loaded before FillList, which then only marks
// its row. A failed open is reported and the rest still runs. With blnShow false everything is
// filled but the window is not brought up.
void EntryScreen::ShowForm(const QString &strFolder, qint32 lngCode, qint32 lngBknCode, bool blnShow) {
    folderLabel_->setText(strFolder);
    ErrorInfo error;
    if (!model_.Open(strFolder, lngCode, &error)) reportError(error);
    attachHelp();
    pages_->ApplyNumberFormats(model_);
    pages_->FillGridLists(model_);
    // With code 0 the choice is left to FillList, which loads the first row if the model shows no
    // record.
    if (lngBknCode != 0) Load_Data(lngBknCode);
    FillList();
    if (!blnShow) return;
    ScreenForm::ShowForm({strFolder, lngCode});
    // The saved width wins over the definition's default. For example 3600 twips give 240 pixels,
    // and in a window 1100 wide the record pane gets 860. A text that is not a number reads as 0
    // and ends at the minimum of 120; the right pane is asked for with at least 200.
    const int twips = ReadFormSetting(ScreenName(), QStringLiteral("LeftPane"), QString::number(model_.Definition().leftPaneTwips)).toInt();
    const int left = qMax(120, twips / kTwipsPerPixel);
    splitter_->setSizes({left, qMax(200, width() - left)});
    SelectJumpPanel(0);
    // The first field was entered while the screen opened: its list shows as on any entry.
    if (help_) help_->OfferList(focusWidget());
}

// A focus already inside this screen is left alone; otherwise the list takes it.
void EntryScreen::KeepFocus() {
    QWidget *focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) return;
    list_->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the list and then settles what is on show. A record already open stays open and only
// its row is marked; if a search has left it out, no row is marked. With no record open the first
// row is loaded, and with no rows the hint appears.
void EntryScreen::FillList(const SqlCondition &extra) {
    refreshHeading();
    ErrorInfo error;
    const std::vector<EntryListRow> rows = model_.ListRows(extra, &error);
    if (error.isError()) reportError(error);
    // The earlier value is put back instead of false, so a call made during a load would not
    // switch the change handlers on too early.
    const bool wasLoading = loading_;
    loading_ = true;
    list_->clear();
    for (const EntryListRow &row : rows) setItem(new QTreeWidgetItem(list_), row);
    for (int column = 0; column < list_->columnCount(); ++column) list_->resizeColumnToContents(column);
    loading_ = wasLoading;
    updateCount();
    if (model_.ShownCode() != 0) selectItem(model_.ShownCode());
    else if (!rows.empty()) Load_Data(rows.front().code);
    else showRecordArea(false);
}

// Serves new rows and renamed ones alike, so the code and the icon are always written together
// with the texts.
void EntryScreen::setItem(QTreeWidgetItem *item, const EntryListRow &row) {
    for (int column = 0; column < row.texts.size(); ++column) item->setText(column, row.texts.at(column));
    item->setData(0, kCodeRole, row.code);
    item->setData(0, kIconRole, row.icon);
    item->setIcon(0, AppIcons::Icon(row.icon));
}

// Gives null for a code that is not listed. Callers pass the result straight to delete, which is
// harmless for null and otherwise takes the row out of the tree.
QTreeWidgetItem *EntryScreen::itemOf(qint32 code) const {
    for (int index = 0; index < list_->topLevelItemCount(); ++index)
        if (list_->topLevelItem(index)->data(0, kCodeRole).toInt() == code) return list_->topLevelItem(index);
    return nullptr;
}

// The old selection is cleared even when the code is not listed, so no row stays marked for a
// record that is not on show. The current item may remain after that, which is why the open and
// rename commands also test isSelected.
void EntryScreen::selectItem(qint32 code) {
    QTreeWidgetItem *item = itemOf(code);
    list_->clearSelection();
    if (!item) return;
    list_->setCurrentItem(item);
    item->setSelected(true);
    list_->scrollToItem(item);
}

QList<qint32> EntryScreen::selectedCodes() const {
    QList<qint32> codes;
    for (int index = 0; index < list_->topLevelItemCount(); ++index)
        if (list_->topLevelItem(index)->isSelected()) codes.append(list_->topLevelItem(index)->data(0, kCodeRole).toInt());
    return codes;
}

void EntryScreen::updateCount() { countLabel_->setText(QStringLiteral("%1件").arg(list_->topLevelItemCount())); }

// The jump panels lead to places on the pages, so they are enabled only together with them.
void EntryScreen::showRecordArea(bool shown) {
    recordArea_->setCurrentIndex(shown ? 1 : 0);
    for (QLabel *panel : jumpPanels_) panel->setEnabled(shown);
}

// Loads a record into the model and then the pages, without saving what was there. The record area
// is hidden at the start and comes back only after a successful load of a code other than 0, so
// code 0 serves to empty the form. The error is shown last, once loading_ is off and the progress
// display has ended.
void EntryScreen::Load_Data(qint32 lngBknCode) {
    loading_ = true;
    BeginScreenWork(QStringLiteral("読み込んでいます..."));
    if (help_) help_->Hide();
    selectItem(lngBknCode);
    showRecordArea(false);
    ErrorInfo error;
    const bool loaded = model_.Load(lngBknCode, &error);
    StepScreenWork();
    // Filling the fields raises ValueChanged and textChanged; loading_ keeps those from being
    // taken for typing.
    pages_->ShowValues(model_);
    StepScreenWork();
    if (loaded && lngBknCode != 0) {
        showRecordArea(true);
        refreshHeading();
        refreshNavigation();
    }
    StepScreenWork();
    loading_ = false;
    EndScreenWork();
    if (error.isError()) reportError(error);
}

// Does nothing without an open record and case, so callers need not check. The number still being
// typed is committed first, then the pages are copied into the model, and only then does the model
// save; in another order the last entry would be missed.
void EntryScreen::Save_Data() {
    if (model_.ShownCode() == 0 || model_.CaseCode() == 0) return;
    CommitFocusedNumber(this);
    pages_->StoreValues(model_);
    BeginScreenWork(QStringLiteral("保存しています..."));
    ErrorInfo error;
    // Kept from before the save, because the row of a record that turns out to be gone is looked
    // up by it.
    const qint32 shown = model_.ShownCode();
    const EntryScreenModel::SaveResult result = model_.Save(&error);
    StepScreenWork();
    EndScreenWork();
    if (result == EntryScreenModel::SaveResult::Failed) reportError(error);
    if (result == EntryScreenModel::SaveResult::Refused) {
        // The record stays as typed so that the character can be taken out.
        const std::optional<EntryScreenModel::RefusedText> refused = model_.FirstRefusedText();
        ShowWarning(this, refused->message);
        FocusWindowAndControl(this, pages_->FieldWidget(refused->column));
    }
    if (result == EntryScreenModel::SaveResult::RecordGone) {
        // Deleted elsewhere: the screen lets go of it instead of writing it back.
        delete itemOf(shown);
        updateCount();
        // Code 0 means no record, so the model is emptied before the pages are drawn from it.
        model_.Load(0);
        pages_->ShowValues(model_);
        showRecordArea(false);
    }
}

// Without a heading from the model the labels keep their texts. The folder label is not touched
// here; ShowForm sets it.
void EntryScreen::refreshHeading() {
    const std::optional<EntryHeading> heading = model_.Heading();
    if (!heading) return;
    caseKeyLabel_->setText(heading->caseKey);
    addressLabel_->setText(heading->address);
    hyokaDateLabel_->setText(heading->hyokaDate);
}

void EntryScreen::refreshNavigation() {
    const auto enabled = model_.NavigationEnabled();
    for (int index = 0; index < navigation_->PanelCount(); ++index) navigation_->SetPanelEnabled(index, enabled[size_t(index)]);
}

// Reacts to one changed field in up to three ways: a part of the heading date updates the heading,
// a code number with a name column fetches its name, and on computing screens a number or option
// goes into the model before the computed values are redrawn. A field can trigger more than one of
// these.
void EntryScreen::valueChanged(const QString &column) {
    if (loading_) return;
    const EntryScreenDefinition &definition = model_.Definition();
    if (definition.headingDate >= 0) {
        const EraDateColumns &date = definition.eraDates.at(size_t(definition.headingDate));
        if (column == date.era || column == date.year || column == date.month || column == date.day) followTypedDate();
    }
    const EntryField *field = definition.Field(column);
    if (field && field->kind == EntryFieldKind::Number && !field->nameColumn.isEmpty()) lookUpName(column);
    if (definition.compute && field && (field->kind == EntryFieldKind::Number || field->kind == EntryFieldKind::Options)) {
        model_.SetValue(column, pages_->WidgetValue(column));
        pages_->ShowComputedValues(model_);
    }
}

// Runs on each textChanged, which also fires when code sets the text, hence the test of loading_.
// The parts are read from the line edits themselves, since a half-typed value need not be in the
// model yet. A part without a line edit counts as empty text.
void EntryScreen::followTypedDate() {
    const EntryScreenDefinition &definition = model_.Definition();
    if (loading_ || definition.headingDate < 0 || definition.headingDate >= int(definition.eraDates.size())) return;
    const EraDateColumns &date = definition.eraDates.at(size_t(definition.headingDate));
    auto typed = [this](const QString &column) {
        auto *field = qobject_cast<QLineEdit *>(pages_->FieldWidget(column));
        return field ? field->text() : QString();
    };
    hyokaDateLabel_->setText(EntryScreenModel::TypedHeadingDate(typed(date.era), typed(date.year), typed(date.month), typed(date.day)));
}

void EntryScreen::lookUpName(const QString &codeColumn) {
    const EntryField *field = model_.Definition().Field(codeColumn);
    if (!field || field->nameColumn.isEmpty()) return;
    // The model looks the name up by its own values, so the code just typed has to be stored
    // first. The name then goes to both the model and the page to keep them equal.
    pages_->StoreValues(model_);
    const QString name = model_.LookUpName(codeColumn);
    model_.SetValue(field->nameColumn, name);
    pages_->ShowValue(field->nameColumn, name);
}

// Opens the breakdown dialog for fields that have a class of 0 or more, and only with a record on
// show. The number being typed is committed first because the dialog is given the field's present
// value.
void EntryScreen::openBreakdown(const QString &column) {
    const EntryField *field = model_.Definition().Field(column);
    if (!field || field->kobetuClass < 0 || model_.ShownCode() == 0) return;
    CommitFocusedNumber(this);
    const clsOption &options = model_.Options();
    frmDlgKobetu dialog(this);
    dialog.SetMasterPicker([folder = model_.Folder()](const QString &master, qint32 division) {
        return frmMst::Pick(folder, master, division);
    });
    const QString result = dialog.ShowForm(model_.Folder(), field->kobetuClass, model_.CaseCode(), model_.ShownCode(),
                                           pages_->WidgetValue(column).toDouble(), options.Waseki(field->optionItem),
                                           options.Keta(field->optionItem), 1);
    // The amount is the part before the first comma: "1250.5,3" puts 1250.5 into the field. An
    // empty result changes nothing. The value is read back from the widget, so the model holds
    // what the field now gives, and the totals are computed from that.
    if (!result.isEmpty()) {
        pages_->ShowValue(column, result.split(u',').value(0).trimmed().toDouble());
        model_.SetValue(column, pages_->WidgetValue(column));
        model_.Compute();
        pages_->ShowComputedValues(model_);
    }
    if (QWidget *widget = pages_->FieldWidget(column)) {
        activateWindow();
        widget->setFocus();
    }
}

// The field's definition decides what its button does. Without an open record the click is
// ignored, as the result would have no place to go.
void EntryScreen::fieldButtonClicked(const QString &name) {
    const EntryField *field = model_.Definition().Field(name);
    if (!field || model_.ShownCode() == 0) return;
    switch (field->action) {
    case EntryFieldAction::None: return;
    case EntryFieldAction::DcfYears: enterDcfYears(); return;
    }
}

// The yearly net incomes of the income screen's DCF panel, discounted at its rate up to its
// resale year; their sum is the panel's present value of the net incomes.
void EntryScreen::enterDcfYears() {
    const QString resaleYear = QStringLiteral("F_TENBAI_NEN");
    const QString rate = QStringLiteral("F_FUKURI_GENKA");
    const QString sum = QStringLiteral("F_JUNSHUEKI_GENKA_TTL");
    CommitFocusedNumber(this);
    frmDlgDcf dialog(this);
    // The year goes in as a whole number, so 10.7 would be cut to 10; the rate keeps its decimals.
    const std::optional<double> total =
        dialog.ShowForm(int(pages_->WidgetValue(resaleYear).toDouble()), pages_->WidgetValue(rate).toDouble());
    activateWindow();
    // Without a total the sum field and the model stay as they were.
    if (!total) return;
    pages_->ShowValue(sum, *total);
    model_.SetValue(sum, pages_->WidgetValue(sum));
    pages_->ShowComputedValues(model_);
    if (QWidget *widget = pages_->FieldWidget(sum)) widget->setFocus();
}

// The model has to take in the edit first, because the cells drawn next are worked out from it.
// Only the edited line is refreshed, then the computed fields outside the grid.
void EntryScreen::gridEdited(int grid, int line) {
    if (loading_) return;
    model_.GridEdited(grid, line);
    if (EntryGridView *view = pages_->GridView(grid)) view->ShowWorkedOutCells(line);
    pages_->ShowComputedValues(model_);
}

// Grid columns and lines count from 1 while the definition's columns count from 0, so gridCol 1 is
// columns.at(0). The button writes into another column, its target; 0 means there is none and the
// click ends there.
void EntryScreen::gridButtonClicked(int grid, int gridCol, int line) {
    EntryGridView *view = pages_->GridView(grid);
    if (!view || grid >= model_.GridCount() || model_.ShownCode() == 0) return;
    const EntryGridDefinition &definition = model_.Grid(grid).Definition();
    const EntryGridColumn &column = definition.columns.at(size_t(gridCol - 1));
    const int targetCol = definition.GridColumnOf(column.target);
    if (targetCol == 0) return;
    // A cell still open for editing is finished before the button changes or redraws the line.
    view->CommitEdit();
    switch (column.button) {
    case EntryGridButton::None: return;
    case EntryGridButton::PickLand: pickLand(grid, gridCol, line, targetCol); return;
    case EntryGridButton::PickLands: pickLands(grid, line, targetCol); return;
    case EntryGridButton::ClearReference:
        if (model_.Grid(grid).Number(line, targetCol) == 0) return;
        model_.SetGridValue(grid, line, targetCol, 0);
        view->ShowLines();
        pages_->ShowComputedValues(model_);
        return;
    }
}

// Fills a cell from its column's master through help_, so it does nothing before ShowForm has
// created that. The focus returns to the grid either way, but an empty pick leaves the cell
// unchanged.
void EntryScreen::pickForCell(int grid, int gridCol, int line) {
    EntryGridView *view = pages_->GridView(grid);
    if (!view || !help_ || grid >= model_.GridCount()) return;
    const QString master = model_.Grid(grid).Definition().columns.at(size_t(gridCol - 1)).master;
    const QString picked = help_->Pick(master);
    activateWindow();
    view->Grid()->setFocus();
    if (picked.isEmpty()) return;
    model_.SetGridValue(grid, line, gridCol, picked);
    view->ShowLines();
    pages_->ShowComputedValues(model_);
}

void EntryScreen::registerCellText(int grid, int gridCol, const QString &text) {
    EntryGridView *view = pages_->GridView(grid);
    // Trimming is only for the test: blank text is not registered, and other text is passed on as
    // typed.
    if (!view || grid >= model_.GridCount() || text.trimmed().isEmpty()) return;
    MstInfo().AddMst(model_.MasterDatabase(), model_.Grid(grid).Definition().columns.at(size_t(gridCol - 1)).master, 0, text);
    // The drop-downs offer the new entry at once.
    view->FillLists(model_.MasterDatabase());
}

// Offers the case's land records in a menu under the clicked cell. popup returns at once, so the
// choice is handled later in the lambda, which copies the grid, line and code and asks for the
// view again. The menu deletes itself on closing.
void EntryScreen::pickLand(int grid, int gridCol, int line, int targetCol) {
    ErrorInfo error;
    const std::vector<EntryListRow> lands = model_.CaseLands(&error);
    if (error.isError()) {
        reportError(error);
        return;
    }
    EntryGridView *view = pages_->GridView(grid);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuPickLand"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A disabled entry explains the empty menu.
    if (lands.empty()) menu->addAction(QStringLiteral("この事件に土地の物件はありません"))->setEnabled(false);
    const qint32 current = qint32(model_.Grid(grid).Number(line, targetCol));
    for (const EntryListRow &land : lands) {
        // 売却グループ, 物件番号, 枝番 and 区分 as the land screen lists them.
        QString text = QStringLiteral("売却ｸﾞﾙｰﾌﾟ %1　物件番号 %2").arg(land.texts.value(0), land.texts.value(1));
        const QString branch = land.texts.value(2);
        // The branch is added only when it says something: number 3 with branch 2 reads 3-2, while
        // branch 0 or an empty one leaves plain 3.
        if (!branch.isEmpty() && branch != QLatin1String("0")) text += u'-' + branch;
        text += QStringLiteral("　（%1）").arg(land.texts.value(3));
        QAction *action = menu->addAction(AppIcons::Icon(land.icon), text);
        action->setCheckable(true);
        action->setChecked(land.code == current);
        connect(action, &QAction::triggered, this, [this, grid, line, targetCol, code = land.code] {
            model_.SetGridValue(grid, line, targetCol, code);
            if (EntryGridView *shown = pages_->GridView(grid)) shown->ShowLines();
            pages_->ShowComputedValues(model_);
        });
    }
    const QRect cell = view->Grid()->visualRect(view->Grid()->model()->index(line - 1, gridCol - 1));
    menu->popup(view->Grid()->viewport()->mapToGlobal(cell.bottomLeft()));
}

// The cell holds the chosen records as one text, which the dialog receives as its starting choice.
// If the same text comes back, nothing is written or redrawn.
void EntryScreen::pickLands(int grid, int line, int targetCol) {
    const QString listed = model_.Grid(grid).Value(line, targetCol).toString();
    frmDlgListBkn picker(this);
    const QString picked =
        picker.ShowForm(model_.CaseDatabase(), model_.CaseCode(), BukkenKind::kToti, model_.GroupCode(), true, listed);
    activateWindow();
    if (picked == listed) return;
    model_.SetGridValue(grid, line, targetCol, picked);
    if (EntryGridView *view = pages_->GridView(grid)) {
        view->ShowLines();
        view->Grid()->setFocus();
    }
    pages_->ShowComputedValues(model_);
}

// Asks first only if the grid's definition has a question; without one the line goes at once. The
// view is redrawn even after a failure, so it shows what the model really holds.
void EntryScreen::deleteGridLine(int grid, int line) {
    EntryGridView *view = pages_->GridView(grid);
    if (!view || grid >= model_.GridCount()) return;
    const QString question = model_.Grid(grid).Definition().deleteQuestion;
    if (!question.isEmpty() && ShowMessage(this, {QMessageBox::Question, QString(), question, QMessageBox::Ok | QMessageBox::Cancel,
                                                  QMessageBox::Cancel}) != QMessageBox::Ok)
        return;
    ErrorInfo error;
    if (!model_.DeleteGridLine(grid, line, &error)) reportError(error);
    view->ShowLines();
    view->Grid()->setFocus();
    pages_->ShowComputedValues(model_);
}

void EntryScreen::focusChanged(QWidget *now) {
    // now is null when the application loses the focus.
    if (!now || !pages_->isAncestorOf(now)) return;
    // The margin comes to 22 pixels each way, 340 / 15 without the remainder.
    scrollArea_->ensureWidgetVisible(now, kFocusMarginPixels, kFocusMarginPixels);
}

// Panels count from 0 and pages from 1, so panel 0 leads to Page(1). The old panel loses its mark
// before the new one gets it, so choosing the same panel twice leaves it marked.
void EntryScreen::SelectJumpPanel(int index) {
    QFrame *page = pages_->Page(index + 1);
    if (!page) return;
    if (help_) help_->Hide();
    if (QLabel *previous = jumpPanels_.value(currentJumpPanel_))
        previous->setStyleSheet(QStringLiteral("QLabel { padding: 3px 12px; }"));
    currentJumpPanel_ = index;
    jumpPanels_.at(index)->setStyleSheet(kMarkedJumpPanelStyle);
    // The scroll bar limits the value to its range, so a short last page may stop below the top
    // edge.
    scrollArea_->verticalScrollBar()->setValue(page->y());
}

// Saves this record before asking for the code to go to, so the target is worked out from the
// stored state. A code of 0 means there is nothing to open and the screen stays.
void EntryScreen::Navigate(int index) {
    if (index < 0 || index >= kNavigationPanels) return;
    const NavTarget target = model_.Definition().navigation[size_t(index)];
    if (target == NavTarget::None || target == NavTarget::Own) return;
    Save_Data();
    const qint32 code = model_.NavigationCode(index);
    if (code == 0) return;
    OpenEntryScreen(index, model_.Folder(), model_.CaseCode(), code);
}

// Ids that are not in the table are ignored. The save command alone makes the save depend on
// whether the focused number could be committed.
void EntryScreen::Command(const QString &commandId) {
    const std::map<QString, std::function<void()>> commands = {
        {QStringLiteral("ID_戻る"), [this] { close(); }},
        {QStringLiteral("ID_新規作成"), [this] { newRecord(); }},
        {QStringLiteral("ID_保存"), [this] { if (CommitFocusedNumber(this)) Save_Data(); }},
        {QStringLiteral("ID_開く"), [this] { openSelected(); }},
        {QStringLiteral("ID_ﾃﾞｰﾀ削除"), [this] { deleteSelected(); }},
        {QStringLiteral("ID_名前の変更"), [this] { renameSelected(); }},
        {QStringLiteral("ID_検索"), [this] { searchList(); }},
    };
    const auto command = commands.find(commandId);
    if (command != commands.end()) command->second();
}

// The dialog creates the record and returns its code, or 0 for none. Loading comes before FillList
// so that the refilled list finds the new record open and marks it.
void EntryScreen::newRecord() {
    qint32 code = 0;
    if (model_.IsSaleGroupScreen()) {
        frmDlgBaikyaku dialog(this);
        code = dialog.ShowForm(DialogMode::New, model_.Folder(), model_.CaseCode());
    } else {
        frmDlgBukken dialog(this);
        code = dialog.ShowForm(DialogMode::New, model_.Folder(), model_.CaseCode(), 0, model_.Definition().newKind);
    }
    if (code == 0) return;
    // An equal code means the dialog replaced the record on show. Saving then would write the old
    // form values over the new record.
    if (code != model_.ShownCode()) Save_Data();
    Load_Data(code);
    // The dialog may have replaced a listed record: the list is read again.
    FillList();
}

// The sale and property conditions narrow the list; the case is this screen's own.
void EntryScreen::searchList() {
    frmDlgSQLBkn dialog(this);
    // Anything but a confirmed dialog leaves the list as it is.
    if (dialog.ShowForm(2) != frmDlgSQLBkn::kConfirmed) return;
    FillList(dialog.SQLString());
}

void EntryScreen::openSelected() {
    QTreeWidgetItem *item = list_->currentItem();
    if (!item || !item->isSelected()) {
        ShowWarning(this, QStringLiteral("データが選択されていません。"));
        return;
    }
    // The code is taken before saving, because Save_Data removes the row when its record is gone.
    const qint32 code = item->data(0, kCodeRole).toInt();
    Save_Data();
    Load_Data(code);
}

void EntryScreen::deleteSelected() {
    const QList<qint32> codes = selectedCodes();
    if (codes.isEmpty()) {
        ShowWarning(this, QStringLiteral("データが選択されていません。"));
        return;
    }
    if (ShowMessage(this, {QMessageBox::Question, QString(), model_.DeleteQuestion(), QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::Cancel}) != QMessageBox::Ok)
        return;
    // Asked before the delete, since the model may let go of the record during it.
    const bool shownDeleted = codes.contains(model_.ShownCode());
    ErrorInfo error;
    if (!model_.Delete(codes, &error)) {
        reportError(error);
        return;
    }
    // Rows are taken out singly, which also keeps a search in force. FillList would drop it and,
    // with nothing open, load the first remaining record.
    for (qint32 code : codes) delete itemOf(code);
    updateCount();
    if (shownDeleted) {
        loading_ = true;
        pages_->ShowValues(model_);
        loading_ = false;
        showRecordArea(false);
    }
}

// Typed values are saved before the dialog opens, since the reload further down replaces them. The
// dialog's result only tells whether a rename took place; the row is looked up by the old code.
void EntryScreen::renameSelected() {
    QTreeWidgetItem *item = list_->currentItem();
    if (!item || !item->isSelected()) {
        ShowWarning(this, QStringLiteral("データが選択されていないか、データが存在しません。"));
        return;
    }
    const qint32 code = item->data(0, kCodeRole).toInt();
    Save_Data();
    qint32 renamed = 0;
    if (model_.IsSaleGroupScreen()) {
        frmDlgBaikyaku dialog(this);
        renamed = dialog.ShowForm(DialogMode::Rename, model_.Folder(), model_.CaseCode(), code);
    } else {
        frmDlgBukken dialog(this);
        renamed = dialog.ShowForm(DialogMode::Rename, model_.Folder(), model_.CaseCode(), code, model_.Definition().newKind);
    }
    if (renamed == 0) return;
    // A row that is still listed is rewritten in place, and the form is reloaded only if it shows
    // that record.
    if (const std::optional<EntryListRow> row = model_.ListRow(code)) {
        setItem(item, *row);
        if (code == model_.ShownCode()) Load_Data(code);
        return;
    }
    // Renamed into a kind this screen does not list.
    delete item;
    updateCount();
    // Code 0 empties the form and brings back the hint.
    if (code == model_.ShownCode()) Load_Data(0);
}

// Can be called with an ErrorInfo that holds no error; then no box appears.
void EntryScreen::reportError(const ErrorInfo &error) {
    if (error.isError()) ShowErrorBox(this, error);
}

// Turns a left-button release on a jump panel into a jump and swallows the event. Other watched
// objects give -1 in the lookup and go on to the base class.
bool EntryScreen::eventFilter(QObject *watched, QEvent *event) {
    const int jump = jumpPanels_.indexOf(qobject_cast<QLabel *>(watched));
    if (jump >= 0 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        SelectJumpPanel(jump);
        return true;
    }
    return ScreenForm::eventFilter(watched, event);
}

// closed_ lets the closing work run once, however often the window is asked to close. Saving needs
// the open model, so Close comes last.
bool EntryScreen::OnClosing() {
    if (!closed_) {
        closed_ = true;
        Save_Data();
        if (help_) help_->Hide();
        // The width is written in twips, the unit ShowForm reads: 240 pixels are stored as 3600
        // and come back as 240.
        if (KeepsPaneWidths())
            WriteFormSetting(ScreenName(), QStringLiteral("LeftPane"), QString::number(splitter_->sizes().value(0) * kTwipsPerPixel));
        model_.Close();
    }
    return true;
}

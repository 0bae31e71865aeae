/*
 * Runs one analysis screen from its definition: conditions are entered on the first page,
 * optionally counted into a cross table, and then listed, charted, printed or opened in an entry
 * screen. The pages sit under each other in one scroll area, and pageOrder_ gives the index that
 * SelectJumpPanel uses for both the page and its label. ShowForm must open the model's folder
 * before anything is queried. After that the start buttons lead to BuildTable or FillList, and
 * showRows copies what model_ holds into the grid.
 */
#include "analysis/ui/AnalysisScreen.h"

#include "analysis/AnalysisChartData.h"
#include "analysis/ui/AnalysisChartPage.h"
#include "analysis/ui/AnalysisConditionPage.h"
#include "analysis/ui/AnalysisCrossTablePage.h"
#include "analysis/ui/CrossTableItemsPanel.h"
#include "analysis/ui/frmDlgSelRep.h"
#include "analysis/ui/frmDlgSort.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenParts.h"
#include "app/ui/ScreenToolBar.h"
#include "cases/TitleRow.h"
#include "data/TableClasses.h"
#include "entry/ui/EntryFieldHelp.h"
#include "foundation/FolderSettings.h"
#include "entry/ui/OpenEntryScreen.h"
#include "grid/SpreadCellFormat.h"
#include "grid/ui/PrintGrid.h"
#include "grid/ui/SpreadModel.h"
#include "grid/ui/SpreadView.h"
#include "masters/clsMstInfo.h"
#include "masters/ui/frmDlgMstSelect.h"
#include "masters/ui/frmMst.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kJumpPanelCount = 8;

QFrame *PageFrame(QWidget *parent, int number) {
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("Page_%1").arg(number));
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, number % 2 ? QColor(0xF7, 0xF9, 0xFB) : QColor(0xEF, 0xF3, 0xF6));
    frame->setPalette(palette);
    return frame;
}

}  // namespace

AnalysisScreen::AnalysisScreen(const AnalysisScreenDefinition &definition, QWidget *parent)
    : ScreenForm(definition.name, definition.caption, parent), model_(definition), crossTable_(definition.crossTable) {
    auto *toolBar = new ScreenToolBar(this);
    auto command = [this, toolBar](const char *id, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromUtf8(id));
        // id is captured as a bare pointer, so command() must be given string literals, which last
        // as long as the program. The text has to equal one of those Command() compares.
        connect(action, &QAction::triggered, this, [this, id] { Command(QString::fromUtf8(id)); });
        addAction(action);
        toolBar->AddTool(action);
        return action;
    };
    command("ID_戻る", QStringLiteral("戻る(&C)"));
    toolBar->addSeparator();
    command("ID_印刷", QStringLiteral("印刷(&P)"));
    command("ID_ﾌﾟﾚﾋﾞｭｰ", QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&V)"));
    command("ID_並べ替え", QStringLiteral("並べ替え"));
    toolBar->addSeparator();
    toolBar->AddMenuTool(MakeEditMenu(this), QStringLiteral("ID_EDIT"));

    QHBoxLayout *headingLayout = nullptr;
    QWidget *heading = MakeHeadingStrip(this, &headingLayout);
    AddHeadingWord(heading, headingLayout, definition.heading, QStringLiteral("lblMenu"));
    headingLayout->addSpacing(18);
    headingLayout->addWidget(new QLabel(QStringLiteral("タイトル："), heading));
    titleLabel_ = new QLabel(heading);
    titleLabel_->setObjectName(QStringLiteral("lblTitle"));
    headingLayout->addWidget(titleLabel_);
    headingLayout->addSpacing(18);
    folderLabel_ = AddFolderLabel(heading, headingLayout);
    headingLayout->addStretch();

    auto *jumpRow = new QHBoxLayout;
    jumpRow->setContentsMargins(8, 4, 8, 4);
    jumpRow->setSpacing(4);
    QStringList jumpCaptions = definition.jumpPanels;
    if (!definition.charts.empty()) jumpCaptions.append(QStringLiteral("3 グラフ"));
    // All eight labels are made whatever the definition holds; value() gives the surplus ones an
    // empty text, and SelectJumpPanel ignores them because no page has their index.
    for (int index = 0; index < kJumpPanelCount; ++index) {
        auto *panel = new QLabel(jumpCaptions.value(index), this);
        panel->setObjectName(QStringLiteral("JumpPanel_%1").arg(index));
        panel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("あ")) * 4);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setStyleSheet(QStringLiteral("QLabel { padding: 3px 12px; }"));
        // A QLabel has no click signal, so eventFilter watches the labels for mouse releases.
        panel->installEventFilter(this);
        jumpRow->addWidget(panel);
        jumpPanels_.append(panel);
    }
    jumpRow->addStretch();

    pages_ = new QWidget;
    pages_->setObjectName(QStringLiteral("picPages"));
    auto *stack = new QVBoxLayout(pages_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    conditions_ = new AnalysisConditionPage(model_.Definition(), pages_);
    conditions_->setAutoFillBackground(true);
    pageOrder_.append(conditions_);
    // Without a cross table these pointers stay null; the handlers that use them are connected, or
    // entered, on aggregation screens. The items panel starts without a parent, and AddSection
    // makes the condition page its owner.
    if (definition.crossTable != AnalysisCrossTable::None) {
        items_ = new CrossTableItemsPanel(crossTable_);
        conditions_->AddSection(items_);
        tablePage_ = new AnalysisCrossTablePage(jumpCaptions.value(1), pages_);
        connect(tablePage_, &AnalysisCrossTablePage::CellDoubleClicked, this, &AnalysisScreen::ShowCellList);
        pageOrder_.append(tablePage_);
    }
    // The list is page 1 without a cross table and page 2 with one. buildListPage reads listPanel_
    // for its title, so it has to be set first.
    listPanel_ = int(pageOrder_.size());
    listPage_ = buildListPage();
    pageOrder_.append(listPage_);
    if (!definition.charts.empty()) {
        chartPage_ = new AnalysisChartPage(jumpCaptions.value(2), definition.charts, pages_);
        pageOrder_.append(chartPage_);
    }
    for (QWidget *page : std::as_const(pageOrder_)) stack->addWidget(page);
    stack->addStretch();
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("picScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Qt wants the layout in place before a widget is handed to the scroll area, which then owns
    // pages_.
    scroll_->setWidget(pages_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(heading);
    layout->addLayout(jumpRow);
    layout->addWidget(scroll_, 1);
    setMinimumSize(720, 420);
    resize(1100, 720);

    // With a cross table this button counts, and the list has its own start button; otherwise it
    // fills the list directly.
    connect(conditions_->StartButton(), &QPushButton::clicked, this, aggregation() ? &AnalysisScreen::BuildTable : &AnalysisScreen::FillList);
    connect(conditions_, &AnalysisConditionPage::ChooseRequested, this, &AnalysisScreen::chooseSelection);
}

AnalysisScreen::~AnalysisScreen() {
    list_.EndObject();
    model_.Close();
}

QWidget *AnalysisScreen::buildListPage() {
    const AnalysisScreenDefinition &definition = model_.Definition();
    QFrame *page = PageFrame(pages_, 2);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 10, 16, 18);
    layout->addWidget(MakeSectionTitle(page, definition.jumpPanels.value(listPanel_)));
    if (aggregation()) layout->addLayout(buildChoiceLine(page));
    auto *top = new QHBoxLayout;
    // JumpColumn() counts from 1, the vector from 0. The disabled flat button serves as a picture
    // of the grid's jump buttons in the sentence that follows it.
    auto *jumpPicture = new QPushButton(definition.columns.at(size_t(definition.JumpColumn() - 1)).header, page);
    jumpPicture->setEnabled(false);
    jumpPicture->setFlat(true);
    top->addWidget(jumpPicture);
    top->addWidget(new QLabel(QStringLiteral("をクリックすると入力画面に切り替わります"), page));
    top->addSpacing(24);
    countLabel_ = new QLabel(QStringLiteral("0件"), page);
    countLabel_->setObjectName(QStringLiteral("lblCount"));
    top->addWidget(countLabel_);
    top->addStretch();
    auto *sort = new QPushButton(QStringLiteral("並べ替え(&S)"), page);
    sort->setObjectName(QStringLiteral("cmdSort"));
    sort->setAutoDefault(false);
    connect(sort, &QPushButton::clicked, this, &AnalysisScreen::SortList);
    top->addWidget(sort);
    layout->addLayout(top);
    for (const QString &text : definition.listNotes) layout->addWidget(MakeNote(page, text));
    listGrid_ = new SpreadView(page);
    listGrid_->setObjectName(QStringLiteral("spdList"));
    listGrid_->setMinimumHeight(420);
    list_.StartObject(listGrid_);
    setUpListColumns();
    connect(listGrid_, &SpreadView::ButtonClicked, this, [this](long col, long row, int) {
        if (col == model_.Definition().JumpColumn()) JumpToEntryScreen(row);
    });
    layout->addWidget(listGrid_, 1);
    return page;
}

// Sets rowChoice_, columnChoice_ and listStart_, which stay null on a screen without a cross
// table; SelectJumpPanel tells the two kinds apart by listStart_.
QLayout *AnalysisScreen::buildChoiceLine(QWidget *page) {
    auto *line = new QHBoxLayout;
    auto choice = [page, line](const char *name, const QString &caption) {
        line->addWidget(new QLabel(caption, page));
        auto *box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumContentsLength(12);
        // Keeps the box at 12 characters, so refilling it after each count does not shift the
        // line.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        line->addWidget(box);
        line->addSpacing(12);
        return box;
    };
    rowChoice_ = choice("cboRowChoice", QStringLiteral("列項目："));
    columnChoice_ = choice("cboColumnChoice", QStringLiteral("行項目："));
    listStart_ = new QPushButton(QStringLiteral("集計開始(&G)"), page);
    listStart_->setObjectName(QStringLiteral("cmdListStart"));
    listStart_->setAutoDefault(false);
    connect(listStart_, &QPushButton::clicked, this, &AnalysisScreen::FillList);
    line->addWidget(listStart_);
    line->addStretch();
    return line;
}

// Gives types and locks to whole columns while there are no rows yet; showRows later writes values
// alone.
void AnalysisScreen::setUpListColumns() {
    const std::vector<AnalysisListColumn> &columns = model_.Definition().columns;
    // A column is never narrower than its title: a printed list must say what each column holds.
    const QFontMetrics metrics = listGrid_->horizontalHeader()->fontMetrics();
    auto headerUnits = [&metrics](const QString &header) {
        // Pixels become width units of one digit: a 70-pixel title with 7-pixel digits gives (70 +
        // 14) / 7 = 12, so a column defined as 4 wide is widened to 12.
        return (metrics.horizontalAdvance(header) + 14.0) / metrics.horizontalAdvance(u'0');
    };
    list_.SetMaxCols(long(columns.size()));
    list_.SetMaxRows(0);
    for (long col = 1; col <= long(columns.size()); ++col) {
        const AnalysisListColumn &column = columns[size_t(col - 1)];
        list_.SetCellText(col, 0, column.header);
        // A negative width in the definition stands for the grid's default.
        if (column.hidden()) list_.SetCellHidden(col, ClaSpread::kNone, true);
        else list_.SetColWidth(col, std::max(column.width < 0 ? SpreadView::kDefaultColWidth : column.width, headerUnits(column.header)));
        switch (column.source) {
        case AnalysisCellSource::Jump: list_.SetupCellTypeButton(col, ClaSpread::kAll, column.header); break;
        case AnalysisCellSource::Mark: list_.SetupCellTypeCheck(col, ClaSpread::kAll, true); break;
        default:
            if (column.kind == AnalysisCellKind::Number)
                list_.SetupCellTypeFloat(col, ClaSpread::kAll, SpreadAlignRight, QStringLiteral("999999999999"),
                                         QStringLiteral("-999999999999"), column.decimals, false, column.separator);
            else
                list_.SetupCellTypeStatic(col, ClaSpread::kAll, SpreadAlignLeft);
            // Jump and mark columns leave the switch before this, so the user can still press and
            // tick them while the other cells are locked.
            list_.SetCellLock(col, ClaSpread::kAll, true);
        }
    }
}

void AnalysisScreen::ShowForm(const QVariantList &arguments) {
    // The main menu passes 1, 1 and the folder; the folder alone opens on the first code.
    if (arguments.size() < 3) {
        // value(0) of an empty list is an invalid variant and turns into an empty text, which
        // selects the configured folder.
        const QString folder = arguments.value(0).toString();
        ShowForm(folder.isEmpty() ? Folders().datFolder : folder, 1, 1, true);
        return;
    }
    // The order in the list is code, property code, folder; a value that is no number becomes 0,
    // and Load_Data does nothing for code 0.
    ShowForm(arguments.value(2).toString(), arguments.value(0).toInt(), arguments.value(1).toInt(), true);
}

void AnalysisScreen::ShowForm(const QString &folder, qint32 code, qint32 propertyCode, bool show) {
    markedPanel_ = 0;
    code_ = code;
    propertyCode_ = propertyCode;
    ErrorInfo error;
    if (!model_.Open(folder, &error)) {
        ShowErrorBox(this, error);
        return;
    }
    folderLabel_->setText(folder);
    ClsTTitle title;
    if (ReadTitleRow(title, folder, 1)) titleLabel_->setText(title.Text(QStringLiteral("F_TITLE")));
    // The help object works on the master database of the folder just opened, so it is made anew
    // after each successful Open.
    delete help_;
    help_ = new EntryFieldHelp(this, model_.MasterDatabase(), folder);
    // folder is captured by value because the picker is called after this function has returned.
    help_->SetMasterPicker([folder](const QString &master, qint32 division) { return frmMst::Pick(folder, master, division); });
    for (const auto &[field, master] : conditions_->FieldMasters()) {
        if (master.isEmpty()) help_->AttachPlain(field);
        else help_->Attach(field, master);
    }
    Load_Data(code);
    if (show) ScreenForm::ShowForm();
    SelectJumpPanel(0);
}

// Resets the screen to empty; no rows are queried until a start button is pressed. The condition
// fields, the list and the table are cleared together, so that no rows of an earlier folder
// remain.
void AnalysisScreen::Load_Data(qint32 code) {
    if (code == 0) return;
    BeginScreenWork(QStringLiteral("読み込んでいます..."));
    conditions_->ClearFields();
    model_.Clear();
    showRows();
    if (aggregation()) {
        items_->Reset();
        crossTable_.Clear();
        tablePage_->Clear();
        rowChoice_->clear();
        columnChoice_->clear();
    }
    EndScreenWork();
}

void AnalysisScreen::Save_Data() {
    // The screen holds nothing of its own to save.
}

bool AnalysisScreen::OnClosing() {
    Save_Data();
    if (help_) help_->Hide();
    return true;
}

void AnalysisScreen::BuildTable() {
    if (help_) help_->Hide();
    QString warning;
    ErrorInfo error;
    BeginScreenWork(QStringLiteral("集計しています..."));
    const bool built = crossTable_.Build(model_, conditions_->Conditions(), items_->Choice(), &warning, &error);
    EndScreenWork();
    // Items that cannot be counted, or a failing query, leave the table as it was.
    if (!built) {
        if (!warning.isEmpty()) ShowWarning(this, warning);
        else ShowErrorBox(this, error);
        return;
    }
    SelectJumpPanel(1);
    const CrossTableAnalysisModel::Choice choice = items_->Choice();
    tablePage_->Show(crossTable_, choice.columnItem.isEmpty()
                                      ? QStringLiteral("%1別の売却状況").arg(choice.rowItem)
                                      : QStringLiteral("%1別の件数（%2別の内訳）").arg(choice.rowItem, choice.columnItem));
    // Refilled from the table just built. A box filled after clear() selects its first entry, so
    // both drop-downs are ready for the list's start button.
    rowChoice_->clear();
    rowChoice_->addItems(crossTable_.RowChoices());
    columnChoice_->clear();
    columnChoice_->addItems(crossTable_.ColumnChoices());
}

// Row and column are the grid's, with titles at 0; a cell that stands for no choice ends here
// without touching the drop-downs.
void AnalysisScreen::ShowCellList(int row, int col) {
    QString rowChoice, columnChoice;
    if (!crossTable_.ChoicesOfCell(row, col, &rowChoice, &columnChoice)) return;
    // A title missing from a drop-down leaves it without a choice, and the list says so.
    rowChoice_->setCurrentIndex(rowChoice_->findText(rowChoice, Qt::MatchExactly));
    // findText gives -1 when nothing matches, which empties the box; FillList then passes an empty
    // text to ListCondition.
    columnChoice_->setCurrentIndex(columnChoice_->findText(columnChoice, Qt::MatchExactly));
    FillList();
}

// Queries the list with the conditions as they stand on the page now, not as they were when the
// table was counted. On an aggregation screen the two drop-downs narrow it further.
void AnalysisScreen::FillList() {
    if (help_) help_->Hide();
    SelectJumpPanel(listPanel_);
    SqlCondition narrowing;
    if (aggregation()) {
        QString warning;
        if (!crossTable_.ListCondition(rowChoice_->currentIndex() < 0 ? QString() : rowChoice_->currentText(),
                                       columnChoice_->currentIndex() < 0 ? QString() : columnChoice_->currentText(), &narrowing,
                                       &warning)) {
            // Unlike a failing query, an unusable choice empties the list, so the old rows cannot
            // be taken for the answer.
            model_.Clear();
            showRows();
            ShowWarning(this, warning);
            return;
        }
    }
    ErrorInfo error;
    BeginScreenWork(QStringLiteral("読み込んでいます..."));
    const bool filled = model_.Fill(conditions_->Conditions(), narrowing, &error);
    EndScreenWork();
    // A failing query leaves the list as it was.
    if (!filled) {
        ShowErrorBox(this, error);
        return;
    }
    showRows();
    // The chart shows the rows the list holds.
    if (chartPage_)
        chartPage_->Redraw(model_, AnalysisChartData::DescribeConditions(conditions_->Conditions(), model_.Definition().selectionRows));
}

void AnalysisScreen::showRows() {
    const int rows = model_.RowCount();
    const int cols = model_.ColumnCount();
    SpreadModel *cells = listGrid_->Model();
    listGrid_->BeginUpdate();
    // Going through 0 rows discards the old cells; the loop skips invalid values, and without this
    // an old text would show through there.
    list_.SetMaxRows(0);
    list_.SetMaxRows(rows);
    for (int row = 0; row < rows; ++row) {
        for (int col = 1; col <= cols; ++col) {
            const QVariant value = model_.Value(row, col);
            if (!value.isValid()) continue;
            if (value.typeId() == QMetaType::Double) cells->setValue(col, row + 1, value.toDouble());
            else cells->setText(col, row + 1, value.toString());
        }
    }
    listGrid_->EndUpdate();
    countLabel_->setText(QStringLiteral("%1件").arg(rows));
}

// Builds one tab-separated entry per printed column, numbered by its place in the full list. If
// column 1 is not printed and columns 2 and 3 are A and B, the entries are "2-A" and "3-B", so the
// numbers can come back as sort keys.
QString AnalysisScreen::SortColumnList() const {
    QStringList items;
    const std::vector<AnalysisListColumn> &columns = model_.Definition().columns;
    for (size_t index = 0; index < columns.size(); ++index)
        if (columns[index].shownInPrint()) items.append(QStringLiteral("%1-%2").arg(index + 1).arg(columns[index].header));
    return items.join(u'\t');
}

void AnalysisScreen::SortList() {
    if (help_) help_->Hide();
    frmDlgSort dialog(this);
    const QString result = dialog.ShowForm(SortColumnList());
    if (result.isEmpty()) return;
    const QStringList numbers = result.split(u',');
    std::vector<AnalysisListModel::SortKey> keys;
    // The answer is pairs of column and direction: "3,1,5,0" becomes {3, true} and {5, false}. The
    // test on index + 1 drops a last number without a partner.
    for (qsizetype index = 0; index + 1 < numbers.size(); index += 2)
        keys.push_back({numbers.at(index).toInt(), numbers.at(index + 1).toInt() == 1});
    model_.Sort(keys);
    showRows();
}

void AnalysisScreen::JumpToEntryScreen(long row) {
    // Row 0 is the header, and the subtraction below needs a row that the model has.
    if (row < 1 || row > model_.RowCount()) return;
    const int index = int(row - 1);
    const qint32 caseCode = model_.Value(index, AnalysisScreenDefinition::kCaseCodeColumn).toInt();
    const qint32 code = model_.Value(index, AnalysisScreenDefinition::kRecordCodeColumn).toInt();
    const int kind = model_.Value(index, AnalysisScreenDefinition::kKindColumn).toInt();
    OpenEntryScreen(model_.Definition().EntryScreenOf(kind), model_.Folder(), caseCode, code);
}

void AnalysisScreen::chooseSelection(long row) {
    ClaSpread &selection = conditions_->Selection();
    using Page = AnalysisConditionPage;
    QString key = selection.CellText(Page::kMaster, row);
    // Without a master key, the part after the last dot of the field name is used: "T.F_X" gives
    // "F_X", and a name without a dot is taken whole.
    if (key.isEmpty()) key = selection.CellText(Page::kColumn, row).section(u'.', -1);
    qint32 division = 0;
    if (MstInfo().KbnMstCode(key) > 0) {
        ClsTTitle title;
        if (ReadTitleRow(title, model_.Folder(), 1)) division = title.Long(QStringLiteral("F_KEN_CODE"));
    }
    frmDlgMstSelect dialog(this);
    const QString chosen = dialog.ShowForm(model_.CaseDatabase(), key, division, selection.CellText(Page::kValues, row));
    // The values go in before the tick. An empty answer unticks the row, and selectionChanged then
    // finds the values already empty.
    selection.SetCellText(Page::kValues, row, chosen);
    selection.SetCellValue(Page::kChecked, row, chosen.isEmpty() ? 0 : 1);
}

void AnalysisScreen::Command(const QString &commandId) {
    if (commandId == QStringLiteral("ID_戻る")) close();
    else if (commandId == QStringLiteral("ID_印刷")) printList(0);
    else if (commandId == QStringLiteral("ID_ﾌﾟﾚﾋﾞｭｰ")) printList(1);
    else if (commandId == QStringLiteral("ID_並べ替え")) SortList();
}

// What gets printed depends on markedPanel_, the label chosen last, so scrolling to the chart by
// hand does not switch the tools to it.
void AnalysisScreen::printList(int mode) {
    if (help_) help_->Hide();
    // On the chart page the tools print what it shows.
    if (chartPage_ && pageOrder_.value(markedPanel_) == chartPage_) {
        if (mode == 0) chartPage_->Print(this);
        else chartPage_->Preview(this);
        return;
    }
    if (aggregation()) {
        frmDlgSelRep choice(this);
        // 1 prints the list, 2 the cross table, and any other answer prints nothing.
        switch (choice.ShowForm()) {
        case 1: PrintGrid(listGrid_, mode, model_.Definition().printTitle, this); break;
        case 2: PrintGrid(tablePage_->TableGrid(), mode, model_.Definition().tablePrintTitle, this); break;
        default: break;
        }
        return;
    }
    PrintGrid(listGrid_, mode, model_.Definition().printTitle, this);
}

void AnalysisScreen::SelectJumpPanel(int index) {
    QWidget *page = pageOrder_.value(index);
    if (!page) return;
    if (QLabel *previous = jumpPanels_.value(markedPanel_)) previous->setStyleSheet(QStringLiteral("QLabel { padding: 3px 12px; }"));
    markedPanel_ = index;
    jumpPanels_.at(index)->setStyleSheet(kMarkedJumpPanelStyle);
    if (listStart_) {
        // Both pages have "集計開始(&G)": Alt+G presses the list's on the list page, else the table's.
        const bool onList = index == listPanel_;
        // Two buttons with the same mnemonic are ambiguous to Qt, which then moves the focus
        // instead of clicking, so the ampersand is taken off one of them.
        listStart_->setText(onList ? QStringLiteral("集計開始(&G)") : QStringLiteral("集計開始(G)"));
        conditions_->StartButton()->setText(onList ? QStringLiteral("集計開始(G)") : QStringLiteral("集計開始(&G)"));
    }
    // y() is relative to pages_, the widget being scrolled, so it is the scroll value that brings
    // the page to the top; near the end the bar stops at its maximum.
    scroll_->verticalScrollBar()->setValue(page->y());
}

bool AnalysisScreen::eventFilter(QObject *watched, QEvent *event) {
    // The cast gives null for anything but a label, and indexOf then returns -1, so such events go
    // on to the base class.
    const int jump = jumpPanels_.indexOf(qobject_cast<QLabel *>(watched));
    if (jump >= 0 && event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        SelectJumpPanel(jump);
        return true;
    }
    return ScreenForm::eventFilter(watched, event);
}

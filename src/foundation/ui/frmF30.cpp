/*
 * Shows a data folder's digit and rounding items in a grid and stores them again. The constructor
 * fixes the kind of each cell; ShowForm then opens the model and Load_Data copies its rows into
 * the grid. From there on the grid holds the edited values, and Save_Data reads all of them back
 * through gridRows and hands them to the model, on the save command and once more on closing. Grid
 * row n stands for list element n - 1 throughout.
 */
#include "foundation/ui/frmF30.h"

#include "grid/ui/SpreadView.h"
#include "app/ui/EntryToolBar.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenParts.h"
#include "app/ui/frmMain.h"
#include "foundation/FolderSettings.h"
#include "foundation/clsOption.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr long kMaxKeta = 12;

}  // namespace

frmF30::frmF30(QWidget *parent)
    : ScreenForm(QStringLiteral("frmF30"), QStringLiteral("データの入力 > 桁数や端数処理などの設定"), parent) {
    auto *toolBar = new EntryToolBar(this, [this](const QString &id) { Command(id); });
    QMenu *editMenu = MakeEditMenu(this);
    toolBar->AddMenuTool(editMenu, QStringLiteral("ID_編集"));

    QHBoxLayout *headingLayout = nullptr;
    auto *heading = MakeHeadingStrip(this, &headingLayout);
    titleLabel_ = new QLabel(heading);
    titleLabel_->setObjectName(QStringLiteral("lblTitle"));
    headingLayout->addWidget(new QLabel(QStringLiteral("タイトル："), heading));
    headingLayout->addWidget(titleLabel_);
    headingLayout->addSpacing(24);
    folderLabel_ = AddFolderLabel(heading, headingLayout);

    auto *jumpRow = new QHBoxLayout;
    jumpRow->setContentsMargins(12, 6, 12, 0);
    auto *jumpPanel = new QLabel(QStringLiteral("1 桁数等"), this);
    jumpPanel->setObjectName(QStringLiteral("JumpPanel_0"));
    jumpPanel->setStyleSheet(kMarkedJumpPanelStyle);
    jumpRow->addWidget(jumpPanel);
    jumpRow->addStretch();

    auto *pageHeading = new QLabel(QStringLiteral("1 桁数や端数処理"), this);
    pageHeading->setObjectName(QStringLiteral("lblPage_1"));
    QFont pageFont = pageHeading->font();
    pageFont.setBold(true);
    pageHeading->setFont(pageFont);

    grid_ = new SpreadView(this);
    grid_->setObjectName(QStringLiteral("spdOption"));
    // spread_ works on the grid it is given here, so this comes before the calls made through it.
    spread_.StartObject(grid_);
    grid_->BeginUpdate();
    spread_.SetMaxCols(kWasekiCol);
    spread_.SetMaxRows(clsOption::kItemCount);
    const char *titles[] = {"内容", "設定", "桁区分", "桁数", "端数処理", "計算方法"};
    // Row 0 is the heading row, and columns count from 1 while the array counts from 0: column 6
    // takes titles[5].
    for (long col = kNaiyoCol; col <= kWasekiCol; ++col) spread_.SetCellText(col, 0, QString::fromUtf8(titles[col - 1]));
    const QList<DigitSettings::Row> defaults = DigitSettings::Defaults();
    for (long row = 1; row <= clsOption::kItemCount; ++row) {
        const int r = static_cast<int>(row);
        spread_.SetupCellTypeStatic(kNaiyoCol, row, 0);
        spread_.SetCellText(kNaiyoCol, row, defaults.value(r - 1).naiyo);
        spread_.SetCellLock(kNaiyoCol, row, true);
        // Sets up one choice cell of the current row. Which choices exist depends on the row
        // number alone, so this is done once and later filling changes values, not cell kinds.
        auto choice = [&](long col, const QString &items) {
            if (items.isEmpty()) {
                // No choice here: an empty, locked cell.
                spread_.SetupCellTypeStatic(col, row, 0);
                spread_.SetCellLock(col, row, true);
                spread_.SetCellBackColor(col, row, 0xE0E0E0);
            } else {
                spread_.SetupCellTypeCombo(col, row, items, false);
            }
        };
        choice(kSetteiCol, DigitSettings::SetteiChoices(r));
        choice(kKetaKbnCol, DigitSettings::KetaKbnChoices(r));
        spread_.SetupCellTypeFloat(kKetaCol, row, 2, QString::number(kMaxKeta), QStringLiteral("0"), 0, false, false);
        choice(kRoundCol, DigitSettings::RoundChoices(r));
        choice(kWasekiCol, DigitSettings::WasekiChoices(r));
    }
    spread_.SetColWidth(kNaiyoCol, 20);
    spread_.SetColWidth(kSetteiCol, 14);
    spread_.SetColWidth(kKetaKbnCol, 12);
    spread_.SetColWidth(kKetaCol, 7);
    spread_.SetColWidth(kRoundCol, 20);
    spread_.SetColWidth(kWasekiCol, 12);
    grid_->EndUpdate();
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tool bar's edit menu serves as the context menu too; the grid takes the focus before it
    // opens.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, editMenu](const QPoint &at) {
        grid_->setFocus(Qt::MouseFocusReason);
        editMenu->popup(grid_->mapToGlobal(at));
    });

    auto *defaultButton = new QPushButton(QStringLiteral("規定値へ戻す(&D)"), this);
    defaultButton->setObjectName(QStringLiteral("cmdDefault"));
    // In a dialog, Enter could otherwise press this button and overwrite the edits in the grid.
    defaultButton->setAutoDefault(false);
    connect(defaultButton, &QPushButton::clicked, this, &frmF30::SetDefault);

    auto *page = new QVBoxLayout;
    page->setContentsMargins(12, 8, 12, 12);
    page->addWidget(pageHeading);
    page->addWidget(grid_, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaultButton);
    buttons->addStretch();
    page->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(heading);
    layout->addLayout(jumpRow);
    layout->addLayout(page, 1);
    setMinimumSize(760, 560);
}

// Covers a screen destroyed without having been closed. After OnClosing this is a second call, so
// EndObject has to bear being repeated.
frmF30::~frmF30() { spread_.EndObject(); }

void frmF30::ShowForm(const QVariantList &arguments) {
    QString folder = arguments.value(0).toString();
    if (folder.isEmpty()) folder = Folders().datFolder;
    folderLabel_->setText(folder);
    // A failed open only warns. The grid is still filled with what Load returns, and Save_Data
    // stores nothing as long as the model is not open.
    if (!model_.Open(folder)) ShowWarning(this, QStringLiteral("%1 の設定ファイルを開けません。").arg(folder));
    Load_Data(0);
    ScreenForm::ShowForm(arguments);
    grid_->setFocus();
}

void frmF30::Command(const QString &commandId) {
    // New, open, copy, delete, rename and search have no record to act on here.
    if (commandId == QStringLiteral("ID_保存")) Save_Data();
    else if (commandId == QStringLiteral("ID_戻る")) close();
}

// Override cursors stack in Qt, so each call needs exactly one endWork; a return between the two
// would leave the wait cursor on. The main window may be absent, and then only the cursor changes.
void frmF30::beginWork(const QString &status) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (frmMain *main = frmMain::Instance()) {
        main->Put_StatusBar(QStringLiteral("Status"), status);
        main->Initialize_ProgressBar(0, 3, 0);
    }
}

void frmF30::endWork() {
    if (frmMain *main = frmMain::Instance()) {
        main->Put_StatusBar(QStringLiteral("Status"), QString());
        main->Initialize_ProgressBar(0, 1, 0);
    }
    QApplication::restoreOverrideCursor();
}

// Copies rows into the grid by position. Rows beyond the item count are ignored, and a shorter
// list leaves the remaining grid rows as they are. The name column is not written.
void frmF30::fillRows(const QList<DigitSettings::Row> &rows) {
    grid_->BeginUpdate();
    for (qsizetype i = 0; i < rows.size() && i < clsOption::kItemCount; ++i) {
        const long row = static_cast<long>(i + 1);
        const DigitSettings::Row &item = rows.at(i);
        // Without choices the constructor made this a locked static cell, which has no list entry
        // to select.
        if (!DigitSettings::SetteiChoices(static_cast<int>(row)).isEmpty())
            spread_.SetCellCboSelCode(kSetteiCol, row, static_cast<qint32>(item.settei));
        spread_.SetCellCboSelCode(kKetaKbnCol, row, item.ketaKbn);
        spread_.SetCellValue(kKetaCol, row, static_cast<double>(item.keta));
        spread_.SetCellCboSelCode(kRoundCol, row, static_cast<qint32>(item.round));
        if (!DigitSettings::WasekiChoices(static_cast<int>(row)).isEmpty())
            spread_.SetCellCboSelCode(kWasekiCol, row, item.waseki);
    }
    grid_->EndUpdate();
}

QList<DigitSettings::Row> frmF30::gridRows() const {
    QList<DigitSettings::Row> rows;
    for (long row = 1; row <= clsOption::kItemCount; ++row) {
        DigitSettings::Row item;
        // The name comes from the locked cell the constructor filled from the defaults, so a save
        // passes on those names and not the ones that were loaded.
        item.naiyo = spread_.CellText(kNaiyoCol, row);
        item.settei = spread_.CellCboSelCode(kSetteiCol, row);
        item.ketaKbn = spread_.CellCboSelCode(kKetaKbnCol, row);
        // The cell value is a double; the cast drops any fraction.
        item.keta = static_cast<long>(spread_.CellValue(kKetaCol, row));
        item.round = spread_.CellCboSelCode(kRoundCol, row);
        item.waseki = spread_.CellCboSelCode(kWasekiCol, row);
        rows.append(item);
    }
    return rows;
}

// Replaces the edits in the grid. Since OnClosing saves as well, the defaults get stored on
// leaving the screen even without a save command.
void frmF30::SetDefault() { fillRows(DigitSettings::Defaults()); }

void frmF30::Load_Data(int) {
    beginWork(QStringLiteral("読み込んでいます..."));
    titleLabel_->clear();
    QString error;
    fillRows(model_.Load(&error));
    // The work state ends before the warning, so that the message does not appear under the wait
    // cursor.
    endWork();
    if (!error.isEmpty()) ShowWarning(this, error);
}

void frmF30::Save_Data() {
    // Checked before beginWork, so this early return leaves no wait cursor behind.
    if (!model_.IsOpen()) return;
    beginWork(QStringLiteral("保存しています..."));
    QString error;
    const bool saved = model_.Save(gridRows(), &error);
    endWork();
    // A failure is reported but not returned to the caller; the grid keeps its values.
    if (!saved) ShowWarning(this, error);
}

bool frmF30::OnClosing() {
    if (!closed_) {
        // Set before saving, so that a further call, even one arriving while Save_Data shows its
        // warning, skips this block. Saving has to come first within it: Save_Data needs the open
        // model and reads the cells through spread_.
        closed_ = true;
        Save_Data();
        model_.Close();
        spread_.EndObject();
    }
    // Closing goes ahead even when the save failed.
    return true;
}

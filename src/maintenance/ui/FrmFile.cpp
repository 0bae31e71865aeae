/*
 * Shows the numbered data folders as a grid in which row n is folder n, and carries out the
 * commands on the active row. The commands pass the row number to FolderList or to a dialog and
 * then usually call Refresh, which reads the row again from the catalogue and the disk. Refresh
 * also moves the active cell and sets current_, the number that OnClosing stores and the next full
 * Refresh picks up. The grid is driven through spread_, which must be attached with StartObject
 * before use and released with EndObject.
 */
#include "maintenance/ui/FrmFile.h"

#include "grid/ui/SpreadView.h"
#include "app/ui/AppIcons.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/ScreenToolBar.h"
#include "app/ui/frmMain.h"
#include "exchange/CaseCopyJob.h"
#include "exchange/OldSystemMigration.h"
#include "exchange/ui/FrmMigration.h"
#include "exchange/ui/WizardFrame.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"
#include "maintenance/BackupSet.h"
#include "maintenance/FolderList.h"
#include "maintenance/ui/FrmBackupRestore.h"
#include "maintenance/ui/FrmFileCopy.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The mark in the last column for a folder that exists; an empty cell means it does not.
const QString kExists = QStringLiteral("●");

// Drops one trailing "/", for example "C:/data/" becomes "C:/data"; other text comes back
// unchanged.
QString withoutSlash(const QString &folder) { return folder.endsWith(u'/') ? folder.chopped(1) : folder; }

}  // namespace

FrmFile::FrmFile(QWidget *parent) : ScreenForm(QStringLiteral("FrmFile"), QStringLiteral("ファイル選択"), parent) {
    auto *toolBar = new ScreenToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Builds one tool bar command. The id becomes the object name, and a command given an empty
    // function is shown disabled.
    auto command = [&](const char *id, const char *caption, std::function<void()> action) {
        auto *item = new QAction(QString::fromUtf8(caption), toolBar);
        toolBar->AddTool(item);
        item->setObjectName(QString::fromUtf8(id));
        if (action) connect(item, &QAction::triggered, this, std::move(action));
        else item->setEnabled(false);  // its screen comes later
        return item;
    };
    // The active row is read when the command is triggered, not when it is set up, so each command
    // acts on the row selected at that moment.
    command("ID_開く", "開く(&O)...", [this] { OpenRow(activeRow()); });
    command("ID_ﾃﾞｰﾀ複写", "複写(&C)...", [this] { CopyRow(activeRow()); });
    command("ID_ﾃﾞｰﾀ削除", "削除(&D)...", [this] { DeleteRow(activeRow()); });
    command("ID_ﾃﾞｰﾀ結合", "結合(&J)...", [this] { JoinRow(activeRow()); });
    command("ID_ﾊﾞｯｸｱｯﾌﾟ", "バックアップ(&B)...", [this] { BackupRow(activeRow()); });
    command("ID_復元", "復元(&R)...", [this] { RestoreRow(activeRow()); });
    command("ID_評価書移行", "評価書移行", [this] { MigrateRow(activeRow(), OldSystemMigration::kReports); });
    command("ID_マスタ移行", "マスタ移行", [this] { MigrateRow(activeRow(), OldSystemMigration::kMasters); });
    // Commands the screen obeys without a button of its own.
    auto hidden = [this](const char *id, std::function<void()> action) {
        // Belongs to the form and is added to it, not to the tool bar, so no button appears.
        auto *item = new QAction(this);
        item->setObjectName(QString::fromUtf8(id));
        connect(item, &QAction::triggered, this, std::move(action));
        addAction(item);
    };
    // The main window is looked up at each trigger, and the command does nothing when there is
    // none.
    hidden("ID_終了", [] {
        if (frmMain *main = frmMain::Instance()) main->close();
    });
    hidden("ID_マスタ", [] {
        if (auto *screen = qobject_cast<ScreenForm *>(OpenFormByName(QStringLiteral("frmMst")))) screen->ShowForm({Folders().mstFolder});
    });
    hidden("ID_ﾊﾞｰｼﾞｮﾝ情報", [] {
        if (frmMain *main = frmMain::Instance()) main->Dispatch(QStringLiteral("ID_HELP_VERSION"));
    });

    auto *heading = new QFrame(this);
    heading->setObjectName(QStringLiteral("picHeading"));
    heading->setStyleSheet(QStringLiteral("#picHeading { background: #E8EEF2; border-bottom: 1px solid #A0B0BC; }"));
    auto *headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(12, 8, 12, 8);
    auto *word = new QLabel(QStringLiteral("ファイル選択"), heading);
    word->setObjectName(QStringLiteral("lblHeading"));
    QFont wordFont = word->font();
    wordFont.setPointSize(wordFont.pointSize() + 4);
    wordFont.setBold(true);
    word->setFont(wordFont);
    auto *picture = new QLabel(heading);
    picture->setPixmap(AppIcons::Icon(QStringLiteral("ID_DOUBLE_CLICK")).pixmap(16, 16));
    picture->setToolTip(QStringLiteral("ダブルクリック"));
    headingLayout->addWidget(word);
    headingLayout->addSpacing(24);
    headingLayout->addWidget(new QLabel(QStringLiteral("※編集する行を"), heading));
    headingLayout->addWidget(picture);
    headingLayout->addWidget(new QLabel(QStringLiteral("してください。"), heading));
    headingLayout->addStretch();

    grid_ = new SpreadView(this);
    grid_->setObjectName(QStringLiteral("spdFile"));
    // Has to precede the spread_ calls below, which act on the attached grid.
    spread_.StartObject(grid_);
    grid_->BeginUpdate();
    // The number of the last column serves as the column count, so a column added after it needs
    // kExistsCol or this call changed.
    spread_.SetMaxCols(kExistsCol);
    // One row for each folder number; this is why row numbers are passed on as folder numbers
    // without conversion.
    spread_.SetMaxRows(DataFolders::kLastFolderNumber);
    spread_.SetupCellTypeStatic(ClaSpread::kAll, ClaSpread::kAll, 0);
    spread_.SetCellLock(ClaSpread::kAll, ClaSpread::kAll, true);
    spread_.SetCellText(kTitleCol, 0, QStringLiteral("タイトル"));
    spread_.SetCellText(kKenCodeCol, 0, QStringLiteral("県コード"));
    spread_.SetCellText(kKenNameCol, 0, QStringLiteral("県名"));
    spread_.SetCellText(kExistsCol, 0, QStringLiteral("ﾌｫﾙﾀﾞ有無"));
    // The code column is hidden, yet Refresh still fills it, so its value can be read from the
    // row.
    spread_.SetCellHidden(kKenCodeCol, ClaSpread::kNone, true);
    spread_.SetColWidth(0, 6);
    spread_.SetColWidth(kTitleCol, 44);
    spread_.SetColWidth(kKenNameCol, 14);
    spread_.SetColWidth(kExistsCol, 10);
    spread_.SetCellAlign(kExistsCol, ClaSpread::kAll, 2);
    grid_->EndUpdate();
    // Row 0 holds the headings, so a double click there opens nothing.
    connect(grid_, &SpreadView::DblClick, this, [this](long, long row) {
        if (row >= 1) OpenRow(static_cast<int>(row));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(heading);
    layout->addWidget(grid_, 1);
    setMinimumSize(560, 300);
}

// Covers a form destroyed without being closed. After OnClosing this is a second EndObject on the
// same spread_.
FrmFile::~FrmFile() { spread_.EndObject(); }

void FrmFile::ShowForm(const QVariantList &arguments) {
    setWindowTitle(QStringLiteral("ファイル選択　") + Folders().appFolder + QStringLiteral("　"));
    // The root folder is created before Refresh looks through the folders in it.
    if (!FolderExists(DataFolders::DatRoot())) CreateFolderPath(DataFolders::DatRoot());
    Refresh(0);
    ScreenForm::ShowForm(arguments);
    // Set again after the base call, so that this caption is the one that stands once the form is
    // shown.
    setWindowTitle(QStringLiteral("ファイル選択　") + Folders().appFolder + QStringLiteral("　"));
    if (frmMain *main = frmMain::Instance())
        connect(main->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *frame) {
            // The signal comes for every window of the area, and with null when none is active, so
            // only this form's own frame counts.
            if (frame && frame->widget() == this) activated();
        });
    grid_->setFocus();
}

int FrmFile::activeRow() const { return static_cast<int>(grid_->ActiveRow()); }

// Rebuilds one row, or all rows for 0. Old texts are cleared first, because a folder without a
// catalogue entry gets no new ones and would otherwise keep its former title.
void FrmFile::Refresh(int row) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid_->BeginUpdate();
    if (row == 0) {
        spread_.SetCellText(ClaSpread::kAll, ClaSpread::kAll, QString());
    } else {
        for (long col = kTitleCol; col <= kExistsCol; ++col) spread_.SetCellText(col, row, QString());
    }
    for (const FolderList::CatalogueRow &entry : FolderList::ReadCatalogue(row)) {
        // The number comes from the catalogue, so entries that have no row in the grid are passed
        // over.
        if (entry.row < 1 || entry.row > DataFolders::kLastFolderNumber) continue;
        spread_.SetCellText(kTitleCol, entry.row, entry.title);
        spread_.SetCellText(kKenCodeCol, entry.row, QString::number(entry.kenCode));
        spread_.SetCellText(kKenNameCol, entry.row, entry.kenName);
    }
    // A single row becomes the current one: Refresh(7) sets current_ to 7. A full refresh takes
    // the stored number instead, and a stored 0 leaves current_ as it was.
    if (row != 0) current_ = row;
    else if (const int stored = FolderList::StoredFolderNumber(); stored != 0) current_ = stored;
    // Outside the grid the cursor goes to row 1, but current_ itself keeps its value.
    const bool onGrid = current_ > 0 && current_ <= DataFolders::kLastFolderNumber;
    spread_.MoveActiveCell(kTitleCol, onGrid ? current_ : 1);
    if (row == 0) {
        // Indexed directly by folder number, so it must hold kLastFolderNumber + 1 elements;
        // element 0 is not read. The full refresh gets all marks from this one call instead of
        // asking folder by folder.
        const std::vector<bool> exists = FolderList::ExistingFolders();
        for (int number = 1; number <= DataFolders::kLastFolderNumber; ++number)
            if (exists[static_cast<size_t>(number)]) spread_.SetCellText(kExistsCol, number, kExists);
    } else {
        spread_.SetCellText(kExistsCol, row, FolderList::FolderExists(row) ? kExists : QString());
    }
    grid_->EndUpdate();
    QApplication::restoreOverrideCursor();
}

void FrmFile::activated() {
    // The row may have changed while another window was in front, so it is read again on return;
    // this also makes it the current row.
    if (activeRow() >= 1) Refresh(activeRow());
    if (frmMain *main = frmMain::Instance()) main->SetAddressBar(QString());
}

void FrmFile::OpenRow(int number) {
    if (number < 1) return;
    QString error;
    // On failure the method leaves before current_, the grid or the address bar is touched.
    if (!FolderList::OpenFolder(number, &error)) {
        ShowWarning(this, error);
        return;
    }
    current_ = number;
    spread_.SetCellText(kExistsCol, number, kExists);
    // Shows the folder and its title joined by ":". It reads Folders().datFolder, so it belongs
    // after OpenFolder, as does the menu below.
    if (frmMain *main = frmMain::Instance())
        main->SetAddressBar(withoutSlash(Folders().datFolder) + QStringLiteral(":") + spread_.CellText(kTitleCol, number));
    if (auto *menu = qobject_cast<ScreenForm *>(OpenFormByName(QStringLiteral("frmMenu")))) menu->ShowForm({Folders().datFolder});
}

void FrmFile::CopyRow(int source) {
    if (source < 1) return;
    const int target = FrmFileCopy::Disp(this, source, 0);
    // 0 means nothing was copied. Otherwise the cursor moves to the target row, not back to the
    // source.
    if (target < 1) return;
    Refresh(target);
}

void FrmFile::JoinRow(int source) {
    if (source < 1) return;
    auto *wizard = qobject_cast<WizardFrame *>(OpenFormByName(QStringLiteral("frmWizJoint")));
    if (!wizard) return;
    // Modal over the main window; its cases may have gone into a folder of this list.
    wizard->setParent(window(), Qt::Dialog);
    wizard->ShowForm(DataFolders::FolderPath(source));
    // The destination has to be fetched while the wizard still exists; it is deleted on the next
    // line.
    const QString destination = wizard->Folder(WizardFolderRole::Destination);
    delete wizard;
    // A destination among the listed folders may have been made by the merge.
    for (int number = 1; number <= DataFolders::kLastFolderNumber; ++number)
        if (number != source && CaseCopyJob::SameFolder(DataFolders::FolderPath(number), destination)) {
            Refresh(number);
            break;
        }
    // Comes last on purpose: each Refresh moves the cursor and current_, and both should end on
    // the source row.
    Refresh(source);
}

void FrmFile::BackupRow(int number) {
    if (number < 1) return;
    FrmBackupRestore::ShowForm(this, DataFolders::FolderPath(number), BackupRestoreModel::kBackup, BackupSet::DataFolderBaseName());
}

void FrmFile::RestoreRow(int number) {
    if (number < 1) return;
    const QString folder = DataFolders::FolderPath(number);
    // ShowForm gives -1 for a finished restore and 0 otherwise, hence the test against 0.
    const bool restored =
        FrmBackupRestore::ShowForm(this, folder, BackupRestoreModel::kRestore, BackupSet::DataFolderBaseName()) != 0;
    if (restored) {
        // A failure here is reported but does not stop the rest, since the folder has already been
        // restored.
        if (QString error; !FolderList::UpdateCatalogueRow(number, &error)) ShowWarning(this, error);
        // If the restored folder is the one now open, what was loaded from it is out of date and
        // is read again.
        if (BackupSet::SameFolder(folder, Folders().datFolder)) FolderList::ReloadCurrentFolder();
    }
    Refresh(number);
}

void FrmFile::MigrateRow(int number, int mode) {
    // Unlike the other commands, which ignore a missing row silently, this one tells the user to
    // choose one.
    if (number < 1) {
        ShowWarning(this, QStringLiteral("移行先のファイルを選択してください。"));
        return;
    }
    // Reports go only into a folder without files; masters skip this check.
    if (mode == OldSystemMigration::kReports && FolderList::FolderHasFiles(number)) {
        ShowWarning(this, QStringLiteral("選択したフォルダには既にファイルが存在します。\n別のフォルダを選択してください。"));
        return;
    }
    FrmMigration::Disp(this, number, mode);
    // Only a folder the run filled has a title to give; an empty one would blank the row.
    if (mode == OldSystemMigration::kReports && FolderList::FolderHasFiles(number))
        if (QString error; !FolderList::UpdateCatalogueRow(number, &error)) ShowWarning(this, error);
    Refresh(number);
}

void FrmFile::DeleteRow(int number) {
    if (number <= 0) return;
    auto ask = [this](const QString &text) {
        return ShowMessage(this, {QMessageBox::Question, QString(), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}) ==
               QMessageBox::Ok;
    };
    if (!ask(QString::number(number) + QStringLiteral("行目のデーターを全て削除しても良いですか？"))) return;
    // Two confirmations in a row, and both must be answered with OK before anything is deleted.
    if (!ask(QStringLiteral("【再確認】　削除を行うと元に戻すことが出来なくなります。よろしいですか？"))) return;
    QString error;
    // The wait cursor covers only the deletion, so the messages after it appear with the normal
    // pointer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool deleted = FolderList::DeleteFolder(number, &error);
    QApplication::restoreOverrideCursor();
    if (!deleted) {
        ShowWarning(this, error);
        return;
    }
    // Done before the message, so the list already shows the row's new state behind it.
    Refresh(number);
    ShowMessage(this, {QMessageBox::Information, QString(), QString::number(number) + QStringLiteral("行目を削除しました。"),
                       QMessageBox::Ok, QMessageBox::Ok});
}

bool FrmFile::OnClosing() {
    // The number is stored and the grid released only once, even if closing is asked for again.
    // The form never refuses to close.
    if (!closed_) {
        closed_ = true;
        FolderList::StoreFolderNumber(current_);
        spread_.EndObject();
    }
    return true;
}

/*
 * Runs the migration from the old system as a dialog of two steps: choose where the old data is,
 * then start and read the report. The mode decides the work: kReports moves one chosen old folder
 * into the data folder of row_, and other modes move the masters into the master folder.
 * LocationChanged refreshes the target label and the list of old folders, Next leads to step 2,
 * and Start checks the input before it hands over to OldSystemMigration. Start reads the location
 * and the chosen row from the step-1 widgets, which therefore keep their contents while step 2
 * shows.
 */
#include "exchange/ui/FrmMigration.h"

#include "app/ui/BrowseForFolder.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenParts.h"
#include "exchange/OldSystemMigration.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using OldSystemMigration::kReports;

// Works on a copy of the label's own font, so only the weight differs from the surrounding text.
QLabel *Caption(QWidget *parent, const QString &text) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

// Builds both pages at once in a stack; the progress bar, status line and buttons lie below it and
// are shared by the two steps. The stored location is filled in last, because LocationChanged and
// ShowStep use the widgets made before it.
FrmMigration::FrmMigration(int row, int mode, QWidget *parent)
    : ScreenDialog(QStringLiteral("FrmMigration"), QStringLiteral("旧システム移行ツール"), parent), row_(row), mode_(mode) {
    // These flags replace the dialog's defaults, so each title bar element wanted has to be listed
    // here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    QLabel *header = MakeSectionTitle(this, (mode_ == kReports ? QStringLiteral("評価書") : QStringLiteral("マスタ")) + QStringLiteral("移行ツール"));
    header->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(header);

    pages_ = new QStackedWidget(this);
    auto *first = new QWidget(pages_);
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(Caption(first, QStringLiteral("Step1:データの場所を指定してください。")));
    auto *locationLabel = new QLabel(QStringLiteral("旧システムの場所："), first);
    location_ = new QLineEdit(first);
    location_->setObjectName(QStringLiteral("txtPath"));
    location_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 56);
    locationLabel->setBuddy(location_);
    auto *browse = new QToolButton(first);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    browse->setText(QStringLiteral("..."));
    // Without a focus policy a click here leaves the focus in the field, so pressing the button
    // does not by itself end the editing and set off the location check.
    browse->setFocusPolicy(Qt::NoFocus);
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString current = location_->text().trimmed();
        // A typed folder that does not exist is not passed on as the starting point; an empty
        // string goes in its place.
        const QString chosen = BrowseForFolder(this, FolderExists(current) ? current : QString(), QString());
        if (chosen.isEmpty()) return;
        location_->setText(AddPathSeparator(chosen));
        // Called directly because setText clears the field's modified flag, and the
        // editingFinished handler below skips an unmodified field.
        LocationChanged(true);
    });
    auto *locationLine = new QHBoxLayout;
    locationLine->addWidget(location_, 1);
    locationLine->addWidget(browse);
    firstLayout->addWidget(locationLabel);
    firstLayout->addLayout(locationLine);
    firstLayout->addWidget(MakeNote(first, mode_ == kReports ? QStringLiteral("評価書の場合は規定値：C:\\Quorvel\\SorvatDA\\")
                                                             : QStringLiteral("マスタの場合は規定値：C:\\Quorvel\\SorvatDA\\Mst")));
    oldFolders_ = new QComboBox(first);
    oldFolders_->setObjectName(QStringLiteral("cboFile"));
    // Only reports are migrated from one folder out of several. In the other modes the box stays
    // hidden and empty, and chosenRow gives 0.
    oldFolders_->setVisible(mode_ == kReports);
    firstLayout->addWidget(oldFolders_);
    firstLayout->addWidget(new QLabel(QStringLiteral("移行先のフォルダ："), first));
    target_ = new QLabel(first);
    target_->setObjectName(QStringLiteral("lblTarget"));
    target_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    firstLayout->addWidget(target_);
    firstLayout->addStretch();
    pages_->addWidget(first);

    auto *second = new QWidget(pages_);
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(Caption(second, QStringLiteral("Step2:準備完了！")));
    secondLayout->addWidget(new QLabel(QStringLiteral("レポート："), second));
    report_ = new QPlainTextEdit(second);
    report_->setObjectName(QStringLiteral("txtReport"));
    report_->setReadOnly(true);
    report_->setMinimumHeight(fontMetrics().height() * 7);
    secondLayout->addWidget(report_, 1);
    auto *breakLine = new QHBoxLayout;
    breakLine->addStretch();
    break_button_ = new QPushButton(QStringLiteral("中止(&X)"), second);
    break_button_->setObjectName(QStringLiteral("cmdBreak"));
    break_button_->setEnabled(false);
    break_button_->setAutoDefault(false);
    // The click only raises the flag; Start is what looks at it, asks for confirmation and may
    // take it back.
    connect(break_button_, &QPushButton::clicked, this, [this] { break_ = true; });
    breakLine->addWidget(break_button_);
    secondLayout->addLayout(breakLine);
    pages_->addWidget(second);
    layout->addWidget(pages_, 1);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prgBar"));
    // A range of 0 to 0 would make Qt show a busy animation, so the idle bar gets a range of 0 to
    // 1 with value 0.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(progress_);
    layout->addWidget(status_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto button = [&](const QString &text, const char *name) {
        auto *pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        // Keeps Enter in the location field from clicking one of these buttons.
        pushButton->setAutoDefault(false);
        buttons->addWidget(pushButton);
        return pushButton;
    };
    back_ = button(QStringLiteral("< 戻る(&B)..."), "cmdBack");
    next_ = button(QStringLiteral("次へ(&N) >..."), "cmdNext");
    start_ = button(QStringLiteral("開始(&G)"), "cmdStart");
    QPushButton *cancel = button(QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel");
    layout->addLayout(buttons);
    // Ties the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(back_, &QPushButton::clicked, this, [this] { ShowStep(1); });
    connect(next_, &QPushButton::clicked, this, &FrmMigration::Next);
    connect(start_, &QPushButton::clicked, this, &FrmMigration::Start);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(location_, &QLineEdit::editingFinished, this, [this] {
        // The signal also comes when the focus merely leaves the field. The modified flag limits
        // the check to text the user typed, so tabbing through an unchanged path neither warns nor
        // reads the folders again.
        if (location_->isModified()) LocationChanged(true);
        location_->setModified(false);
    });

    location_->setText(OldSystemMigration::InitialField(mode_, OldSystemMigration::StoredLocation()));
    // An empty starting field is no mistake of the user, so it brings no warning; a filled one
    // that names no existing folder does, in the reports mode.
    LocationChanged(!location_->text().isEmpty());
    ShowStep(1);
    PrepareFocusOrder();
    location_->setFocus();
}

// The field loses its focus while the dialog is taken down: no location check then.
FrmMigration::~FrmMigration() { disconnect(location_, nullptr, this, nullptr); }

// Returns only when the dialog is closed. Each call builds a new one, so no choice, report or
// break flag carries over in the object.
void FrmMigration::Disp(QWidget *owner, int row, int mode) {
    FrmMigration tool(row, mode, owner);
    tool.exec();
}

// row_ counts only for reports; the masters have a single target folder.
QString FrmMigration::targetFolder() const { return mode_ == kReports ? DataFolders::FolderPath(row_) : Folders().mstFolder; }

// The row number kept with the entry, not its position in the box. 0 stands for no choice: the
// prompt entry carries it, and an empty box gives it too.
int FrmMigration::chosenRow() const { return oldFolders_->currentIndex() < 0 ? 0 : oldFolders_->currentData().toInt(); }

// The result matters only for questions; the callers that offer just OK ignore it.
QMessageBox::StandardButton FrmMigration::ask(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) {
    return ShowMessage(this, {icon, QString(), text, buttons, defaultButton});
}

// Steps count from 1 and pages from 0, so step 2 shows page 1. The buttons are switched before the
// focus is set, because a disabled button cannot take it.
void FrmMigration::ShowStep(int step) {
    step_ = step;
    pages_->setCurrentIndex(step - 1);
    setWindowTitle(QStringLiteral("旧システム移行ツール　 Step %1/2").arg(step));
    back_->setEnabled(step == 2);
    next_->setEnabled(step == 1);
    start_->setEnabled(step == 2);
    if (step == 2) start_->setFocus();
    else location_->setFocus();
}

// Shows the target in every mode, then, for reports only, fills the box from the folders found at
// the location. An empty or missing location ends the work before the box is touched; the caller
// decides whether the user is told.
void FrmMigration::LocationChanged(bool warnWhenMissing) {
    target_->setText(QDir::toNativeSeparators(targetFolder()));
    if (mode_ != kReports) return;
    const QString field = location_->text().trimmed();
    if (field.isEmpty() || !FolderExists(field)) {
        if (warnWhenMissing) ask(QMessageBox::Warning, QStringLiteral("旧システムの場所が指定されていないか、存在しません。"), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    oldFolders_->clear();
    // The prompt comes first with row 0, so refilling the box drops any earlier choice and the
    // user has to choose again.
    oldFolders_->addItem(QStringLiteral("（ファイルを選択してください）"), 0);
    QList<OldSystemMigration::OldFolder> folders;
    QString error;
    // A failed read is told on the status line, not in a box; the prompt and whatever entries were
    // read still appear.
    if (!OldSystemMigration::ReadOldFolders(field, &folders, &error)) status_->setText(error);
    for (const OldSystemMigration::OldFolder &folder : folders) oldFolders_->addItem(folder.text, folder.row);
    oldFolders_->setCurrentIndex(0);
}

void FrmMigration::Next() {
    // Only an empty field is stopped here; the mode, row and target are checked with it when Start
    // calls CheckBeforeRun.
    if (location_->text().trimmed().isEmpty()) {
        ask(QMessageBox::Warning, QStringLiteral("取込元を選択してください。"), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Removes a read error left from step 1.
    status_->clear();
    ShowStep(2);
}

void FrmMigration::Start() {
    break_ = false;
    const QString field = location_->text().trimmed();
    // Comes before the buttons, report and bar are touched, so returning with a warning leaves
    // nothing to put back.
    const OldSystemMigration::Check check = OldSystemMigration::CheckBeforeRun(mode_, field, chosenRow(), targetFolder());
    if (!check.warning.isEmpty()) {
        ask(QMessageBox::Warning, check.warning, QMessageBox::Ok, QMessageBox::Ok);
        if (check.focus != OldSystemMigration::Check::None) {
            // Has to come before the focus is set: it shows the page holding both widgets, and it
            // puts the focus in the location field itself, which the next statement may move to
            // the box.
            ShowStep(1);
            (check.focus == OldSystemMigration::Check::List ? static_cast<QWidget *>(oldFolders_) : location_)->setFocus();
        }
        return;
    }
    const QString source = OldSystemMigration::SourceFolder(mode_, field, chosenRow());
    // Disabled before events are processed below, so a second click cannot enter Start again
    // during the run.
    start_->setEnabled(false);
    break_button_->setEnabled(true);
    report_->clear();
    // One unit for each subfolder and file counted: 3 subfolders and 12 files give 0 to 15. The
    // lower limit of 1 keeps an empty source from turning the bar into a busy animation.
    progress_->setRange(0, qMax(1, CountSubfolders(source) + CountFiles(source)));
    progress_->setValue(0);

    bool succeeded = false;
    QString error;
    // Lets a waiting click on the break button through before any data is moved; the flag is
    // tested right after. Answering No clears it and the run goes on.
    QApplication::processEvents();
    if (break_ && ask(QMessageBox::Question, QStringLiteral("処理を中止します。よろしいですか？"), QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::No) == QMessageBox::No)
        break_ = false;
    if (!break_) {
        progress_->setValue(1);
        status_->setText(QDir::toNativeSeparators(AddPathSeparator(source)) + QStringLiteral("を移行しています..."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (mode_ == kReports) {
            succeeded = OldSystemMigration::MigrateReports(source, targetFolder(), &error);
        } else {
            const auto outcome = OldSystemMigration::MigrateMasters(source, targetFolder(), [this](const QString &question) {
                // The wait cursor is lifted while the question is open and set again afterwards,
                // so the single restore after the migration still finds one override to remove.
                QApplication::restoreOverrideCursor();
                const bool ok = ask(QMessageBox::Question, question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
                QApplication::setOverrideCursor(Qt::WaitCursor);
                return ok;
            }, &error);
            // An outcome other than Failed counts as success for the report line and the closing
            // message.
            succeeded = outcome != OldSystemMigration::Outcome::Failed;
        }
        QApplication::restoreOverrideCursor();
        // The report was cleared at the start, so it does not show earlier runs; after a break it
        // stays empty.
        report_->setPlainText(report_->toPlainText() + OldSystemMigration::ReportLine(QDir::toNativeSeparators(source), succeeded));
    }
    // Finished and broken-off runs both pass here, so the buttons and the bar are at rest before
    // the closing message opens.
    status_->clear();
    start_->setEnabled(true);
    break_button_->setEnabled(false);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    // The break is tested first, because succeeded is still false when the migration was skipped
    // and would otherwise be told as a failure.
    if (break_) ask(QMessageBox::Information, QStringLiteral("処理を中止しました。"), QMessageBox::Ok, QMessageBox::Ok);
    else ask(succeeded ? QMessageBox::Information : QMessageBox::Critical, OldSystemMigration::ClosingMessage(succeeded, error), QMessageBox::Ok, QMessageBox::Ok);
}

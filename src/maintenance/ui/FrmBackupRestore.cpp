/*
 * Lets the user set up one backup or restore and runs it through a BackupRestoreModel. ShowForm
 * builds the dialog on the stack, PrepareForm creates the model for the requested kind and fills
 * the widgets from it, and Start then checks the input, confirms, and runs the model while the
 * dialog stays open. Questions that arise during the run come back through callbacks that all end
 * in ask, which relies on Start having pushed exactly one wait cursor. The outcome travels to the
 * caller in result_, which leaves 0 only after a finished run.
 */
#include "maintenance/ui/FrmBackupRestore.h"

#include "app/ui/BrowseForFolder.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenParts.h"
#include "foundation/FolderSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A folder field's browse button: the chosen folder replaces the field's text.
QToolButton *BrowseButton(QWidget *parent, QLineEdit *field, const char *name) {
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("フォルダ一覧から選択"));
    // Clicking the button leaves the keyboard focus where it was, so the folder field keeps it.
    button->setFocusPolicy(Qt::NoFocus);
    // With parent as context object the connection ends when the dialog goes, so the captured
    // pointers are not used after it.
    QObject::connect(button, &QToolButton::clicked, parent, [parent, field] {
        const QString chosen = BrowseForFolder(parent, field->text().trimmed(), QStringLiteral("ﾌｫﾙﾀﾞを選択してください"));
        // An empty answer means no folder was chosen, and the typed text then stays.
        if (!chosen.isEmpty()) field->setText(QDir::toNativeSeparators(chosen));
    });
    return button;
}

}  // namespace

FrmBackupRestore::FrmBackupRestore(QWidget *parent)
    : ScreenDialog(QStringLiteral("FrmBackupRestore"), QStringLiteral("バックアップ"), parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    title_ = MakeSectionTitle(this, QString());
    title_->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(title_);

    // Room for 56 letters "x" in the dialog's font, so the fields grow with the font size.
    const int fieldWidth = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 56;
    // Takes the addresses of the member pointers because it creates the widgets they will hold.
    // Each call appends to the layout, so the order of the calls is the order on the screen.
    auto folderRow = [&](QLabel **label, QLineEdit **field, const char *fieldName, const char *buttonName) {
        *label = new QLabel(this);
        *field = new QLineEdit(this);
        (*field)->setObjectName(QString::fromLatin1(fieldName));
        (*field)->setMinimumWidth(fieldWidth);
        (*label)->setBuddy(*field);
        auto *line = new QHBoxLayout;
        line->addWidget(*field, 1);
        line->addWidget(BrowseButton(this, *field, buttonName));
        layout->addWidget(*label);
        layout->addLayout(line);
    };
    folderRow(&firstLabel_, &first_, "txtFolder1", "cmdBrowse1");
    folderRow(&secondLabel_, &second_, "txtFolder2", "cmdBrowse2");

    // One container for everything that concerns only a backup, so that PrepareForm can hide it in
    // one step for a restore.
    options_ = new QWidget(this);
    options_->setObjectName(QStringLiteral("picOption"));
    auto *optionLayout = new QVBoxLayout(options_);
    optionLayout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QGroupBox(QStringLiteral("分割方法"), options_);
    auto *splitLayout = new QHBoxLayout(split);
    divide_ = new QCheckBox(QStringLiteral("分割する"), split);
    divide_->setObjectName(QStringLiteral("chkDivide"));
    size_ = new QLineEdit(split);
    size_->setObjectName(QStringLiteral("txtSize"));
    size_->setAlignment(Qt::AlignRight);
    // Up to six digits, then optionally a point with up to three more: "650" and "1.44" pass,
    // "1234567" does not. Every part is optional, so an empty field or a lone "." passes too, and
    // the validator alone does not guarantee a number.
    size_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}(\\.[0-9]{0,3})?")), size_));
    size_->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
    auto *sizeLabel = new QLabel(QStringLiteral("サイズ："), split);
    sizeLabel->setBuddy(size_);
    splitLayout->addWidget(divide_);
    splitLayout->addSpacing(24);
    splitLayout->addWidget(sizeLabel);
    splitLayout->addWidget(size_);
    splitLayout->addWidget(new QLabel(QStringLiteral("MB"), split));
    splitLayout->addStretch();
    optionLayout->addWidget(split);
    subFolders_ = new QCheckBox(QStringLiteral("サブフォルダもバックアップ対象とする"), options_);
    subFolders_->setObjectName(QStringLiteral("chkOption0"));
    clearDestination_ = new QCheckBox(QStringLiteral("バックアップ保存先を削除してバックアップを行う。"), options_);
    clearDestination_->setObjectName(QStringLiteral("chkOption1"));
    optionLayout->addWidget(subFolders_);
    optionLayout->addWidget(clearDestination_);
    layout->addWidget(options_);
    // The signal comes only when the check state changes, so this does not cover the initial
    // state; PrepareForm sets that itself.
    connect(divide_, &QCheckBox::toggled, size_, &QWidget::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *start = new QPushButton(QStringLiteral("開始(&O)"), this);
    start->setObjectName(QStringLiteral("cmdOK"));
    start->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps the cancel button from taking over as default when it gets the focus; 開始 stays the
    // default.
    cancel->setAutoDefault(false);
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint, so it shrinks when the options are hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(start, &QPushButton::clicked, this, &FrmBackupRestore::Start);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

FrmBackupRestore::~FrmBackupRestore() = default;

int FrmBackupRestore::ShowForm(QWidget *owner, const QString &folder, int kind, const QString &base) {
    FrmBackupRestore dialog(owner);
    // An unknown kind leaves before exec, so no window appears.
    if (!dialog.PrepareForm(folder, kind, base)) return 0;
    dialog.exec();
    // Cancelling or closing the dialog leaves result_ at the 0 set by PrepareForm.
    return dialog.Result();
}

bool FrmBackupRestore::PrepareForm(const QString &folder, int kind, const QString &base) {
    // Must come before the cast to Kind below, which would accept any integer.
    if (kind != BackupRestoreModel::kBackup && kind != BackupRestoreModel::kRestore) return false;
    model_ = std::make_unique<BackupRestoreModel>(Folders().appFolder, QDir::toNativeSeparators(folder),
                                                  static_cast<BackupRestoreModel::Kind>(kind), base);
    result_ = 0;
    setWindowTitle(model_->Caption());
    title_->setText(model_->Caption());
    firstLabel_->setText(model_->FirstLabel());
    secondLabel_->setText(model_->SecondLabel());
    const BackupRestoreModel::Fields fields = model_->InitialFields();
    first_->setText(fields.first);
    second_->setText(fields.second);
    divide_->setChecked(fields.divide);
    size_->setText(fields.size);
    // Needed besides the toggled connection: if the box already had this state, setChecked emits
    // nothing and the size field would keep its old enabled state.
    size_->setEnabled(fields.divide);
    subFolders_->setChecked(fields.subFolders);
    clearDestination_->setChecked(fields.clearDestination);
    options_->setVisible(model_->IsBackup());
    // The size has to be settled before the centring below, which uses rect().
    adjustSize();
    // Centres on the owner's screen, or on the primary one without an owner. With an available
    // area of 1920 x 1040 at the origin and a dialog of 600 x 400, the centres (959, 519) and
    // (299, 199) give the position (660, 320).
    if (const QScreen *screen = (parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen()))
        move(screen->availableGeometry().center() - rect().center());
    PrepareFocusOrder();
    first_->setFocus();
    return true;
}

// A snapshot of the widgets with the texts exactly as typed; nothing is trimmed or checked here.
BackupRestoreModel::Fields FrmBackupRestore::fields() const {
    BackupRestoreModel::Fields fields;
    fields.first = first_->text();
    fields.second = second_->text();
    fields.divide = divide_->isChecked();
    fields.size = size_->text();
    fields.subFolders = subFolders_->isChecked();
    fields.clearDestination = clearDestination_->isChecked();
    return fields;
}

// Shows a message with the normal pointer even in the middle of a run. It pops one override cursor
// and pushes a wait cursor afterwards, so Start's single restore still balances; outside a run it
// leaves the cursor alone.
QMessageBox::StandardButton FrmBackupRestore::ask(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton) {
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting) QApplication::restoreOverrideCursor();
    const auto answer = ShowMessage(this, {icon, QString(), text, buttons, defaultButton});
    if (waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
    return answer;
}

void FrmBackupRestore::Start() {
    if (!model_) return;
    const BackupRestoreModel::Fields fields = this->fields();
    // An empty text from CheckFields means the input is acceptable.
    if (const QString fault = model_->CheckFields(fields); !fault.isEmpty()) {
        ask(QMessageBox::Warning, fault, QMessageBox::Ok, QMessageBox::Ok);
        first_->setFocus();
        return;
    }
    // No is the default button, so a stray Enter does not start the run.
    if (ask(QMessageBox::Question, model_->Confirmation(fields), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;

    const QString source = fields.first.trimmed();
    // The callbacks below are called while Run is on the stack. They capture this, which outlives
    // the call, and hold their own copies of the folder texts.
    BackupQuestions backup;
    backup.clearDestination = [this](const QString &destination) {
        const auto answer = ask(QMessageBox::Question, BackupRestoreModel::ClearDestinationQuestion(destination),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        // Three ways out: Yes deletes, No keeps, and everything else, including closing the box,
        // cancels. Cancel is also the default, so Enter deletes nothing.
        return answer == QMessageBox::Yes ? BackupQuestions::Clear::Delete
               : answer == QMessageBox::No ? BackupQuestions::Clear::Keep
                                           : BackupQuestions::Clear::Cancel;
    };
    backup.nextDisk = [this, destination = fields.second.trimmed()](int disk) {
        return ask(QMessageBox::Information, BackupRestoreModel::NextDiskQuestion(destination, disk), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
    };
    // The two sizes passed in are not shown; the question names only the destination.
    backup.freeSpaceShort = [this](const QString &destination, qint64, qint64) {
        return ask(QMessageBox::Warning, BackupRestoreModel::FreeSpaceQuestion(destination), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
    };
    // Both sets of questions are filled whatever the kind is, since Run takes both.
    RestoreQuestions restore;
    restore.replaceExisting = [this](const QString &target) {
        return ask(QMessageBox::Question, BackupRestoreModel::ReplaceQuestion(target), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
    };
    restore.nextDisk = [this, source](int disk) {
        return ask(QMessageBox::Information, BackupRestoreModel::NextDiskQuestion(source, disk), QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Ok) == QMessageBox::Ok;
    };

    QString message;
    // Exactly one push here and one pop after Run; ask counts on this when it lifts the cursor for
    // a question.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BackupSet::Outcome outcome = model_->Run(fields, backup, restore, &message);
    QApplication::restoreOverrideCursor();
    if (outcome == BackupSet::Outcome::Done) {
        ask(QMessageBox::Information, model_->DoneMessage(), QMessageBox::Ok, QMessageBox::Ok);
        // Only a finished run has its fields remembered; a cancelled or failed one leaves them
        // out.
        model_->Remember(fields);
        result_ = -1;
        accept();
        return;
    }
    // Any other outcome leaves the dialog open and result_ at 0, so the user can change the fields
    // and start again. An empty message means there is nothing to tell, and the run ends silently.
    if (!message.isEmpty())
        ask(outcome == BackupSet::Outcome::Failed ? QMessageBox::Critical : QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
}

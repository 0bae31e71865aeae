/*
 * Builds and drives a four-step wizard window whose content comes from hooks that a derived wizard
 * fills in. The model decides the current step, which buttons apply and when a run should stop,
 * and the frame mirrors its answers in the widgets. Folders come from the history and the template
 * into the drop-down lists, and from there through ChosenFolders into the summary and the checks
 * of start. RunWizard then reports back through Begin, Step and Breaking. Step and Breaking
 * process events in the middle of a run, so running_ guards navigation and closing.
 */
#include "exchange/ui/WizardFrame.h"

#include "app/ui/ScreenParts.h"

#include "app/ui/BrowseForFolder.h"
#include "app/ui/MessageBoxes.h"
#include "foundation/FolderSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The result indexes folderCombos_ and ends the object names, so the source has cboFolder_0 and
// the destination cboFolder_1.
int indexOf(WizardFolderRole role) { return role == WizardFolderRole::Source ? 0 : 1; }

QPushButton *makeButton(QWidget *parent, const QString &text, const char *name) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(100);
    return button;
}

QFrame *makeRule(QWidget *parent) {
    auto *rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

// Keeps the typed text while the list under it changes.
void setComboText(QComboBox *combo, const QString &text) {
    // Text that is not in the list gives index -1, which clears the selection. Changing the index
    // also replaces the edit text, so the text has to be set last.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

}  // namespace

WizardFrame::WizardFrame(const QString &formName, const QString &title, const QString &header, WizardDirection direction,
                         QWidget *parent)
    : ScreenDialog(formName, title, parent), model_(title, formName, direction, Folders().appFolder) {
    header_ = new QLabel(header, this);
    header_->setObjectName(QStringLiteral("lblHeader"));
    QFont headerFont = header_->font();
    headerFont.setPointSize(headerFont.pointSize() + 2);
    headerFont.setBold(true);
    header_->setFont(headerFont);

    steps_ = new QStackedWidget(this);
    steps_->setObjectName(QStringLiteral("stpSteps"));
    steps_->setMinimumSize(540, 240);
    // Steps 1 to 3 get empty pages for the derived wizard to lay out, and the summary page is
    // added after them. A page's index in the stack is thus its step less one, which StepPage
    // relies on.
    for (int step = 1; step < WizardModel::kStepCount; ++step) {
        auto *page = new QWidget(steps_);
        page->setObjectName(QStringLiteral("fraStep_%1").arg(step));
        steps_->addWidget(page);
    }
    steps_->addWidget(makeSummaryPage());

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("prgBar"));
    // A range of 0 to 1 at value 0 draws an empty bar; 0 to 0 would make Qt show a moving busy bar
    // instead.
    progressBar_->setRange(0, 1);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    breakButton_ = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdBreak");
    breakButton_->setAutoDefault(false);
    breakButton_->hide();
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(progressBar_, 1);
    progressRow->addWidget(breakButton_);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    // Keeps room for one line of text, so the layout does not shift when a message comes or goes.
    message_->setMinimumHeight(message_->fontMetrics().height() + 4);

    backButton_ = makeButton(this, QStringLiteral("< 戻る(&B)..."), "cmdBack");
    nextButton_ = makeButton(this, QStringLiteral("次へ(&N) >..."), "cmdNext");
    startButton_ = makeButton(this, QStringLiteral("開始(&G)"), "cmdStart");
    cancelButton_ = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(backButton_);
    buttons->addWidget(nextButton_);
    buttons->addWidget(startButton_);
    buttons->addSpacing(12);
    buttons->addWidget(cancelButton_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(header_);
    layout->addWidget(makeRule(this));
    layout->addWidget(steps_, 1);
    layout->addLayout(progressRow);
    layout->addWidget(message_);
    layout->addWidget(makeRule(this));
    layout->addLayout(buttons);

    connect(backButton_, &QPushButton::clicked, this, &WizardFrame::goBack);
    connect(nextButton_, &QPushButton::clicked, this, &WizardFrame::goNext);
    connect(startButton_, &QPushButton::clicked, this, &WizardFrame::start);
    connect(cancelButton_, &QPushButton::clicked, this, &WizardFrame::reject);
    // The click only hands the request to the model; the run learns of it at its next call of
    // Breaking.
    connect(breakButton_, &QPushButton::clicked, this, [this] { model_.RequestBreak(); });
    setWindowTitle(model_.Caption());
    refreshButtons();
}

// steps_ must exist already, because the page becomes its child. The text stays empty here;
// ShowStep fills it on reaching the last step.
QWidget *WizardFrame::makeSummaryPage() {
    auto *page = new QWidget(steps_);
    page->setObjectName(QStringLiteral("fraStep_4"));
    auto *notice = new QLabel(QStringLiteral("情報収集を完了しました！"), page);
    notice->setObjectName(QStringLiteral("lblCompleted"));
    QFont noticeFont = notice->font();
    noticeFont.setBold(true);
    notice->setFont(noticeFont);
    summary_ = new QPlainTextEdit(page);
    summary_->setObjectName(QStringLiteral("txtSummary"));
    summary_->setReadOnly(true);
    // Shown, not entered: Enter and Tab pass it by.
    summary_->setFocusPolicy(Qt::ClickFocus);
    summary_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for five lines and 12 pixels more: a line spacing of 16 gives a height of 92.
    summary_->setFixedHeight(summary_->fontMetrics().lineSpacing() * 5 + 12);
    auto *prompt = new QLabel(QStringLiteral("［開始］をクリックすると処理が開始されます。"), page);
    prompt->setObjectName(QStringLiteral("lblStartPrompt"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(notice);
    layout->addWidget(summary_);
    layout->addWidget(prompt);
    layout->addStretch();
    return page;
}

// A step out of range is clamped, not refused: 0 gives the page of step 1 and 9 gives the summary
// page.
QWidget *WizardFrame::StepPage(int step) const { return steps_->widget(qBound(1, step, WizardModel::kStepCount) - 1); }

QComboBox *WizardFrame::FolderCombo(WizardFolderRole role) const { return folderCombos_[indexOf(role)]; }

// Gives the text as it stands in the field, neither trimmed nor checked for existence. A role
// whose field was not made gives an empty string.
QString WizardFrame::Folder(WizardFolderRole role) const {
    QComboBox *combo = FolderCombo(role);
    return combo ? combo->currentText() : QString();
}

// Does nothing when the wizard has no field for the role. It does not emit folderBrowsed; only
// browse does that.
void WizardFrame::SetFolder(WizardFolderRole role, const QString &folder) {
    if (QComboBox *combo = FolderCombo(role)) setComboText(combo, folder);
}

// Gives the page its layout. A widget takes only one, so call this once, and not for a page that
// the wizard lays out by hand.
void WizardFrame::LayOutSourceStep(const QString &caption, const QString &note) {
    QWidget *page = StepPage(1);
    auto *step = new QVBoxLayout(page);
    step->addWidget(new QLabel(caption, page));
    step->addWidget(MakeFolderField(WizardFolderRole::Source));
    if (!note.isEmpty()) step->addWidget(MakeNote(page, note));
    step->addStretch();
}

void WizardFrame::LayOutDestinationStep(const QString &heading, const QString &note) {
    QWidget *page = StepPage(3);
    auto *step = new QVBoxLayout(page);
    step->addWidget(new QLabel(heading, page));
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("フォルダ名："), page));
    line->addWidget(MakeFolderField(WizardFolderRole::Destination), 1);
    step->addLayout(line);
    if (!note.isEmpty()) step->addWidget(MakeNote(page, note));
    step->addStretch();
}

// Registers the drop-down list under its role, after which Folder, SetFolder, showHistory and
// browse work on it. A second call for the same role would turn them all to the newer field. The
// field starts as a child of the frame and moves to the step's page when a layout there takes it.
QWidget *WizardFrame::MakeFolderField(WizardFolderRole role) {
    const int index = indexOf(role);
    auto *field = new QWidget(this);
    auto *combo = new QComboBox(field);
    combo->setObjectName(QStringLiteral("cboFolder_%1").arg(index));
    combo->setEditable(true);
    // Enter must not add typed text to the list, since the entries come from the history alone.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *browseButton = new QToolButton(field);
    browseButton->setObjectName(QStringLiteral("cmdBrowse_%1").arg(index));
    browseButton->setText(QStringLiteral("..."));
    browseButton->setToolTip(QStringLiteral("フォルダの参照"));
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(combo, 1);
    row->addWidget(browseButton);
    folderCombos_[index] = combo;
    connect(browseButton, &QToolButton::clicked, this, [this, role] { browse(role); });
    return field;
}

// The given folder has to be set after LoadFolders, which writes the template's destination into
// the same field. An empty folder clears that destination too.
void WizardFrame::Prepare(const QString &folder) {
    LoadFolders();
    SetFolder(WizardFolderRole::Destination, folder);
}

int WizardFrame::ShowForm(const QString &folder) {
    Prepare(folder);
    return exec();
}

void WizardFrame::LoadFolders() {
    // Both fields are blanked first, so nothing from an earlier opening stays if the template is
    // refused below.
    for (WizardFolderRole role : {WizardFolderRole::Source, WizardFolderRole::Destination}) showHistory(role, QString());
    const WizardTemplateFile::Reading reading = model_.Template().Read();
    if (!reading.refusal.isEmpty()) {
        ShowMessage(this, {QMessageBox::Critical, QString(), reading.refusal, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    SetFolder(WizardFolderRole::Source, reading.folders.source);
    SetFolder(WizardFolderRole::Destination, reading.folders.destination);
}

// Clearing the list may take the edit text with it, so the caller passes the text to show
// afterwards: empty on opening, the field's own text on a start.
void WizardFrame::showHistory(WizardFolderRole role, const QString &text) {
    QComboBox *combo = FolderCombo(role);
    if (!combo) return;
    combo->clear();
    combo->addItems(model_.History().Entries(role));
    setComboText(combo, text);
}

// Opens at the folder now in the field. An empty choice changes nothing and emits nothing;
// otherwise the field is set before the signal, so a listener can already read the new folder.
void WizardFrame::browse(WizardFolderRole role) {
    const QString chosen = BrowseForFolder(this, Folder(role), QString());
    if (chosen.isEmpty()) return;
    SetFolder(role, chosen);
    emit folderBrowsed(role);
}

bool WizardFrame::LeaveStep(int) { return true; }

void WizardFrame::EnterStep(int) {}

QString WizardFrame::SummaryKind() const { return QString(); }

WizardFolders WizardFrame::ChosenFolders() const {
    return {Folder(WizardFolderRole::Source), Folder(WizardFolderRole::Destination)};
}

// Passes at once, warns and stops, or asks whether to make the folder. Only the last case goes on
// below the switch, and there success needs both an OK and a folder that could be made.
bool WizardFrame::PrepareDestination(const QString &folder) {
    const WizardCheck check = WizardModel::CheckDestination(folder);
    switch (check.kind) {
    case WizardCheck::Kind::Pass: return true;
    case WizardCheck::Kind::Warn: ShowWarning(this, check.text); return false;
    case WizardCheck::Kind::AskToCreate: break;
    }
    if (ShowMessage(this, {QMessageBox::Question, QString(), check.text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}) !=
        QMessageBox::Ok)
        return false;
    // The returned text is the reason for a failure; an empty one means the folder was made.
    const QString failure = WizardModel::CreateDestination(folder);
    if (failure.isEmpty()) return true;
    ShowWarning(this, failure);
    return false;
}

bool WizardFrame::CheckBeforeRun() { return true; }

// The model settles the step, so everything after the first line asks the model rather than using
// the argument. EnterStep runs once the page is current but before the focus is chosen, so fields
// that the hook fills or enables can still receive it.
void WizardFrame::ShowStep(int step) {
    model_.GoToStep(step);
    QWidget *page = StepPage(model_.Step());
    steps_->setCurrentWidget(page);
    setWindowTitle(model_.Caption());
    // Written anew on each arrival, so the summary follows folders that were changed after going
    // back.
    if (model_.Step() == WizardModel::kStepCount) summary_->setPlainText(WizardModel::Summary(SummaryKind(), ChosenFolders()));
    refreshButtons();
    EnterStep(model_.Step());
    focusFirstFieldOf(page);
}

// Walks the focus chain, which is a ring, until it comes round to the page again, skipping widgets
// outside the page. The first field that is enabled, visible and known to the focus order wins. If
// none fits, the start button takes the focus when it is enabled, otherwise the next button.
void WizardFrame::focusFirstFieldOf(QWidget *page) {
    for (QWidget *widget = page->nextInFocusChain(); widget && widget != page; widget = widget->nextInFocusChain()) {
        if (!page->isAncestorOf(widget)) continue;
        if (clsFocus::IsCollectable(widget) && widget->isEnabled() && widget->isVisibleTo(this) &&
            FocusOrder().PositionOf(widget) >= 0) {
            widget->setFocus(Qt::TabFocusReason);
            FocusOrder().SetCurrentControl(widget);
            return;
        }
    }
    (model_.StartEnabled() ? startButton_ : nextButton_)->setFocus(Qt::TabFocusReason);
}

void WizardFrame::goNext() {
    // LeaveStep is asked last, so its checks and messages come up only when a move is possible at
    // all.
    if (running_ || !model_.NextEnabled() || !LeaveStep(model_.Step())) return;
    ShowStep(model_.Step() + 1);
}

// Going back asks no hook, so an incomplete step can always be left in this direction.
void WizardFrame::goBack() {
    if (running_ || !model_.BackEnabled()) return;
    ShowStep(model_.Step() - 1);
}

// Has to follow each change of running_ or of the step, as the buttons do not watch either.
void WizardFrame::refreshButtons() {
    backButton_->setEnabled(!running_ && model_.BackEnabled());
    nextButton_->setEnabled(!running_ && model_.NextEnabled());
    startButton_->setEnabled(!running_ && model_.StartEnabled());
    cancelButton_->setEnabled(!running_);
}

void WizardFrame::start() {
    if (running_ || !model_.StartEnabled()) return;
    const WizardFolders folders = ChosenFolders();
    // The folders go to the model before the checks, so a start that a check stops has still
    // handed them over. The lists are then refilled with each field's text kept.
    model_.RememberFolders(folders);
    for (WizardFolderRole role : {WizardFolderRole::Source, WizardFolderRole::Destination}) showHistory(role, Folder(role));
    // The items are checked before the destination, so no folder is made when there is nothing to
    // run.
    if (const WizardCheck items = WizardModel::CheckItems(ListedCount(), TickedCount()); !items.passes()) {
        ShowWarning(this, items.text);
        return;
    }
    if (!PrepareDestination(folders.destination) || !CheckBeforeRun()) return;

    // Set before anything processes events: from here a click on start, back or next, or an
    // attempt to close, is turned away.
    running_ = true;
    model_.BeginRun();
    refreshButtons();
    breakButton_->show();
    breakButton_->setFocus();
    RunWizard(*this);
    running_ = false;
    breakButton_->hide();
    refreshButtons();
    startButton_->setFocus();
    // Shown after every return of RunWizard, also after an error or a break; a wizard tells its
    // own errors before it returns. The last item's message stays visible until this box is
    // closed.
    ShowMessage(this, {QMessageBox::Information, QString(), model_.EndMessage(), QMessageBox::Ok, QMessageBox::Ok});
    message_->clear();
}

// The maximum is at least 1, because a range of 0 to 0 would turn the bar into a busy indicator.
void WizardFrame::Begin(int itemCount) {
    progressBar_->setRange(0, qMax(itemCount, 1));
    progressBar_->setValue(0);
}

// The bar stops at its maximum: after Begin(3), four calls show 1, 2, 3 and 3. An empty text
// leaves the previous message standing. Processing events repaints the window, since the run keeps
// the event loop waiting.
void WizardFrame::Step(const QString &text) {
    progressBar_->setValue(qMin(progressBar_->value() + 1, progressBar_->maximum()));
    if (!text.isEmpty()) message_->setText(text);
    QCoreApplication::processEvents();
}

bool WizardFrame::Breaking() {
    // The break button's click arrives here, between two items.
    QCoreApplication::processEvents();
    // The model gets a way to put its question without knowing the window. No is the preselected
    // answer, so a stray Enter lets the run go on.
    return model_.ShouldStop([this](const QString &question) {
        return ShowMessage(this, {QMessageBox::Question, QString(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) ==
               QMessageBox::Yes;
    });
}

void WizardFrame::reject() {
    // A run in progress ends by its break button, never by closing the window under it.
    if (running_) return;
    ScreenDialog::reject();
}

// The window's close button arrives here, so the check of reject is needed here as well. An
// ignored event leaves the window open.
void WizardFrame::closeEvent(QCloseEvent *event) {
    if (running_) {
        event->ignore();
        return;
    }
    ScreenDialog::closeEvent(event);
}

void WizardFrame::keyPressEvent(QKeyEvent *event) {
    // Enter that no field took (a list box's) presses nothing: a focused button takes Enter
    // itself, and the wizard has no default button that a stray Enter could move the steps with.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    ScreenDialog::keyPressEvent(event);
}

void WizardFrame::showEvent(QShowEvent *event) {
    ScreenDialog::showEvent(event);
    if (!focusOrderReady_) {
        // The wizard's fields exist only now that its steps are laid out.
        PrepareFocusOrder();
        focusOrderReady_ = true;
    }
    // Comes after the focus order is ready, because focusFirstFieldOf accepts only fields that
    // have a position in it. EnterStep therefore runs again for the current step at each showing.
    ShowStep(model_.Step());
}

/*
 * Shows the title of a data folder in five fields and writes it back. ShowForm() opens the model
 * for the folder, builds the field help once and calls Load_Data(); Save_Data() runs from the tool
 * bar and again when the screen closes. In between, a changed prefecture or municipality code
 * fetches its name from the masters, unless loading_ says that the fields are being filled.
 * Loading, look-ups and saving go through the open model, so OnClosing() closes it last.
 */
#include "cases/ui/frmF10.h"

#include "app/ui/ControlRoutines.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenParts.h"
#include "app/ui/TextField.h"
#include "app/ui/frmMain.h"
#include "cases/ui/NewRecordDialog.h"
#include "data/TableClasses.h"
#include "foundation/FolderSettings.h"
#include "entry/ui/EntryFieldHelp.h"
#include "masters/ui/frmListBox.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One empty row, built at the first call, tells the column lengths for the text fields of the
// screen.
int inputLength(const char *column) {
    static const ClsTTitle row;
    return row.FieldLength(row.ColIndex(QString::fromLatin1(column)));
}

TextField *textField(QWidget *parent, const char *column, int widthInCharacters) {
    auto *field = new TextField(parent);
    field->setObjectName(QString::fromLatin1(column));
    field->setMaxBytes(inputLength(column));
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * widthInCharacters + 12);
    return field;
}

NumberField *codeField(QWidget *parent, const char *column, double maximum, int digits) {
    auto *field = new NumberField(parent);
    field->setObjectName(QString::fromLatin1(column));
    field->setDisplayFormat(QStringLiteral("#"));
    field->setRange(0, maximum);
    // One digit more than asked for: 2 digits reserve the width of 000 plus 12 pixels.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(digits + 1, u'0')) + 12);
    return field;
}

}  // namespace

frmF10::frmF10(QWidget *parent) : ScreenForm(QStringLiteral("frmF10"), QStringLiteral("データの入力 > 表題の入力"), parent) {
    auto *toolBar = AddSaveBackToolBar(this, [this] { Save_Data(); });

    QHBoxLayout *headingLayout = nullptr;
    auto *heading = MakeHeadingStrip(this, &headingLayout);
    AddHeadingWord(heading, headingLayout, QStringLiteral("表題"), QStringLiteral("lblHeading"));
    headingLayout->addSpacing(24);
    folderLabel_ = AddFolderLabel(heading, headingLayout);

    auto *jumpRow = new QHBoxLayout;
    jumpRow->setContentsMargins(12, 6, 12, 0);
    jumpPanel_ = new QLabel(QStringLiteral("1 全体"), this);
    jumpPanel_->setObjectName(QStringLiteral("JumpPanel_0"));
    jumpPanel_->setCursor(Qt::PointingHandCursor);
    jumpPanel_->setStyleSheet(kMarkedJumpPanelStyle);
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse release.
    jumpPanel_->installEventFilter(this);
    jumpRow->addWidget(jumpPanel_);
    jumpRow->addStretch();

    page_ = new QFrame;
    page_->setObjectName(QStringLiteral("Page_1"));
    auto *grid = new QGridLayout(page_);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    title_ = textField(page_, "F_TITLE", 12);
    kenCode_ = codeField(page_, "F_KEN_CODE", 99, 2);
    kenName_ = textField(page_, "F_KEN_NAME", 10);
    sikuCode_ = codeField(page_, "F_SIKU_CODE", 999999, 6);
    siku_ = textField(page_, "F_SIKU", 16);
    grid->addWidget(new QLabel(QStringLiteral("タイトル："), page_), 0, 0);
    grid->addWidget(title_, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("規定県："), page_), 1, 0);
    grid->addWidget(kenCode_, 1, 1);
    grid->addWidget(kenName_, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("規定市区町村："), page_), 2, 0);
    grid->addWidget(sikuCode_, 2, 1);
    grid->addWidget(siku_, 2, 2, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);

    pageArea_ = new QScrollArea(this);
    pageArea_->setObjectName(QStringLiteral("picPages"));
    pageArea_->setWidgetResizable(true);
    // The scroll area owns the page from here on, which is why page_ could be created without a
    // parent.
    pageArea_->setWidget(page_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(heading);
    layout->addLayout(jumpRow);
    layout->addWidget(pageArea_, 1);
    setMinimumSize(560, 300);

    // A code that has been entered brings its name.
    connect(kenCode_, &NumberField::valueChanged, this, [this] { lookUpPrefecture(); });
    connect(sikuCode_, &NumberField::valueChanged, this, [this] { lookUpMunicipality(); });
}

void frmF10::ShowForm(const QVariantList &arguments) {
    QString folder = arguments.value(0).toString();
    // Shown without a folder argument, the screen edits the data folder of the folder settings.
    if (folder.isEmpty()) folder = Folders().datFolder;
    folderLabel_->setText(folder);
    model_.Open(folder);
    // Waits for the first Open(), which provides the master database; later calls keep the same
    // help and its bindings.
    if (!help_) {
        help_ = new EntryFieldHelp(this, model_.MasterDatabase(), folder);
        help_->Attach(kenCode_, QStringLiteral("県ｺｰﾄﾞ"));
        // Reads the prefecture code when asked rather than now, so the municipality list follows
        // the code entered at that time.
        help_->Attach(sikuCode_, QStringLiteral("市区町村"), [this] { return static_cast<qint32>(kenCode_->value()); });
        for (QWidget *field : {static_cast<QWidget *>(title_), static_cast<QWidget *>(kenName_), static_cast<QWidget *>(siku_)})
            help_->AttachPlain(field);
        help_->SetLookUp([this](QWidget *field) {
            if (field == kenCode_) lookUpPrefecture();
            else lookUpMunicipality();
        });
    }
    Load_Data(model_.FolderNumber());
    ScreenForm::ShowForm(arguments);
    SelectJumpPanel(0);
}

void frmF10::Load_Data(int number) {
    BeginScreenWork(QStringLiteral("読み込んでいます..."));
    // Setting a code signals valueChanged; without the flag, each code would query the masters for
    // a name that the stored one replaces right after.
    loading_ = true;
    ClearControls(this, false);
    if (model_.Load(number)) {
        title_->setText(model_.title);
        kenCode_->setValue(model_.kenCode);
        kenName_->setText(model_.kenName);
        sikuCode_->setValue(model_.sikuCode);
        siku_->setText(model_.siku);
    }
    loading_ = false;
    EndScreenWork();
}

void frmF10::Save_Data() {
    // Number 0 stands for a folder outside the numbered data folders, which has no title to write.
    if (model_.FolderNumber() == 0) return;
    // Comes before the fields are read: a code still being typed changes its value here, and that
    // brings its name through the look-up.
    CommitFocusedNumber(this);
    BeginScreenWork(QStringLiteral("保存しています..."));
    model_.title = title_->text();
    model_.kenCode = static_cast<qint32>(kenCode_->value());
    model_.kenName = kenName_->text();
    model_.sikuCode = sikuCode_->value();
    model_.siku = siku_->text();
    StepScreenWork();
    model_.Save();
    EndScreenWork();
}

void frmF10::lookUpPrefecture() {
    if (loading_) return;
    kenName_->setText(model_.PrefectureName(static_cast<qint32>(kenCode_->value())));
}

void frmF10::lookUpMunicipality() {
    if (loading_) return;
    // A municipality is looked up within the prefecture now entered, so both codes go along; a
    // code without a master entry empties the name.
    siku_->setText(model_.MunicipalityName(sikuCode_->value(), static_cast<qint32>(kenCode_->value())));
}

void frmF10::SelectJumpPanel(int index) {
    if (index != 0) return;  // one page
    if (help_) help_->Hide();
    jumpPanel_->setStyleSheet(kMarkedJumpPanelStyle);
    // Inside the scroll area y() is minus the distance scrolled, so a page scrolled by 40 gives
    // -40, which the bar limits to its minimum of 0: the top of the page.
    pageArea_->verticalScrollBar()->setValue(page_->y());
}

bool frmF10::eventFilter(QObject *watched, QEvent *event) {
    if (watched == jumpPanel_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        SelectJumpPanel(0);
        return true;
    }
    return ScreenForm::eventFilter(watched, event);
}

bool frmF10::OnClosing() {
    // A second closing request must not save again, as the model is closed by then; the save comes
    // first because it writes through the open model.
    if (!closed_) {
        closed_ = true;
        Save_Data();
        if (help_) help_->Hide();
        model_.Close();
    }
    return true;
}

// Null until the first ShowForm() has built the help.
frmListBox *frmF10::ListBox() const { return help_ ? help_->ListBox() : nullptr; }

/*
 * Lets the user edit the master folder in a modal dialog and reports how it was closed. The state
 * lives in result_: PrepareForm sets it to -1, and only cancelling changes it to 0. OK and the
 * close box both arrive at closeEvent, which asks the model to accept the folder and keeps the
 * dialog open if it refuses; the cancel button and Esc go through cancel and skip that check.
 */
#include "app/ui/frmOptions.h"

#include "app/ui/BrowseForFolder.h"
#include "app/ui/MessageBoxes.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

frmOptions::frmOptions(FolderSettings &settings, QWidget *parent) : QDialog(parent), model_(settings) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("オプション"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *label = new QLabel(QStringLiteral("マスタ保管フォルダ："), page);
    folderField_ = new QLineEdit(page);
    folderField_->setObjectName(QStringLiteral("imtxtFile_0"));
    folderField_->setMinimumWidth(360);
    label->setBuddy(folderField_);
    auto *browseButton = new QToolButton(page);
    browseButton->setObjectName(QStringLiteral("cmdShowFolder_0"));
    browseButton->setText(QStringLiteral("..."));
    browseButton->setToolTip(QStringLiteral("フォルダの参照"));
    auto *note = new QLabel(QStringLiteral("マスタの保管場所です。"), page);
    grid->addWidget(label, 0, 0);
    grid->addWidget(folderField_, 0, 1);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(note, 1, 1, 1, 2);
    grid->setRowStretch(2, 1);

    auto *tabs = new QTabWidget(this);
    tabs->addTab(page, QStringLiteral("フォルダ"));

    auto *defaultButton = new QPushButton(QStringLiteral("規定に戻す(&D)"), this);
    defaultButton->setObjectName(QStringLiteral("cmdDefault"));
    // Buttons in a dialog are auto-default, so focus here would make Enter press this one instead
    // of OK.
    defaultButton->setAutoDefault(false);
    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    cancelButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaultButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    // Holds the dialog at the size its layout asks for, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(browseButton, &QToolButton::clicked, this, &frmOptions::browse);
    connect(defaultButton, &QPushButton::clicked, this, &frmOptions::restoreDefault);
    // Calls close() rather than accept() so that the folder check in closeEvent runs.
    connect(okButton, &QPushButton::clicked, this, [this] { close(); });
    connect(cancelButton, &QPushButton::clicked, this, &frmOptions::cancel);
}

// Must run before each showing: a 0 left from an earlier cancel would make closeEvent skip the
// check.
void frmOptions::PrepareForm() {
    result_ = -1;
    folderField_->setText(model_.currentMasterFolder());
}

int frmOptions::ShowForm() {
    PrepareForm();
    exec();
    // The return value of exec() is ignored; callers get -1 or 0, not the QDialog codes.
    return result_;
}

// Starts from the text now in the field, even if it is not yet accepted. An empty choice leaves
// the field as it was.
void frmOptions::browse() {
    QString chosen = BrowseForFolder(this, model_.browseStartFolder(folderField_->text()), QString());
    if (!chosen.isEmpty()) folderField_->setText(chosen);
}

// Changes only the field; the folder goes to the model's accept on closing, so cancelling
// afterwards drops it.
void frmOptions::restoreDefault() { folderField_->setText(model_.defaultMasterFolder()); }

void frmOptions::cancel() {
    result_ = 0;
    // The qualified call is needed, because the override of reject() calls cancel() and would
    // recurse without end.
    QDialog::reject();
}

void frmOptions::reject() { cancel(); }  // Esc

// An empty message from the model means the folder was accepted; any other text is shown as the
// warning.
bool frmOptions::tryAccept() {
    QString message = model_.accept(folderField_->text());
    if (message.isEmpty()) return true;
    ShowWarning(this, message);
    return false;
}

// The base version would call reject(), turning the close box into a cancel.
void frmOptions::closeEvent(QCloseEvent *event) {
    if (result_ == -1 && !tryAccept()) {
        event->ignore();
        return;
    }
    event->accept();
    done(result_ == -1 ? QDialog::Accepted : QDialog::Rejected);
}

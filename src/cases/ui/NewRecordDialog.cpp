/*
 * Runs the part that the key dialogs share: a subclass fills the grid in its constructor, calls
 * FinishLayout() and then, for each run, Prepare(), its own field filling and RunModal(). OK goes
 * through confirm(), which has the subclass store its fields in the model and lets the model
 * commit them; a refusal keeps the dialog open. Accepting and cancelling both end in done(), which
 * closes the model.
 */
#include "cases/ui/NewRecordDialog.h"

#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TextField.h"
#include "cases/ui/DropDownHelp.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

NewRecordDialog::NewRecordDialog(const QString &name, QWidget *parent) : ScreenDialog(name, QString(), parent) {
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(8);
    dropDown_ = new DropDownHelp(this, this);
}

void NewRecordDialog::FinishLayout() {
    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("cmdOK"));
    auto *cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {okButton_, cancelButton}) {
        // QDialog presses an auto-default button on Enter; here Enter belongs to the fields.
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
    }
    connect(okButton_, &QPushButton::clicked, this, &NewRecordDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addLayout(grid_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit *NewRecordDialog::AddTextField(const char *column, int inputLength, int widthInCharacters) {
    auto *field = new TextField(this);
    field->setObjectName(QString::fromLatin1(column));
    field->setMaxBytes(inputLength);
    // Room for so many full-width characters: 10 of them at 14 pixels each give 10 * 14 + 12 = 152
    // pixels.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * widthInCharacters + 12);
    return field;
}

void NewRecordDialog::OfferMaster(QLineEdit *field, const QString &masterKey) {
    // The entries are asked for when the field gets the focus, not now: the subclass opens its
    // model only in PrepareForm(), after the constructors have run.
    dropDown_->Attach(field, [this, masterKey] { return Model().MasterItems(masterKey); });
}

void NewRecordDialog::Prepare(DialogMode mode) {
    result_ = 0;
    setWindowTitle(DialogCaption(mode));
    okButton_->setText(OkButtonCaption(mode));
}

qint32 NewRecordDialog::RunModal() {
    exec();
    return result_;
}

void NewRecordDialog::confirm() {
    if (!CommitFocusedNumber(this)) return;
    dropDown_->Hide();
    StoreFields();
    // The model can put a question to the user through this callback; only the OK button answers
    // true.
    const qint32 code = Model().Commit([this](const QString &question) {
        return ShowMessage(this, {QMessageBox::Question, QString(), question, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok}) == QMessageBox::Ok;
    });
    if (code == 0) {
        // Fields carry their column's name as object name, so the column at fault leads straight
        // to the field to correct.
        if (const QString column = Model().FaultColumn(); !column.isEmpty())
            FocusWindowAndControl(this, findChild<QWidget *>(column));
        return;
    }
    result_ = code;
    accept();
}

void NewRecordDialog::done(int result) {
    if (result != QDialog::Accepted) result_ = 0;
    dropDown_->Hide();
    Model().Close();
    FocusOrder().ClearControl();
    ScreenDialog::done(result);
}

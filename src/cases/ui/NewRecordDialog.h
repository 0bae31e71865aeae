#pragma once

#include "app/ui/ScreenDialog.h"
#include "cases/NewRecordDialogModel.h"

class DropDownHelp;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The frame of the case, sale-group and property dialogs: the fields above, the mode's OK button
// and "ｷｬﾝｾﾙ" below. OK hands the fields to the model, which checks and writes them; the dialog
// closes with the written row's code, every other way with 0.
class NewRecordDialog : public ScreenDialog {
    Q_OBJECT
public:
    // The code of the row written, 0 when nothing was.
    qint32 Result() const { return result_; }
    DropDownHelp *DropDown() const { return dropDown_; }

protected:
    explicit NewRecordDialog(const QString &name, QWidget *parent = nullptr);

    virtual NewRecordDialogModel &Model() = 0;
    // The fields into the model.
    virtual void StoreFields() = 0;

    QGridLayout *FieldGrid() const { return grid_; }
    // Adds the buttons below the fields; the focus order is taken from then on.
    void FinishLayout();
    // Caption and OK caption of the mode. The fields are filled after it, then the focus order
    // is taken (PrepareFocusOrder), which selects the first field's text.
    void Prepare(DialogMode mode);
    // The text field of a key column, limited to the column's input length.
    QLineEdit *AddTextField(const char *column, int inputLength, int widthInCharacters);
    // Offers the field the entries of its master while it has the focus.
    void OfferMaster(QLineEdit *field, const QString &masterKey);
    qint32 RunModal();

    void done(int result) override;

private:
    void confirm();

    QGridLayout *grid_;
    QPushButton *okButton_ = nullptr;
    DropDownHelp *dropDown_;
    qint32 result_ = 0;
};


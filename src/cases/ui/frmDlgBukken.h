#pragma once

#include "cases/BukkenDialogModel.h"
#include "cases/ui/NewRecordDialog.h"

class CodeComboBox;
class NumberField;

// The property dialog: creates a property of a case (an income record from the income screen)
// or changes its sale group, number and kind.
class frmDlgBukken : public NewRecordDialog {
    Q_OBJECT
public:
    explicit frmDlgBukken(QWidget *parent = nullptr);

    // Runs the dialog modally for the case caseCode of folder; code is the row to rename (0 in
    // new mode), kind that of the calling screen (2, 3, 5, 6 or 14). The row's code, or 0.
    qint32 ShowForm(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code, int kind);
    bool PrepareForm(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code, int kind);

    BukkenDialogModel &Model() override { return model_; }

protected:
    void StoreFields() override;

private:
    BukkenDialogModel model_;
    CodeComboBox *group_;
    QLineEdit *bukkenNo_;
    NumberField *edaNo_;
    CodeComboBox *kind_;
};

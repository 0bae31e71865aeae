#pragma once

#include "cases/JikenDialogModel.h"
#include "cases/ui/NewRecordDialog.h"

class NumberField;

// The case dialog: creates a case or changes its key (court, branch, era, year, case symbol,
// number).
class frmDlgJiken : public NewRecordDialog {
    Q_OBJECT
public:
    explicit frmDlgJiken(QWidget *parent = nullptr);

    // Runs the dialog modally for the case database of folder; code is the case to rename (0 in
    // new mode). The code of the case created or changed, or 0.
    qint32 ShowForm(DialogMode mode, const QString &folder, qint32 code = 0);
    // What ShowForm does before the dialog is shown; false (after the error box) when it cannot open.
    bool PrepareForm(DialogMode mode, const QString &folder, qint32 code = 0);

    JikenDialogModel &Model() override { return model_; }

protected:
    void StoreFields() override;

private:
    JikenDialogModel model_;
    QLineEdit *saiban_;
    QLineEdit *sibu_;
    QLineEdit *nengo_;
    NumberField *nen_;
    QLineEdit *kigo_;
    QLineEdit *no_;
};

#pragma once

#include "cases/BaikyakuDialogModel.h"
#include "cases/ui/NewRecordDialog.h"

// The sale-group dialog: creates a sale group of a case or renames one.
class frmDlgBaikyaku : public NewRecordDialog {
    Q_OBJECT
public:
    explicit frmDlgBaikyaku(QWidget *parent = nullptr);

    // Runs the dialog modally for the case caseCode of folder; code is the sale group to rename
    // (0 in new mode). The sale group's code, or 0.
    qint32 ShowForm(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code = 0);
    bool PrepareForm(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code = 0);

    BaikyakuDialogModel &Model() override { return model_; }

protected:
    void StoreFields() override;

private:
    BaikyakuDialogModel model_;
    QLineEdit *group_;
};

#pragma once

#include "cases/NewRecordDialogModel.h"

// The sale-group dialog: F_GROUP of a T_BAIKYAKU row of one case.
class BaikyakuDialogModel : public NewRecordDialogModel {
public:
    // Opens the databases for the case and, in rename mode, reads the sale group's name. False
    // after reporting an error.
    bool Open(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code);

    bool Validate() const override;
    qint32 CaseCode() const { return caseCode_; }

    QString group;  // F_GROUP

protected:
    std::unique_ptr<TableClass> newRow() const override;
    void fillKey(TableClass &row) const override;
    // A new sale group takes the valuation date of its case.
    void completeNewRow(TableClass &row) override;

private:
    qint32 caseCode_ = 0;
};

#pragma once

#include "cases/NewRecordDialogModel.h"

// The case dialog: the six key columns of a T_JIKEN row.
class JikenDialogModel : public NewRecordDialogModel {
public:
    struct Key {
        QString saiban;  // F_SAIBAN, court
        QString sibu;    // F_SIBU, head office or branch
        QString nengo;   // F_JIKEN_NENGO, era
        qint32 nen = 0;  // F_JIKEN_NEN, year of the era
        QString kigo;    // F_JIKEN_KIGO, case symbol
        QString no;      // F_JIKEN_NO, case number
    };

    // Opens the databases and, in rename mode, reads the key of the case. False after
    // reporting an error.
    bool Open(DialogMode mode, const QString &folder, qint32 code);

    // Each text is checked in field order, every failing one with its own warning; then the year.
    bool Validate() const override;
    // F_JIKEN_YYYY of the entered era and year; 0 when it cannot be converted.
    qint32 WesternYear() const;

    Key key;

protected:
    std::unique_ptr<TableClass> newRow() const override;
    void fillKey(TableClass &row) const override;
    bool removeFound(TableClass &found, ErrorInfo &error) override;
};

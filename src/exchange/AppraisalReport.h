#pragma once

#include <QString>

// A report of the appraisal-report system as its list shows it, with the header values its
// search filter tests.
struct AppraisalReport {
    qint32 code = 0;
    QString name;            // F_KEY
    QString kind;            // the report kind's name
    QString place;           // the folder it lies in (or was deleted from)
    QString updated;         // last update (or deletion) time
    QString court;           // F_SAIBAN_NAME
    QString caseNumber;      // as the list shows it
    QString appraisalDate;   // display form
    QString caseEra, caseSymbol, caseNo;
    int caseYear = 0;
    QString appraisalEra;
    int appraisalYear = 0, appraisalMonth = 0, appraisalDay = 0;
};

#pragma once

#include "exchange/AppraisalReport.h"
#include "foundation/EraDate.h"

#include <QList>
#include <QString>

// The search of the import wizard's report list: a report passes when every condition given holds.
struct AppraisalReportFilter {
    QString court, branch;  // contained in the court name as addressed
    QString caseFromEra, caseToEra;
    int caseFromYear = 0, caseToYear = 0;  // a bound counts with its era and a year
    QString symbolFrom, symbolTo;          // each contained in the case symbol
    QString numberFrom, numberTo;          // the case-number range rule
    QString appraisalFromEra, appraisalToEra;
    int appraisalFromYear = 0, appraisalFromMonth = 0, appraisalFromDay = 0;
    int appraisalToYear = 0, appraisalToMonth = 0, appraisalToDay = 0;

    bool Passes(const AppraisalReport &report, const QList<EraRow> &eras) const;
};

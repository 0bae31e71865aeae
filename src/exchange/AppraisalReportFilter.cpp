/*
 * Tests one listed report against the conditions of the search and rejects it at the first that
 * does not hold. Text conditions left empty are skipped, and era years and dates are turned into
 * Western ones before they are compared.
 */
#include "exchange/AppraisalReportFilter.h"

#include "exchange/AppraisalTexts.h"

bool AppraisalReportFilter::Passes(const AppraisalReport &report, const QList<EraRow> &eras) const {
    for (const QString &part : {court, branch})
        if (!part.isEmpty() && !report.court.contains(part)) return false;
    for (const QString &part : {symbolFrom, symbolTo})
        if (!part.isEmpty() && !report.caseSymbol.contains(part)) return false;
    if (!AppraisalTexts::CaseNumberInRange(numberFrom, numberTo, report.caseNo)) return false;

    // Conversion makes years of different eras comparable: Reiwa 2 is 2020 and so later than
    // Heisei 30, which is 2018, although 2 is less than 30. Both bounds are inclusive.
    const long year = EraToWesternYear(&eras, report.caseEra, report.caseYear);
    if (!caseFromEra.isEmpty() && caseFromYear != 0 && year < EraToWesternYear(&eras, caseFromEra, caseFromYear)) return false;
    if (!caseToEra.isEmpty() && caseToYear != 0 && year > EraToWesternYear(&eras, caseToEra, caseToYear)) return false;

    // Dates compare as "yyyy/mm/dd"; a bound's missing month and day widen it to the whole year or month.
    const QString date =
        EraToWesternDate(&eras, report.appraisalEra, report.appraisalYear, report.appraisalMonth, report.appraisalDay);
    const QString from = EraToWesternDate(&eras, appraisalFromEra, appraisalFromYear, appraisalFromMonth ? appraisalFromMonth : 1,
                                          appraisalFromDay ? appraisalFromDay : 1);
    const QString to = EraToWesternDate(&eras, appraisalToEra, appraisalToYear, appraisalToMonth ? appraisalToMonth : 12,
                                        appraisalToDay ? appraisalToDay : 31);
    // An empty bound sets no limit, but once either is set a report without a usable appraisal
    // date fails. A date equal to a bound passes.
    if (!from.isEmpty() && (date.isEmpty() || date < from)) return false;
    if (!to.isEmpty() && (date.isEmpty() || date > to)) return false;
    return true;
}

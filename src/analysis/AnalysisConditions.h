#pragma once

#include <QString>

#include <vector>

// An era date of the condition page: era name, year, month, day (0: not entered).
struct AnalysisEraDate {
    QString era;
    int year = 0;
    int month = 0;
    int day = 0;
};

// One end of the case-number range: era and year, case symbol, number (the number is tested per
// record after the query, the others go into the condition).
struct AnalysisCaseNumber {
    QString era;
    int year = 0;
    QString symbol;
    QString number;
};

// The state of one row of the selection grid; what it compares comes from the screen's table.
struct AnalysisSelection {
    bool checked = false;
    QString values;  // the chosen values joined by ","
};

// What the condition page of an analysis screen holds.
struct AnalysisConditions {
    QString branch;
    AnalysisCaseNumber caseFrom, caseTo;
    AnalysisEraDate appraisalFrom, appraisalTo;
    int saleCountFrom = 0, saleCountTo = 0;
    AnalysisEraDate saleFrom, saleTo;
    QString saleCategory;
    AnalysisEraDate opening;
    QString person;  // person in charge (the management screen only)
    // One per row of the screen's selection grid, in its order.
    std::vector<AnalysisSelection> selections;
};

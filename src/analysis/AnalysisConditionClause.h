#pragma once

#include "analysis/AnalysisConditions.h"
#include "data/SqlCondition.h"
#include "foundation/EraDate.h"

#include <QList>
#include <QStringList>

struct AnalysisSelectionRow;

// The condition of the filled-in condition page: the checked selection rows (their values ORed),
// then branch, person in charge (when the screen has the field), case year and symbol ranges,
// appraisal dates, sale counts, sale dates, sale category and opening date, all ANDed. Every
// typed or picked value is bound; the compared columns come from the screen's own table.
// `eras` is the era master (nullptr: none open, so no date or year condition).
SqlCondition BuildConditionClause(const AnalysisConditions &conditions, const std::vector<AnalysisSelectionRow> &rows,
                                  const QList<EraRow> *eras, bool withPerson = false);

// Municipality values of the form "東京都-港区" become the part after the first "-" (a value
// whose part after it is empty stays as it is).
void TrimCodePrefixes(QStringList &values);

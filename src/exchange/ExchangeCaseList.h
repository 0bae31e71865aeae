#pragma once

#include "cases/CaseListModel.h"
#include "data/SqlCondition.h"
#include "foundation/ErrorInfo.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class SqliteDatabase;

// What the property search handed back for the exchange wizards' case list: a condition over
// the case joined to its sale groups and properties, and a case-number range as typed.
struct ExchangeCaseFilter {
    SqlCondition condition;
    QString numberFrom;
    QString numberTo;
};

// Told before each chosen case of a run (index from 0); false stops the run there.
using ExchangeProgress = std::function<bool(int index, const CaseListRow &row)>;

// The cases of a case database as the CSV and merge wizards list them: newest valuation first,
// then court, branch and case number; each case once however many of its properties meet the
// condition, and only when its case number lies in the range.
namespace ExchangeCaseList {

bool List(SqliteDatabase &db, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error = nullptr);
// The case database of a folder opened only to read: never created, upgraded or locked for
// writing, so a foreign file of the same name comes to no harm. False, with the reason, when it
// does not exist or cannot be read.
bool OpenToRead(const QString &folder, std::unique_ptr<SqliteDatabase> &db, ErrorInfo *error = nullptr);
// The cases of a data folder's case database, read only: a folder or database that does not
// exist, or a database without cases table, lists nothing (true).
bool ListFolder(const QString &folder, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error = nullptr);
// Branch, era, year, symbol and number joined without separators, as the progress line shows a
// case: "立川支部令和3ケ123".
QString ProgressText(const CaseListRow &row);

}  // namespace ExchangeCaseList

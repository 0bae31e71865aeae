#pragma once

#include "analysis/AmountBands.h"
#include "analysis/CrossTable.h"
#include "analysis/OccurrenceAnalysis.h"

#include <optional>
#include <vector>

class CaseNumberRange;
class SqliteDatabase;
struct ErrorInfo;

// Sale groups counted by sale result against one item (or the appraisal-amount bands), with the
// sale rate of each row.
namespace SaleStatusAnalysis {

// The items the analysis offers, in the order of its drop-down list; "評価額階層別" counts by the
// amount bands.
const std::vector<CrossTableItem> &Items();
const CrossTableItem *Item(const QString &caption);
bool IsAmountBands(const CrossTableItem &item);
// The sale categories counted, as the table's columns: 売却, 不売, 取下, 延期, 未処理.
const QStringList &Categories();

// Counts the selected sale groups into a table whose rows are the item's titles (the band names
// for the bands) and whose columns are the categories.
bool Count(SqliteDatabase &caseDb, const SqlCondition &condition, const CaseNumberRange &numbers, const CrossTableItem &item,
           const AmountBands &bands, CrossTable &table, ErrorInfo *error = nullptr);

// One row of the analysis table as shown: the counts, 売却 + 不売, the sale rate, and everything.
struct RowFigures {
    qint64 sold = 0, unsold = 0, soldOrUnsold = 0;
    std::optional<double> rate;
    qint64 withdrawn = 0, postponed = 0, unprocessed = 0, total = 0;
};
// A row of the table (from 0; RowCount() the totals).
RowFigures Row(const CrossTable &table, int row);

}  // namespace SaleStatusAnalysis

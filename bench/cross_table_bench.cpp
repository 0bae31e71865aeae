// Building the cross table of each aggregation screen over the whole generated folder, as page 1's
// "集計開始(&G)" does with no condition: the titles from the masters and the folder's title, the
// statement over every sale group, the case-number test and the count per group. Against the bare
// statement: the same rows stepped, the same columns read.
#include "BenchHarness.h"
#include "SharedLists.h"

#include "analysis/AnalysisListModel.h"
#include "analysis/CrossTableAnalysisModel.h"
#include "analysis/SaleStatusAnalysis.h"

#include <sqlite3.h>

#include <string>

namespace {

using namespace QuorvelBench;

// The members are the row item, the column item and the band amounts. The two names are looked up
// by Item() in bareStatement, so they must match item names known there exactly.
const CrossTableAnalysisModel::Choice kKindByType = {QStringLiteral("物件の種類"), QStringLiteral("物件の類型等"), {}};
const CrossTableAnalysisModel::Choice kMunicipalityByPerson = {QStringLiteral("市区町村"), QStringLiteral("担当者"), {}};
// A sale status table takes its columns from T_BAIKYAKU.F_BAIKYAKU_KBN, so the column item stays
// empty and bareStatement does not look it up.
const CrossTableAnalysisModel::Choice kSaleStatusByKind = {QStringLiteral("物件の種類"), QString(), {}};
const CrossTableAnalysisModel::Choice kSaleStatusByBands = {
    QStringLiteral("評価額階層別"), QString(), {10000000, 10000000, 20000000, 30000000, 50000000, 100000000}};

// Any kind other than Occurrence gets "frmS30", so a further kind would need its own branch here.
const char *ScreenOf(AnalysisCrossTable kind) { return kind == AnalysisCrossTable::Occurrence ? "frmS20" : "frmS30"; }

// The list comes from SharedList before the loop, so preparing it is not part of the measured
// time. Each run calls Build again on the same table object.
void throughModel(benchmark::State &state, AnalysisCrossTable kind, const CrossTableAnalysisModel::Choice &choice) {
    const AnalysisListModel &list = SharedList(QString::fromLatin1(ScreenOf(kind)));
    AnalysisConditions conditions;
    // One default entry for each selection row of the screen's definition leaves every selection
    // unset while keeping the vector as long as the definition's.
    conditions.selections.resize(list.Definition().selectionRows.size());
    CrossTableAnalysisModel table(kind);
    for (auto _ : state) {
        QString warning;
        if (!table.Build(list, conditions, choice, &warning)) {
            state.SkipWithError("the table does not build");
            break;
        }
    }
    // Read once after the loop, so it shows the cell of the last Build, at the indexes RowCount()
    // and ColumnCount().
    state.counters["counted"] = double(table.Table().Cell(table.Table().RowCount(), table.Table().ColumnCount()));
}

// The columns the count reads: the two items', the category for the sale status; the price is a number.
void bareStatement(benchmark::State &state, AnalysisCrossTable kind, const CrossTableAnalysisModel::Choice &choice) {
    const bool twoItems = kind == AnalysisCrossTable::Occurrence;
    // Item() gives a pointer that is dereferenced at once, so a choice must hold a name the chosen
    // class knows. The reference avoids copying the item.
    const CrossTableItem &rowItem = twoItems ? *OccurrenceAnalysis::Item(choice.rowItem) : *SaleStatusAnalysis::Item(choice.rowItem);
    const QString columnColumn =
        twoItems ? OccurrenceAnalysis::Item(choice.columnItem)->column : QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN");
    const bool priceFirst = !twoItems && SaleStatusAnalysis::IsAmountBands(rowItem);
    // The left join starts from T_BAIKYAKU, so a sale group without a matching case still gives a
    // row, with a null F_JIKEN_NO. Both placeholders are filled in one arg() call. For
    // kSaleStatusByKind the second column becomes T_BAIKYAKU.F_BAIKYAKU_KBN.
    const std::string sql = QStringLiteral("SELECT %1, %2, T_JIKEN.F_JIKEN_NO FROM T_BAIKYAKU LEFT JOIN T_JIKEN ON "
                                           "T_BAIKYAKU.F_LINK_CODE=T_JIKEN.F_CODE")
                                .arg(rowItem.column, columnColumn)
                                .toStdString();
    const std::string path = (Shared().dataFolder + QStringLiteral("QvHyoka.mdb")).toStdString();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        // Resetting at the start of a run rewinds the statement left at its end by the run before;
        // on a newly prepared statement it changes nothing.
        sqlite3_reset(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // An amount is read as a double, which spares the conversion to text that the other
            // row items ask for.
            if (priceFirst) benchmark::DoNotOptimize(sqlite3_column_double(statement, 0));
            else benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 2));
            ++rows;
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.SetItemsProcessed(rows);
}

}  // namespace

// The kind is written after AnalysisCrossTable::, so callers pass the bare enumerator. The lambdas
// capture nothing, so the choice must be a constant at namespace scope and not a local variable.
// Both sides get the same kind and choice, which keeps the ratio comparable.
#define QUORVEL_CROSS_TABLE_BENCH(operation, kind, choice)                                                    \
    QUORVEL_BENCH_RATIO(operation, (RatioOptions{0, benchmark::kMillisecond}),                               \
                        [](benchmark::State &state) { throughModel(state, AnalysisCrossTable::kind, choice); }, \
                        [](benchmark::State &state) { bareStatement(state, AnalysisCrossTable::kind, choice); })

QUORVEL_CROSS_TABLE_BENCH(cross_table_kind_by_type, Occurrence, kKindByType);
QUORVEL_CROSS_TABLE_BENCH(cross_table_municipality_by_person, Occurrence, kMunicipalityByPerson);
QUORVEL_CROSS_TABLE_BENCH(cross_table_sale_status_by_kind, SaleStatus, kSaleStatusByKind);
QUORVEL_CROSS_TABLE_BENCH(cross_table_sale_status_by_bands, SaleStatus, kSaleStatusByBands);

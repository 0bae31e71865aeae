// Filling each analysis list over the whole generated folder, as "集計開始(&G)" does with no
// condition and with a one-year appraisal range: the query, the case-number test per record, the
// cells of every row (with the standard lots and the first construction lines read once into
// maps). Against the bare statement: the same SQL stepped to its end, every selected column read.
// The lists of the cross-table screens also for one cell: the sale groups counted in the largest
// cell of the kind-by-type table, and in the largest 売却 cell of the sale status by kind.
// Sorting the filled standard-lot list by two keys against std::stable_sort of the same two values.
#include "BenchHarness.h"
#include "SharedLists.h"

#include "analysis/AnalysisListModel.h"
#include "analysis/CrossTableAnalysisModel.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace QuorvelBench;

// The appraisal dates of the generated cases spread over twenty years; one of them.
AnalysisConditions OneYear() {
    AnalysisConditions conditions;
    conditions.selections.resize(GeneralSelectionRows().size());
    conditions.appraisalFrom = {QStringLiteral("平成"), 30, 0, 0};
    conditions.appraisalTo = {QStringLiteral("平成"), 30, 0, 0};
    return conditions;
}

AnalysisConditions Everything() {
    AnalysisConditions conditions;
    conditions.selections.resize(GeneralSelectionRows().size());
    return conditions;
}

// What narrows the list further: nothing, or the sale groups of one cell of the screen's table.
using Narrowing = SqlCondition (*)(const AnalysisListModel &model, const AnalysisConditions &conditions);

SqlCondition WholeList(const AnalysisListModel &, const AnalysisConditions &) { return {}; }

// The cell of the table's largest count in the first column given (any when 0), totals aside.
SqlCondition LargestCell(const AnalysisListModel &model, const AnalysisConditions &conditions,
                         const CrossTableAnalysisModel::Choice &choice, int onlyColumn) {
    CrossTableAnalysisModel table(model.Definition().crossTable);
    QString warning;
    if (!table.Build(model, conditions, choice, &warning)) return {QStringLiteral("0"), {}};
    int bestRow = 1, bestColumn = onlyColumn ? onlyColumn : 1;
    for (int row = 1; row + 1 < table.GridRowCount(); ++row)
        for (int col = onlyColumn ? onlyColumn : 1; col < (onlyColumn ? onlyColumn + 1 : table.GridColumnCount() - 1); ++col)
            if (table.GridText(row, col).toInt() > table.GridText(bestRow, bestColumn).toInt()) {
                bestRow = row;
                bestColumn = col;
            }
    QString rowChoice, columnChoice;
    SqlCondition cell;
    table.ChoicesOfCell(bestRow, bestColumn, &rowChoice, &columnChoice);
    table.ListCondition(rowChoice, columnChoice, &cell, &warning);
    return cell;
}

SqlCondition KindByTypeCell(const AnalysisListModel &model, const AnalysisConditions &conditions) {
    return LargestCell(model, conditions, {QStringLiteral("物件の種類"), QStringLiteral("物件の類型等"), {}}, 0);
}

SqlCondition SoldByKindCell(const AnalysisListModel &model, const AnalysisConditions &conditions) {
    return LargestCell(model, conditions, {QStringLiteral("物件の種類"), QString(), {}}, 1);
}

void throughListModel(benchmark::State &state, const char *list, const AnalysisConditions &conditions, Narrowing narrowing) {
    AnalysisListModel &model = SharedList(QString::fromLatin1(list));
    const SqlCondition narrowed = narrowing(model, conditions);
    qint64 rows = 0;
    for (auto _ : state) {
        if (!model.Fill(conditions, narrowed)) {
            state.SkipWithError("the list does not fill");
            break;
        }
        rows += model.RowCount();
    }
    state.SetItemsProcessed(rows);
    state.counters["rows"] = double(model.RowCount());
}

void bareStatement(benchmark::State &state, const char *list, const AnalysisConditions &conditions, Narrowing narrowing) {
    // The SQL and values the model runs, stepped with the C API.
    const AnalysisListModel &model = SharedList(QString::fromLatin1(list));
    SqlCondition condition = model.Condition(conditions);
    condition.andWith(narrowing(model, conditions));
    const std::string sql = model.QueryText(condition).toStdString();
    const std::string path = (Shared().dataFolder + QStringLiteral("QvHyoka.mdb")).toStdString();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_reset(statement);
        int index = 1;
        for (const QVariant &value : condition.values) {
            if (value.typeId() == QMetaType::QString) {
                const QByteArray text = value.toString().toUtf8();
                sqlite3_bind_text(statement, index++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(statement, index++, value.toLongLong());
            }
        }
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                else benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
            }
            ++rows;
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    state.SetItemsProcessed(rows);
}

constexpr int kGroupColumn = 9, kPriceColumn = 20;

void sortThroughModel(benchmark::State &state) {
    AnalysisListModel &model = SharedList(StandardLotListDefinition().name);
    if (!model.Fill(Everything())) {
        state.SkipWithError("the list does not fill");
        return;
    }
    for (auto _ : state) {
        // Each round sorts the list as it was filled, not the order the last round left.
        state.PauseTiming();
        model.Fill(Everything());
        state.ResumeTiming();
        model.Sort({{kGroupColumn, true}, {kPriceColumn, false}});
    }
    state.counters["rows"] = double(model.RowCount());
}

void sortBare(benchmark::State &state) {
    AnalysisListModel &model = SharedList(StandardLotListDefinition().name);
    if (!model.Fill(Everything())) {
        state.SkipWithError("the list does not fill");
        return;
    }
    std::vector<std::pair<QString, double>> filled;
    for (int row = 0; row < model.RowCount(); ++row)
        filled.emplace_back(model.Value(row, kGroupColumn).toString(), model.Value(row, kPriceColumn).toDouble());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::pair<QString, double>> rows = filled;
        state.ResumeTiming();
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
            const int order = QString::compare(a.first, b.first);
            if (order != 0) return order > 0;
            return a.second < b.second;
        });
        benchmark::DoNotOptimize(rows.data());
    }
}

}  // namespace

#define QUORVEL_NARROWED_LIST_BENCH(operation, list, conditions, narrowing)                                     \
    QUORVEL_BENCH_RATIO(operation, (RatioOptions{0, benchmark::kMillisecond}),                                   \
                        [](benchmark::State &state) { throughListModel(state, list, conditions(), narrowing); }, \
                        [](benchmark::State &state) { bareStatement(state, list, conditions(), narrowing); })
#define QUORVEL_ANALYSIS_LIST_BENCH(operation, list, conditions) QUORVEL_NARROWED_LIST_BENCH(operation, list, conditions, WholeList)

QUORVEL_ANALYSIS_LIST_BENCH(analysis_list, "frmB10", Everything);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_one_year, "frmB10", OneYear);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_land_correction, "frmB20", Everything);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_land_correction_one_year, "frmB20", OneYear);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_building_cost, "frmB30", Everything);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_building_cost_one_year, "frmB30", OneYear);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_condominium, "frmB40", Everything);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_condominium_one_year, "frmB40", OneYear);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_ground_rent, "frmB50", Everything);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_ground_rent_one_year, "frmB50", OneYear);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_building_rent, "frmB60", Everything);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_building_rent_one_year, "frmB60", OneYear);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_person_in_charge, "frmS10", Everything);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_person_in_charge_one_year, "frmS10", OneYear);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_occurrence, "frmS20", Everything);
QUORVEL_NARROWED_LIST_BENCH(analysis_list_occurrence_cell, "frmS20", Everything, KindByTypeCell);
QUORVEL_ANALYSIS_LIST_BENCH(analysis_list_sale_status, "frmS30", Everything);
QUORVEL_NARROWED_LIST_BENCH(analysis_list_sale_status_cell, "frmS30", Everything, SoldByKindCell);
QUORVEL_BENCH_RATIO(analysis_list_sort, (RatioOptions{0, benchmark::kMillisecond}), sortThroughModel, sortBare);

// Filling the case list: every case ("全表示") and a contains-search on the court, through the
// list model (the listed columns read, the valuation date formatted, the hidden sort keys built)
// against the bare query that returns the same columns of the same cases in the same order.
#include "BenchHarness.h"

#include "cases/CaseCondition.h"
#include "cases/CaseListModel.h"
#include "data/MduDBCom.h"

#include <sqlite3.h>

#include <string>

namespace {

using namespace QuorvelBench;

// The %1 takes a WHERE clause or nothing, so one text serves both the full list and the search.
// bareQuery reads the columns by position: 0, 1, 3, 9, 10 and 11 as integers, the other six as
// text. Moving a column here means changing those two loops as well.
const char *const kBareSql =
    "SELECT T_JIKEN.F_CODE, T_JIKEN.F_INPUT_CHK, T_JIKEN.F_JIKEN_NENGO, T_JIKEN.F_JIKEN_NEN, T_JIKEN.F_JIKEN_KIGO, "
    "T_JIKEN.F_JIKEN_NO, T_JIKEN.F_SAIBAN, T_JIKEN.F_SIBU, T_JIKEN.F_HYOKA_NENGO, T_JIKEN.F_HYOKA_NEN, "
    "T_JIKEN.F_HYOKA_TUKI, T_JIKEN.F_HYOKA_HI FROM T_JIKEN%1 ORDER BY T_JIKEN.F_HYOKA_YYYYMMDD DESC, T_JIKEN.F_SAIBAN, "
    "T_JIKEN.F_SIBU, T_JIKEN.F_JIKEN_NENGO, T_JIKEN.F_JIKEN_NEN, T_JIKEN.F_JIKEN_KIGO, T_JIKEN.F_JIKEN_NO";

// The first two characters of the court of the first sample case: a search that finds a share
// of the folder.
QString searchedCourt() {
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, Shared().dataFolder, DatabaseKind::kCase, false)) return QString();
    SqliteStatement query = db->prepare(QStringLiteral("SELECT F_SAIBAN FROM T_JIKEN WHERE F_CODE=?"));
    // An empty sample binds 0 instead of calling front() on an empty vector. When no row comes
    // back, the result is an empty string.
    query.bind(1, Shared().caseCodes.empty() ? 0 : Shared().caseCodes.front());
    const QString court = query.step() ? query.text(0).left(2) : QString();
    query.reset();
    CloseDatabase(db, false);
    return court;
}

// The database is opened and the condition built before the loop, so only Fill and the row count
// are timed. One model serves every run, so from the second run on, Fill works on a model that
// already holds rows.
void throughModel(benchmark::State &state, bool search) {
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, Shared().dataFolder, DatabaseKind::kCase, false)) {
        state.SkipWithError("the case database does not open");
        return;
    }
    CaseListQuery query;
    if (search) {
        CaseSearchFields fields;
        fields.saiban = searchedCourt();
        query.condition = BuildCaseCondition(fields, nullptr);
    }
    CaseListModel model;
    qint64 rows = 0;
    for (auto _ : state) {
        if (!model.Fill(*db, query)) {
            state.SkipWithError("the list query failed");
            break;
        }
        // Rows add up over all runs: 3 runs over 500 cases report 1500 items, which makes the rate
        // one per row and not per fill.
        rows += model.rowCount();
    }
    model.Clear();
    CloseDatabase(db, false);
    state.SetItemsProcessed(rows);
}

void bareQuery(benchmark::State &state, bool search) {
    // The pattern is prepared before timing and must outlive the loop, because it is bound below
    // without a copy.
    const std::string court = search ? LikeContainsValue(searchedCourt()).toStdString() : std::string();
    const std::string path = (Shared().dataFolder + QStringLiteral("QvHyoka.mdb")).toStdString();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // The escape character declared here has to match the one LikeContainsValue puts before
    // wildcards in the searched text.
    const std::string sql = QString::fromLatin1(kBareSql)
                                .arg(search ? QStringLiteral(" WHERE T_JIKEN.F_SAIBAN LIKE ? ESCAPE '\\'") : QString())
                                .toStdString();
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        // SQLITE_STATIC makes SQLite keep the pointer to court's buffer. sqlite3_reset does not
        // drop bindings, so binding again in each run repeats the same value.
        if (search) sqlite3_bind_text(query, 1, court.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(query) == SQLITE_ROW) {
            ++rows;
            for (int c : {0, 1, 3, 9, 10, 11}) benchmark::DoNotOptimize(sqlite3_column_int64(query, c));
            for (int c : {2, 4, 5, 6, 7, 8}) {
                // The text is fetched before its length: sqlite3_column_text may convert the value
                // to UTF-8, and sqlite3_column_bytes then gives the size of that converted form.
                benchmark::DoNotOptimize(sqlite3_column_text(query, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(query, c));
            }
        }
        // Rewinds the statement, so the next run steps from the first row without preparing it
        // again.
        sqlite3_reset(query);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    state.SetItemsProcessed(rows);
}

void allThroughModel(benchmark::State &state) { throughModel(state, false); }
void allBare(benchmark::State &state) { bareQuery(state, false); }
void searchThroughModel(benchmark::State &state) { throughModel(state, true); }
void searchBare(benchmark::State &state) { bareQuery(state, true); }

}  // namespace

QUORVEL_BENCH_RATIO(case_list_all, (RatioOptions{0, benchmark::kMillisecond}), allThroughModel, allBare);
QUORVEL_BENCH_RATIO(case_list_search, (RatioOptions{0, benchmark::kMillisecond}), searchThroughModel, searchBare);

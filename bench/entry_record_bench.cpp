// Showing and saving a record on an entry screen, as the land screen does when the user opens a
// case's first land property and moves on: the screen's list of the case, the record read into
// the fields, and the record written back by code in one transaction. Against the bare queries:
// the same list, the row read with every column, and the row updated with every column.
#include "BenchHarness.h"

#include "data/MduDBCom.h"
#include "entry/EntryScreenModel.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QuorvelBench;

const char *const kListSql =
    "SELECT T_BUKKEN.F_CODE, T_BAIKYAKU.F_GROUP, T_BUKKEN.F_BUKKEN_NO, T_BUKKEN.F_EDA_NO, T_BUKKEN.F_BUKKEN_TYPE "
    "FROM T_BUKKEN LEFT JOIN T_BAIKYAKU ON T_BUKKEN.F_GROUP_CODE=T_BAIKYAKU.F_CODE WHERE T_BUKKEN.F_LINK_CODE=? "
    "AND T_BUKKEN.F_BUKKEN_TYPE IN (2,10,12) ORDER BY T_BAIKYAKU.F_GROUP, T_BUKKEN.F_SORT_NO, T_BUKKEN.F_BUKKEN_NO, "
    "T_BUKKEN.F_EDA_NO, T_BUKKEN.F_ROW, T_BUKKEN.F_CODE";

// The screens of a few sample cases, open side by side as a user keeps them.
constexpr std::size_t kOpenScreens = 16;

std::vector<qint32> sampleCases() {
    std::vector<qint32> codes(Shared().caseCodes.begin(),
                              Shared().caseCodes.begin() + std::min(kOpenScreens, Shared().caseCodes.size()));
    return codes;
}

void throughScreenModel(benchmark::State &state) {
    std::vector<std::unique_ptr<EntryScreenModel>> screens;
    for (qint32 caseCode : sampleCases()) {
        screens.push_back(std::make_unique<EntryScreenModel>(LandEntryDefinition()));
        if (!screens.back()->Open(Shared().dataFolder, caseCode)) {
            state.SkipWithError("the case database does not open");
            return;
        }
    }
    std::size_t next = 0;
    qint64 records = 0;
    for (auto _ : state) {
        EntryScreenModel &model = *screens[next++ % screens.size()];
        const std::vector<EntryListRow> rows = model.ListRows();
        if (rows.empty()) continue;
        model.Load(rows.front().code);
        if (model.Save() != EntryScreenModel::SaveResult::Saved) {
            state.SkipWithError("saving failed");
            break;
        }
        ++records;
    }
    screens.clear();
    state.SetItemsProcessed(records);
}

void bareQueries(benchmark::State &state) {
    const std::string path = (Shared().dataFolder + QStringLiteral("QvHyoka.mdb")).toStdString();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt *list = nullptr, *read = nullptr, *update = nullptr;
    sqlite3_prepare_v2(db, kListSql, -1, &list, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM T_BUKKEN WHERE F_CODE=?", -1, &read, nullptr);
    std::string set;
    for (int c = 1, n = sqlite3_column_count(read); c < n; ++c)
        set += std::string(set.empty() ? "" : ",") + sqlite3_column_name(read, c) + "=?";
    sqlite3_prepare_v2(db, ("UPDATE T_BUKKEN SET " + set + " WHERE F_CODE=?").c_str(), -1, &update, nullptr);
    const std::vector<qint32> cases = sampleCases();
    std::size_t next = 0;
    qint64 records = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(list, 1, cases[next++ % cases.size()]);
        qint64 first = 0;
        while (sqlite3_step(list) == SQLITE_ROW) {
            if (first == 0) first = sqlite3_column_int64(list, 0);
            benchmark::DoNotOptimize(sqlite3_column_text(list, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(list, 2));
        }
        sqlite3_reset(list);
        if (first == 0) continue;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(read, 1, first);
        if (sqlite3_step(read) == SQLITE_ROW) {
            const int n = sqlite3_column_count(read);
            for (int c = 1; c < n; ++c) sqlite3_bind_value(update, c, sqlite3_column_value(read, c));
            sqlite3_bind_int64(update, n, first);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_reset(read);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        ++records;
    }
    sqlite3_finalize(list);
    sqlite3_finalize(read);
    sqlite3_finalize(update);
    sqlite3_close(db);
    state.SetItemsProcessed(records);
}

}  // namespace

QUORVEL_BENCH_RATIO(entry_record, (RatioOptions{0, benchmark::kMicrosecond}), throughScreenModel, bareQueries);

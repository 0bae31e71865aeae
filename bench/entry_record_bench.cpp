// Showing and saving a record on an entry screen, as a user does when opening a case's first
// property of the screen's kinds and moving on: the screen's list of the case, the record read
// into the fields with the lines of its grids, and the record and its lines written back in one
// transaction. Measured on the land screen (no grid) and on the condominium screen (site lines
// with the referenced land's number, construction dates). Against the bare queries: the same
// list, the row read with every column, the lines read with every column (and the number of the
// land a site line refers to), the row updated with every column and the lines replaced.
#include "BenchHarness.h"

#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "entry/EntryScreenModel.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QuorvelBench;

// The definition is a function, called anew for each model that throughScreenModel opens. The
// kinds are pasted into an SQL IN list as they stand, so they must be comma-separated numbers. The
// line tables drive only the bare side; the model takes its grids from its own definition.
struct ScreenWork {
    EntryScreenDefinition (*definition)();
    const char *kinds;                   // the kinds the screen lists
    std::vector<std::string> lineTables;  // tables of its grids
};

// With no line tables, the grid loops of bareQueries have nothing to do and only the property row
// is read and written.
const ScreenWork kLand{LandEntryDefinition, "2,10,12", {}};
const ScreenWork kCondominium{CondominiumEntryDefinition, "5", {"T_SIKITI", "T_KENTIKU"}};

// The case code stays a parameter, while the kinds become part of the text: the land screen gives
// IN (2,10,12). The ordering matters beyond display, because bareQueries takes the first row as
// the record to read and save.
std::string listSql(const ScreenWork &screen) {
    return std::string("SELECT T_BUKKEN.F_CODE, T_BAIKYAKU.F_GROUP, T_BUKKEN.F_BUKKEN_NO, T_BUKKEN.F_EDA_NO, "
                       "T_BUKKEN.F_BUKKEN_TYPE FROM T_BUKKEN LEFT JOIN T_BAIKYAKU ON T_BUKKEN.F_GROUP_CODE=T_BAIKYAKU.F_CODE "
                       "WHERE T_BUKKEN.F_LINK_CODE=? AND T_BUKKEN.F_BUKKEN_TYPE IN (") +
           screen.kinds +
           ") ORDER BY T_BAIKYAKU.F_GROUP, T_BUKKEN.F_SORT_NO, T_BUKKEN.F_BUKKEN_NO, T_BUKKEN.F_EDA_NO, T_BUKKEN.F_ROW, "
           "T_BUKKEN.F_CODE";
}

// The screens of a few cases holding the screen's kinds, open side by side as a user keeps them.
constexpr std::size_t kOpenScreens = 16;

// Gives at most kOpenScreens case codes, in ascending order. Both sides call it with the same
// screen and so work on the same cases. A database that does not open gives an empty list.
std::vector<qint32> sampleCases(const ScreenWork &screen) {
    std::vector<qint32> codes;
    std::unique_ptr<SqliteDatabase> db =
        SqliteDatabase::open(Shared().dataFolder + QStringLiteral("QvHyoka.mdb"), SqliteDatabase::Mode::ReadOnly);
    if (!db) return codes;
    SqliteStatement query = db->prepare(QStringLiteral("SELECT DISTINCT F_LINK_CODE FROM T_BUKKEN WHERE F_BUKKEN_TYPE IN (%1) "
                                                       "ORDER BY F_LINK_CODE")
                                            .arg(QString::fromLatin1(screen.kinds)));
    std::vector<qint32> all;
    while (query.step()) all.push_back(qint32(query.integer(0)));
    // Spread over the folder, not its first cases only.
    const std::size_t step = std::max<std::size_t>(1, all.size() / kOpenScreens);
    // With 100 matching cases the step is 100 / 16 = 6, so the indexes are 0, 6, 12 up to 90.
    // Index 96 would also fit, but the size limit stops at 16 codes. With 10 cases the step is
    // raised from 0 to 1 and all ten are taken.
    for (std::size_t i = 0; i < all.size() && codes.size() < kOpenScreens; i += step) codes.push_back(all[i]);
    return codes;
}

// All models are created and opened before timing starts, so a run costs only the list, the load
// and the save.
void throughScreenModel(benchmark::State &state, const ScreenWork &screen) {
    std::vector<std::unique_ptr<EntryScreenModel>> screens;
    for (qint32 caseCode : sampleCases(screen)) {
        screens.push_back(std::make_unique<EntryScreenModel>(screen.definition()));
        if (!screens.back()->Open(Shared().dataFolder, caseCode)) {
            state.SkipWithError("the case database does not open");
            return;
        }
    }
    // An empty list would make the modulo in the loop divide by zero.
    if (screens.empty()) {
        state.SkipWithError("no case holds the screen's kinds");
        return;
    }
    std::size_t next = 0;
    qint64 records = 0;
    for (auto _ : state) {
        // Runs take the screens in turn, so with 16 screens the seventeenth run returns to the
        // first. Repeated saves are thereby spread over several cases.
        EntryScreenModel &model = *screens[next++ % screens.size()];
        const std::vector<EntryListRow> rows = model.ListRows();
        if (rows.empty()) continue;
        // Load has to come first, since Save writes the record the model currently holds.
        model.Load(rows.front().code);
        if (model.Save() != EntryScreenModel::SaveResult::Saved) {
            state.SkipWithError("saving failed");
            break;
        }
        // Only completed saves are counted; a run whose list is empty is skipped and adds nothing.
        ++records;
    }
    screens.clear();
    state.SetItemsProcessed(records);
}

// Reading and replacing the lines of one grid table with bare statements.
class BareLines {
public:
    // The statements are prepared once and reused in every run. The column count comes from the
    // SELECT, and the INSERT names no columns, so it needs exactly one mark for each table column:
    // four columns give "?,?,?,?".
    BareLines(sqlite3 *db, const std::string &table) : db_(db), table_(table) {
        sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " WHERE F_LINK_CODE=? AND F_BUKKEN_CODE=? ORDER BY F_ROW").c_str(), -1,
                           &read_, nullptr);
        sqlite3_prepare_v2(db, ("DELETE FROM " + table + " WHERE F_LINK_CODE=? AND F_BUKKEN_CODE=?").c_str(), -1, &remove_,
                           nullptr);
        sqlite3_prepare_v2(db, ("SELECT MAX(F_CODE) FROM " + table).c_str(), -1, &maxCode_, nullptr);
        columns_ = sqlite3_column_count(read_);
        std::string marks = "?";
        for (int c = 1; c < columns_; ++c) marks += ",?";
        sqlite3_prepare_v2(db, ("INSERT INTO " + table + " VALUES (" + marks + ")").c_str(), -1, &insert_, nullptr);
        // Only site lines refer to another property. For other tables referenced_ stays null, and
        // read() uses that to skip the lookup.
        if (table == "T_SIKITI") {
            sqlite3_prepare_v2(db, "SELECT F_BUKKEN_NO FROM T_BUKKEN WHERE F_CODE=? AND F_LINK_CODE=?", -1, &referenced_, nullptr);
            // The position is found by name, so it does not depend on where the column stands in
            // the table.
            for (int c = 0; c < columns_; ++c)
                if (std::string(sqlite3_column_name(read_, c)) == "F_SANSHO_BUKKEN_CODE") referenceColumn_ = c;
        }
    }
    // Must run before the connection closes, because the statements belong to it. sqlite3_finalize
    // accepts null, so a table without the reference lookup needs no special case.
    ~BareLines() {
        clear();
        for (sqlite3_stmt *statement : {read_, remove_, maxCode_, insert_, referenced_}) sqlite3_finalize(statement);
    }

    // Keeps the lines of one property in lines_ for the replace() that follows. The lines of the
    // previous call are freed first.
    void read(qint64 caseCode, qint64 owner) {
        clear();
        sqlite3_bind_int64(read_, 1, caseCode);
        sqlite3_bind_int64(read_, 2, owner);
        while (sqlite3_step(read_) == SQLITE_ROW) {
            std::vector<sqlite3_value *> line;
            // A column value is valid only until the statement moves on, so each one is
            // duplicated. The copies belong to lines_ and are released by clear().
            for (int c = 0; c < columns_; ++c) line.push_back(sqlite3_value_dup(sqlite3_column_value(read_, c)));
            if (referenced_) {
                sqlite3_bind_int64(referenced_, 1, sqlite3_column_int64(read_, referenceColumn_));
                sqlite3_bind_int64(referenced_, 2, caseCode);
                // The text is read before the reset, which would invalidate it.
                if (sqlite3_step(referenced_) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(referenced_, 0));
                sqlite3_reset(referenced_);
            }
            lines_.push_back(std::move(line));
        }
        sqlite3_reset(read_);
    }

    // Writes back the lines kept by the last read(), so it must be called with the same case and
    // property. The caller opens the transaction, so that the deletion and the insertions are
    // committed together.
    void replace(qint64 caseCode, qint64 owner) {
        sqlite3_bind_int64(remove_, 1, caseCode);
        sqlite3_bind_int64(remove_, 2, owner);
        sqlite3_step(remove_);
        sqlite3_reset(remove_);
        sqlite3_step(maxCode_);
        // The highest code is taken after the deletion, so freed codes at the top can be used
        // again: if 8 and 9 were deleted and 7 remains, the new lines get 8 and 9. In an empty
        // table MAX gives one row holding null, which reads as 0, and numbering starts at 1.
        qint64 code = sqlite3_column_int64(maxCode_, 0);
        sqlite3_reset(maxCode_);
        for (const std::vector<sqlite3_value *> &line : lines_) {
            sqlite3_bind_int64(insert_, 1, ++code);
            // The first column has just received the new code, so the copied one at index 0 is
            // left out. Columns count from 0 and parameters from 1, hence c + 1.
            for (int c = 1; c < columns_; ++c) sqlite3_bind_value(insert_, c + 1, line[std::size_t(c)]);
            sqlite3_step(insert_);
            sqlite3_reset(insert_);
        }
    }

private:
    // The values are raw SQLite allocations that the vectors do not release, so each is freed
    // before the lines are dropped.
    void clear() {
        for (std::vector<sqlite3_value *> &line : lines_)
            for (sqlite3_value *value : line) sqlite3_value_free(value);
        lines_.clear();
    }

    sqlite3 *db_;
    std::string table_;
    sqlite3_stmt *read_ = nullptr, *remove_ = nullptr, *maxCode_ = nullptr, *insert_ = nullptr, *referenced_ = nullptr;
    int columns_ = 0;
    int referenceColumn_ = 0;
    std::vector<std::vector<sqlite3_value *>> lines_;
};

// The connection, the statements and the grid readers are set up before timing. Each run then
// reads the list, the record and its lines and writes them back unchanged, apart from the new
// codes of the lines.
void bareQueries(benchmark::State &state, const ScreenWork &screen) {
    const std::string path = (Shared().dataFolder + QStringLiteral("QvHyoka.mdb")).toStdString();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt *list = nullptr, *read = nullptr, *update = nullptr;
    sqlite3_prepare_v2(db, listSql(screen).c_str(), -1, &list, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM T_BUKKEN WHERE F_CODE=?", -1, &read, nullptr);
    std::string set;
    // Starts at 1 to leave the first column out of the SET list, since the row keeps its code. The
    // names come from the SELECT, so the update covers all other columns in table order.
    for (int c = 1, n = sqlite3_column_count(read); c < n; ++c)
        set += std::string(set.empty() ? "" : ",") + sqlite3_column_name(read, c) + "=?";
    sqlite3_prepare_v2(db, ("UPDATE T_BUKKEN SET " + set + " WHERE F_CODE=?").c_str(), -1, &update, nullptr);
    std::vector<std::unique_ptr<BareLines>> grids;
    for (const std::string &table : screen.lineTables) grids.push_back(std::make_unique<BareLines>(db, table));
    const std::vector<qint32> cases = sampleCases(screen);
    std::size_t next = 0;
    qint64 records = 0;
    for (auto _ : state) {
        const qint64 caseCode = cases[next++ % cases.size()];
        sqlite3_bind_int64(list, 1, caseCode);
        qint64 first = 0;
        while (sqlite3_step(list) == SQLITE_ROW) {
            // Zero means that no row has been seen yet, so codes are taken to be nonzero. The loop
            // still steps through the remaining rows, because the whole list is part of the work.
            if (first == 0) first = sqlite3_column_int64(list, 0);
            benchmark::DoNotOptimize(sqlite3_column_text(list, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(list, 2));
        }
        sqlite3_reset(list);
        if (first == 0) continue;
        // The lines are read before BEGIN; only the record is read inside the transaction.
        for (const std::unique_ptr<BareLines> &grid : grids) grid->read(caseCode, first);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(read, 1, first);
        if (sqlite3_step(read) == SQLITE_ROW) {
            const int n = sqlite3_column_count(read);
            // Skipping column 0 makes column and parameter numbers agree. With 5 columns,
            // parameters 1 to 4 take columns 1 to 4, and parameter 5 is the code in the WHERE
            // clause.
            for (int c = 1; c < n; ++c) sqlite3_bind_value(update, c, sqlite3_column_value(read, c));
            sqlite3_bind_int64(update, n, first);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        // Ends the read on T_BUKKEN before the commit, and readies the statement for the next run.
        sqlite3_reset(read);
        for (const std::unique_ptr<BareLines> &grid : grids) grid->replace(caseCode, first);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        ++records;
    }
    // The grid readers own statements on this connection, and sqlite3_close refuses to close while
    // any are unfinalized. They therefore have to go first.
    grids.clear();
    sqlite3_finalize(list);
    sqlite3_finalize(read);
    sqlite3_finalize(update);
    sqlite3_close(db);
    state.SetItemsProcessed(records);
}

}  // namespace

QUORVEL_BENCH_RATIO(entry_record, (RatioOptions{0, benchmark::kMicrosecond}),
                    [](benchmark::State &state) { throughScreenModel(state, kLand); },
                    [](benchmark::State &state) { bareQueries(state, kLand); });
QUORVEL_BENCH_RATIO(entry_record_condominium, (RatioOptions{0, benchmark::kMicrosecond}),
                    [](benchmark::State &state) { throughScreenModel(state, kCondominium); },
                    [](benchmark::State &state) { bareQueries(state, kCondominium); });

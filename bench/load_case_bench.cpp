// Loading a case with its rows through the table classes: the case by its business key
// (ReadSecond), its sale groups and its properties each with one statement (ReadWhere on the
// case's code), against the bare queries that return the same rows with every column read.
// Both sides use an open connection and walk the same sample of cases.
#include "BenchHarness.h"

#include "data/MduDBCom.h"
#include "data/TableClasses.h"

#include <sqlite3.h>

#include <array>
#include <string>

namespace {

using namespace QuorvelBench;

// One sample case: its F_CODE, which the rows of the other tables refer to in F_LINK_CODE, and its
// six key values in the order of kKeyColumns. The value at index 3 is bound as an integer by the
// bare queries, the other five as text.
struct CaseKey {
    qint32 code;
    QVariant key[6];
};

// The order must match the SELECT in sampleKeys, because a name and its value are paired by index
// alone.
const char *const kKeyColumns[] = {"F_SAIBAN", "F_SIBU", "F_JIKEN_NENGO", "F_JIKEN_NEN", "F_JIKEN_KIGO", "F_JIKEN_NO"};

// The business keys of the sample cases.
std::vector<CaseKey> sampleKeys(SqliteDatabase &db) {
    std::vector<CaseKey> keys;
    SqliteStatement query = db.prepare(QStringLiteral(
        "SELECT F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO FROM T_JIKEN WHERE F_CODE=?"));
    for (qint32 code : Shared().caseCodes) {
        // A statement that has been stepped must be reset before SQLite accepts new bindings.
        query.reset();
        query.bind(1, code);
        // A code without a case row is passed over, so the result can be shorter than the list of
        // sample codes.
        if (!query.step()) continue;
        CaseKey key{code, {}};
        for (int i = 0; i < 6; ++i) key.key[i] = query.value(i);
        keys.push_back(key);
    }
    return keys;
}

void throughTableClasses(benchmark::State &state) {
    // The database is opened and the keys are read before the loop, so neither is part of the
    // measured time.
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, Shared().dataFolder, DatabaseKind::kCase, false)) {
        state.SkipWithError("the case database does not open");
        return;
    }
    const std::vector<CaseKey> keys = sampleKeys(*db);
    const QString kLinkCode = QStringLiteral("F_LINK_CODE");
    const QStringList kGroupOrder{QStringLiteral("F_GROUP")};
    const QStringList kPropertyOrder{QStringLiteral("F_GROUP_CODE"), QStringLiteral("F_ROW")};
    ClsTJiken jiken;
    std::vector<ClsTBaikyaku> groups;
    std::vector<ClsTBukken> properties;
    std::size_t next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        // Goes round the sample in order: with three keys the iterations take 0, 1, 2, 0 and so
        // on. The bare side counts the same way.
        const CaseKey &key = keys[next++ % keys.size()];
        // One object serves all iterations, so it is cleared before the next key is set.
        jiken.Clear();
        // All six key columns are set before ReadSecond, which looks the case up by them. The code
        // of the case it finds then selects the groups and properties.
        for (int i = 0; i < 6; ++i) jiken.SetCOLDATA(QString::fromLatin1(kKeyColumns[i]), key.key[i]);
        if (!jiken.ReadSecond(*db)) {
            state.SkipWithError("a case is missing");
            break;
        }
        ++rows;
        if (!TableClass::ReadWhere(*db, kLinkCode, jiken.Code(), kGroupOrder, groups) ||
            !TableClass::ReadWhere(*db, kLinkCode, jiken.Code(), kPropertyOrder, properties)) {
            state.SkipWithError("the rows of a case do not read");
            break;
        }
        // A case with 2 groups and 3 properties adds 1 + 5 = 6 rows. The bare side counts its rows
        // in the same way, so the items processed can be compared.
        rows += qint64(groups.size() + properties.size());
    }
    CloseDatabase(db, false);
    state.SetItemsProcessed(rows);
}

// Steps a bare query to its end, reading every column of every row.
qint64 readAll(sqlite3_stmt *query) {
    // The caller binds the parameters first. Any result other than a row ends the loop, and the
    // number of rows stepped through is returned.
    qint64 rows = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        ++rows;
        for (int c = 0, n = sqlite3_column_count(query); c < n; ++c) {
            switch (sqlite3_column_type(query, c)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(query, c)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(query, c)); break;
            // The text is asked for before its length, so that the byte count belongs to the UTF-8
            // form just returned.
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(query, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(query, c));
                break;
            // A NULL has no value to fetch, so looking at its type is enough.
            default: break;
            }
        }
    }
    // Without the reset, the binding for the next case would be refused, as the statements are
    // prepared once and reused.
    sqlite3_reset(query);
    return rows;
}

void bareQueries(benchmark::State &state) {
    // This connection only serves to read the keys and is closed before the bare one is opened.
    DatabasePtr keysDb;
    if (!OpenDatabaseByKind(keysDb, Shared().dataFolder, DatabaseKind::kCase, false)) {
        state.SkipWithError("the case database does not open");
        return;
    }
    const std::vector<CaseKey> keys = sampleKeys(*keysDb);
    CloseDatabase(keysDb, false);

    const std::string path = (Shared().dataFolder + QStringLiteral("QvHyoka.mdb")).toStdString();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt *jiken = nullptr, *groups = nullptr, *properties = nullptr;
    // The three statements are prepared once, outside the loop, so the measured time holds
    // binding, stepping and reading but no SQL parsing.
    sqlite3_prepare_v2(db,
                       "SELECT * FROM T_JIKEN WHERE F_SAIBAN=? AND F_SIBU=? AND F_JIKEN_NENGO=? AND F_JIKEN_NEN=? "
                       "AND F_JIKEN_KIGO=? AND F_JIKEN_NO=? ORDER BY F_CODE LIMIT 1",
                       -1, &jiken, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM T_BAIKYAKU WHERE F_LINK_CODE=? ORDER BY F_GROUP", -1, &groups, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM T_BUKKEN WHERE F_LINK_CODE=? ORDER BY F_GROUP_CODE, F_ROW", -1, &properties, nullptr);
    // Key index 3 is left out because it is bound as a number. From there the positions shift:
    // text[3] is key[4] and goes to parameter 5, text[4] is key[5] and goes to parameter 6.
    std::vector<std::array<std::string, 5>> texts;  // the key texts as UTF-8, made before timing
    for (const CaseKey &key : keys)
        texts.push_back({key.key[0].toString().toStdString(), key.key[1].toString().toStdString(), key.key[2].toString().toStdString(),
                         key.key[4].toString().toStdString(), key.key[5].toString().toStdString()});
    std::size_t next = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        const std::size_t at = next++ % keys.size();
        const auto &text = texts[at];
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text. This holds
        // because texts is filled before the loop, is not changed afterwards and outlives the
        // statements.
        sqlite3_bind_text(jiken, 1, text[0].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(jiken, 2, text[1].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(jiken, 3, text[2].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(jiken, 4, keys[at].key[3].toLongLong());
        sqlite3_bind_text(jiken, 5, text[3].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(jiken, 6, text[4].c_str(), -1, SQLITE_STATIC);
        rows += readAll(jiken);
        // The code comes from the sample key and not from the row just read, since readAll keeps
        // no values.
        sqlite3_bind_int64(groups, 1, keys[at].code);
        rows += readAll(groups);
        sqlite3_bind_int64(properties, 1, keys[at].code);
        rows += readAll(properties);
    }
    // The statements are finalized first, because sqlite3_close refuses to close a connection that
    // still has some.
    sqlite3_finalize(jiken);
    sqlite3_finalize(groups);
    sqlite3_finalize(properties);
    sqlite3_close(db);
    state.SetItemsProcessed(rows);
}

}  // namespace

QUORVEL_BENCH_RATIO(load_case, (RatioOptions{0, benchmark::kMicrosecond}), throughTableClasses, bareQueries);

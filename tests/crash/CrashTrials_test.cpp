// Crash trials: every multi-row change runs in a child process that is killed (SIGKILL) at a
// random moment inside it, and what it leaves must be the state before the change or the state
// after it, unit by unit, in files that are whole and databases that pass their check, both as
// a plain connection reads them and after the system's own opening.
//
// QUORVEL_CRASH_TRIALS (default one per change) trials are spread over the changes, and each
// change also dies once at each of its crash points. QUORVEL_CRASH_SEED repeats a run's delays
// (with the same number of trials), QUORVEL_CRASH_DELAY_US forces one delay; --gtest_filter picks
// changes. scripts/crash-trials runs many and prints the table.

#include "GenerateCommand.h"
#include "app/QuorvelCli.h"
#include "app/StartUpFolders.h"
#include "cases/CaseListModel.h"
#include "cases/CaseRoutines.h"
#include "crash/CrashVerdict.h"
#include "data/DigitSettings.h"
#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "entry/EntryRoutines.h"
#include "exchange/AppraisalSourceBuilder.h"
#include "exchange/ExchangeCommands.h"
#include "exchange/ImportAppraisalCommand.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "foundation/MessageSink.h"
#include "maintenance/BackupCommands.h"
#include "maintenance/DataFolders.h"
#include "masters/MasterCommands.h"
#include "masters/MasterEditor.h"
#include "masters/clsMstInfo.h"
#include "support/TestChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include <unistd.h>

namespace {

// Drives a table of changes through whole runs and killed runs and compares what is on disk
// afterwards. For each CrashOperation the test copies the base fixture, lets `prepare` shape it
// and records the state before; one undisturbed child run then gives the state after and the time
// the change takes. Each trial starts from a fresh copy of the prepared folder, kills the child
// during `run` and holds the remains against both states, twice. Parent and child share the table:
// the parent passes an operation's name, the child looks it up and reports progress by marker
// lines on standard output. Results gather in Tallies(), which CrashTable prints once the tests
// have ended.
struct CrashOperation {
    QString name;
    QList<CrashFolderState::Watched> watched;
    // Null where the base fixture serves as it stands. It works on the prepared folder that every
    // trial of the change is copied from, so what it writes belongs to the state before.
    std::function<void(const QString &app)> prepare;  // in the test process, once
    // `starting` has to be called once the set-up is over and before the first write: the parent
    // counts its delay from that call and the child times the change from it. The routines here
    // return 3 when a database does not open and 4 when the change itself reports failure.
    std::function<int(const QString &app, const std::function<void()> &starting)> run;  // in the child; 0 on success
    // Each name is handed to StartTestChild for one further trial, which gets no delay: the child
    // dies at the point itself.
    QStringList crashPoints = {};  // points of the change where a trial dies besides the random delays
};

using Mode = DatabaseUnits::Mode;

// ---- the system's own routines, as the screens and quorvel-cli call them ----

const CliCommands &Commands() {
    // Built at the first call and kept for the life of the process, since RunQuorvelCli is given
    // this same table for each command, in the parent's preparations as well as in the child.
    static const CliCommands commands = {
        {QStringLiteral("generate"), GenerateCommand()},        {QStringLiteral("export"), ExportCasesCommand()},
        {QStringLiteral("import"), ImportCasesCommand()},       {QStringLiteral("merge"), MergeCasesCommand()},
        {QStringLiteral("import-appraisal"), ImportAppraisalCommand()},
        {QStringLiteral("backup"), BackupCommand()},            {QStringLiteral("restore"), RestoreCommand()},
        {QStringLiteral("export-masters"), ExportMastersCommand()}, {QStringLiteral("import-masters"), ImportMastersCommand()},
    };
    return commands;
}

// Runs the command inside the calling process, not as a separate program, so a kill of the child
// hits the command directly. The application folder goes in front of the words, and the exit code
// comes back unchanged.
int Cli(const QString &app, const QStringList &words) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = RunQuorvelCli(QStringList{QStringLiteral("quorvel-cli"), QStringLiteral("--app-folder"), app} + words, outStream,
                                   errStream, Commands());
    // Error text is shown for a failing command alone; what the command wrote to its normal output
    // is dropped in either case.
    if (code != 0) std::fprintf(stderr, "quorvel-cli %s: %s\n", qPrintable(words.join(u' ')), qPrintable(err));
    return code;
}

// The start is announced before the command line is even parsed, so opening the folders and
// databases falls inside the time a kill can hit. The routines that work on an open database
// announce it later, after their opening.
int CliRun(const QString &app, const QStringList &words, const std::function<void()> &starting) {
    starting();
    return Cli(app, words);
}

// Folders() is shared by the whole process, so the routines here call this before they ask for
// Folder1() or open a database by its kind; otherwise they would work with the folders of whatever
// ran before.
void UseAppFolder(const QString &app) { StartUpFolders::Prepare(app, QStringLiteral("quorvel"), &Folders()); }

QString Folder1() { return DataFolders::FolderPath(1); }

// Takes the first column of every row as a 32-bit code, with `values` bound to the question marks
// in their order. A query without rows gives an empty list.
QList<qint32> Codes(SqliteDatabase &db, const QString &sql, const QVariantList &values = {}) {
    QList<qint32> codes;
    SqliteStatement query = db.prepare(sql);
    for (const QVariant &value : values) query.bind(value);
    while (query.step()) codes.append(qint32(query.integer(0)));
    return codes;
}

// Opens the case database of folder 1 as the case list does, runs the change and closes it
// counted, as the screen does when it closes.
int OnCaseDatabase(const QString &app, const std::function<bool(SqliteDatabase &, const std::function<void()> &)> &change,
                   const std::function<void()> &starting) {
    // The change gets `starting` passed on instead of having it called here, so that it can pick
    // its rows first and announce itself just before it writes.
    UseAppFolder(app);
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, Folder1(), DatabaseKind::kCase, false)) return 3;
    const bool changed = change(*db, starting);
    // Closing happens before the child reports that it is done, so it belongs to the measured time
    // and a kill can land in it. It is reached after a failed change too.
    CloseDatabase(db, true);
    return changed ? 0 : 4;
}

// The case with the most rows of a table below it.
qint32 CaseWithMost(SqliteDatabase &db, const QString &table) {
    // Equal counts are settled by the lower case code, so the whole run and each trial pick the
    // same case from the same data. Without that, a trial could delete a different case from the
    // one in the state after. An empty table gives 0.
    return Codes(db, QStringLiteral("SELECT F_LINK_CODE FROM %1 GROUP BY F_LINK_CODE ORDER BY COUNT(*) DESC, F_LINK_CODE LIMIT 1").arg(table))
        .value(0);
}

// Deletes the cases whose code divides by n: with n = 3 the codes 3, 6, 9 and so on. An ASSERT in
// here leaves this function alone; the test notices the failure through HasFatalFailure() once
// `prepare` has returned.
void DeleteEveryNthCase(const QString &app, int n) {
    UseAppFolder(app);
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, Folder1(), DatabaseKind::kCase, false));
    ASSERT_TRUE(DeleteCases(*db, Codes(*db, QStringLiteral("SELECT F_CODE FROM T_JIKEN WHERE F_CODE % ? = 0"), {n})));
    CloseDatabase(db, true);
}

// The case with the most properties, deleted as the case dialog deletes one.
int DeleteTheLargestCase(const QString &app, const std::function<void()> &starting) {
    UseAppFolder(app);
    qint32 code = 0;
    {
        // This connection serves the look-up alone and is closed at the end of the block, because
        // DeleteJiken is given the folder and not an open database.
        DatabasePtr db;
        if (!OpenDatabaseByKind(db, Folder1(), DatabaseKind::kCase, false)) return 3;
        code = CaseWithMost(*db, QStringLiteral("T_BUKKEN"));
        // Closed uncounted, so the look-up does not move the compaction counter. In the variant
        // that compacts on closing, the prepared count is thus still in place when the deletion
        // begins.
        CloseDatabase(db, false);
    }
    starting();
    return DeleteJiken(Folder1(), code) ? 0 : 4;
}

// An undivided master with two columns or more: its rows are replaced as the master screen saves them.
int SavedMaster() {
    // Catalogue numbers run from 1, so 0 can stand for no suitable master. The first match wins,
    // which lets MasterRows and SaveMasterRows each ask for it and arrive at the same master.
    for (int n = 1; n <= MstInfo().Count(); ++n)
        if (MstInfo().KbnMstCode(n) == 0 && MstInfo().Cols(n) >= 2) return n;
    return 0;
}

// Each cell tells its prefix, row and column, all counted from 0: prefix 旧, row 2, column 1 gives
// 旧2-1. Rows are as wide as the master that SavedMaster picks, the one they are saved into.
QList<QStringList> MasterRows(int count, const QString &prefix) {
    QList<QStringList> rows;
    for (int r = 0; r < count; ++r) {
        QStringList row;
        for (int c = 0; c < MstInfo().Cols(SavedMaster()); ++c) row.append(QStringLiteral("%1%2-%3").arg(prefix).arg(r).arg(c));
        rows.append(row);
    }
    return rows;
}

// Used for the fixture's old rows with an empty `starting`, and in the child for the new rows with
// the real one. Opening the database and choosing the master come before the announcement, so the
// kill is aimed at the saving and the closing.
int SaveMasterRows(const QString &app, const QList<QStringList> &rows, const std::function<void()> &starting) {
    UseAppFolder(app);
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, QStringLiteral("M"), DatabaseKind::kMaster, true)) return 3;
    MasterEditor editor(db.get());
    editor.Choose(SavedMaster());
    starting();
    const bool saved = editor.SaveRows(rows);
    CloseDatabase(db, true);
    return saved ? 0 : 4;
}

// Every master's catalogue row gets the fixture's stamp, so that a change's new stamp shows.
void StampMasters(const QString &mstFolder) {
    // Opened directly and not by its kind, so no counted closing takes place and the counter file
    // stays as it is. The folder must end with a slash, because the file name is simply appended.
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(mstFolder + QStringLiteral("QvMST.mdb"), SqliteDatabase::Mode::ReadWrite);
    ASSERT_TRUE(db && db->exec(QStringLiteral("UPDATE T_PROPATY SET F_UPDATE='%1'").arg(DatabaseUnits::FixtureStamp())));
}

// Masters of another installation, a few of them long, as CSV files to import.
void WriteMasterCsvSet(const QString &app) {
    // The rows go into a copy of the master database, which is then exported as CSV. The
    // application's own masters never receive them, and that leaves the import something to
    // change.
    const QString other = app + QStringLiteral("OtherMst/");
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QFile::copy(app + QStringLiteral("Mst/QvMST.mdb"), other + QStringLiteral("QvMST.mdb")));
    {
        // The block ends this connection, with its transaction committed, before the export below
        // opens the same file.
        std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(other + QStringLiteral("QvMST.mdb"), SqliteDatabase::Mode::ReadWrite);
        ASSERT_TRUE(db && db->exec(QStringLiteral("BEGIN")));
        int filled = 0;
        for (int n = 1; n <= MstInfo().Count() && filled < 6; ++n) {
            // A master that is divided, has fewer than two columns or has no table is passed over
            // without counting towards the six. The insert below fills F_COL1 and F_COL2, hence
            // the need for two columns.
            if (MstInfo().KbnMstCode(n) != 0 || MstInfo().Cols(n) < 2 || !db->tableExists(MstInfo().TableName(n))) continue;
            ++filled;
            SqliteStatement insert = db->prepare(
                QStringLiteral("INSERT INTO \"%1\" (F_CODE, F_KBN, F_ROW, F_COL1, F_COL2) VALUES (?, 0, ?, ?, ?)").arg(MstInfo().TableName(n)));
            // Six masters of 1500 rows make up to 9000 new rows. Codes run from 100001 to 101500
            // and row numbers from 1001 to 2500 in each, and the second column names the master:
            // row 7 of master 3 holds 3-7.
            for (int r = 1; r <= 1500; ++r) {
                // One prepared statement serves all rows of a master; it has to be reset after
                // each execution before new values can be bound.
                insert.reset();
                insert.bind(100000 + r).bind(1000 + r).bind(QStringLiteral("取込%1").arg(r)).bind(QStringLiteral("%1-%2").arg(n).arg(r));
                ASSERT_TRUE(insert.exec());
            }
        }
        ASSERT_TRUE(db->exec(QStringLiteral("COMMIT")));
    }
    ASSERT_EQ(Cli(app, {QStringLiteral("export-masters"), app + QStringLiteral("MasterCsv"), QStringLiteral("--from"), other}), 0);
    // Stamped last, so that the state before carries the fixture's stamp in every catalogue row.
    StampMasters(app + QStringLiteral("Mst/"));
}

// Reports of the appraisal-report system: each with two sale groups of parcels, buildings,
// a standard lot, factor and construction lines. `variant` changes the figures.
void WriteAppraisalSource(const QString &folder, int reports, int variant) {
    // `reports` sets how many reports are written, with case numbers from 9001 upwards. `variant`
    // is added to prices and to one year figure, so two sources with different variants describe
    // the same cases with different values.
    ASSERT_TRUE(QDir().mkpath(folder));
    AppraisalSourceBuilder source(folder + QStringLiteral("QvHyoka.mdb"));
    for (int report = 1; report <= reports; ++report) {
        source.report(report, {{"F_SAIBAN_NAME", QStringLiteral("横浜地方裁判所御中")}, {"F_JIKEN_NENGO", QStringLiteral("令和")},
                               {"F_JIKEN_NEN", 6}, {"F_JIKEN_KIGO", QStringLiteral("（ケ）")}, {"F_JIKEN_NO", QString::number(9000 + report)},
                               {"F_HYOKA_NENGO", QStringLiteral("令和")}, {"F_HYOKA_NEN", 6}, {"F_HYOKA_TUKI", 4}, {"F_HYOKA_HI", 1},
                               {"F_TANTO_NAME", QStringLiteral("評価人")}, {"F_HYOKA_TYPE", 3}});
        // Nodes are numbered afresh in each report and lines likewise. A group takes 17 nodes,
        // itself, one lot, twelve parcels and three buildings: the first group has 10 to 26, the
        // second 27 to 43. Lines go on across both groups, 16 in each, from 1 to 32.
        int node = 10;
        int line = 1;
        for (int group = 0; group < 2; ++group) {
            const int groupNode = node++;
            source.node(report, groupNode, 1, QStringLiteral("%1").arg(QChar(u'A' + group)));
            source.of(QStringLiteral("T_GROUP"), report, groupNode, {{"F_IKKATU_KAKAKU", 30000000 + variant}});
            const int lot = node++;
            // The lot is made before the parcels because each of them stores its node number in
            // F_HYOJUN_CODE. Lots, parcels and buildings all name the group's node both as their
            // group and as their parent.
            source.node(report, lot, 11, QStringLiteral("標1"), {{"F_GROUP_NO", groupNode}, {"F_PARENT_NO", groupNode}});
            source.of(QStringLiteral("T_HYOJUN"), report, lot, {{"F_CODE", line++}, {"F_HYOJUN_KAKAKU", 200000 + variant}});
            for (int parcel = 1; parcel <= 12; ++parcel) {
                const int land = node++;
                source.node(report, land, 2, QString::number(parcel),
                            {{"F_GROUP_NO", groupNode}, {"F_PARENT_NO", groupNode}, {"F_KAKUTI_NO", QString::number(100 + parcel)}});
                source.of(QStringLiteral("T_TOTI"), report, land,
                          {{"F_SHOZAI", QStringLiteral("横浜市中区山下町")}, {"F_TIBAN", QStringLiteral("%1番").arg(parcel)},
                           {"F_HYOJUN_KAKAKU", 200000 + variant}, {"F_TISEKI_CALC", 100 + parcel}, {"F_KISO_KAKAKU", 1000000 * parcel + variant},
                           {"F_HYOJUN_CODE", lot}});
                source.of(QStringLiteral("T_KOBETU"), report, land,
                          {{"F_CODE", line++}, {"F_KAKUSA_KBN", 1}, {"F_ROW", 1}, {"F_YOIN_JOKEN", QStringLiteral("街路条件")}, {"F_KAKUSA", 0.95}});
            }
            for (int building = 1; building <= 3; ++building) {
                const int house = node++;
                source.node(report, house, 3, QString::number(building), {{"F_GROUP_NO", groupNode}, {"F_PARENT_NO", groupNode}});
                source.of(QStringLiteral("T_TATE"), report, house,
                          {{"F_SHURUI", QStringLiteral("居宅")}, {"F_GENKA_RITU", 0.5}, {"F_KISO_KAKAKU", 5000000 + variant}});
                source.of(QStringLiteral("T_KENTIKU"), report, house, {{"F_CODE", line++}, {"F_ROW", 1}, {"F_HON_ZEN_NEN", 22 + variant}});
            }
        }
    }
    // Closed here so that the source is finished before the import command reads the folder.
    source.close();
}

// Creates missing parent folders and replaces a file that is already there. Comparing the written
// length with the size asked for turns a short write into a failure.
void WriteInFolder1(const QString &app, const QString &relative, const QByteArray &bytes) {
    const QString path = app + QStringLiteral("Dat/0001/") + relative;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// Backs folder 1 up with its subfolders (as the migration tool leaves them) as it is now, then
// changes it: the restore takes it back, subfolders and all.
void BackUpThenChange(const QString &app, bool emptied) {
    // These files must exist before the backup is made, since they are what shows whether
    // subfolders come back with it.
    WriteInFolder1(app, QStringLiteral("移行/旧データ/メモ.txt"), "移行前のメモ");
    WriteInFolder1(app, QStringLiteral("移行/画像/a/b/写真.bin"), QByteArray(300000, 'p'));
    ASSERT_EQ(Cli(app, {QStringLiteral("backup"), QStringLiteral("1"), app + QStringLiteral("BackupSet"), QStringLiteral("--subfolders")}), 0);
    if (emptied) {
        // The folder is removed and made again, so the restore meets a target that exists but
        // holds nothing, not even the case database.
        ASSERT_TRUE(QDir(app + QStringLiteral("Dat/0001")).removeRecursively() && QDir().mkpath(app + QStringLiteral("Dat/0001")));
    } else {
        // Leaves three kinds of difference from the backup: a changed database, a file that is
        // gone and a file that was added. The folder is compared as one unit, so old and new files
        // standing side by side match neither state.
        DeleteEveryNthCase(app, 3);
        ASSERT_TRUE(QFile::remove(app + QStringLiteral("Dat/0001/移行/旧データ/メモ.txt")));
        WriteInFolder1(app, QStringLiteral("移行/画像/a/later.txt"), "written after the backup");
    }
}

// Where the new folder is complete beside the target, and where the two have changed places.
QStringList RestoreCrashPoints() { return {QStringLiteral("restore:new-folder-staged"), QStringLiteral("restore:folders-exchanged")}; }

// Alters three fields of every row, so that a row left unsaved is told from a saved one. The
// rounding value moves round in a circle of three, 0 to 1, 1 to 2 and 2 to 0, and so stays within
// that range.
QList<DigitSettings::Row> ChangedDigits() {
    QList<DigitSettings::Row> rows = DigitSettings::Defaults();
    for (DigitSettings::Row &row : rows) {
        row.keta += 1;
        row.round = (row.round + 1) % 3;
        row.ketaKbn = row.ketaKbn == 0 ? 1 : 0;
    }
    return rows;
}

// `mode` sets how the case database is broken into units; a database in the folder that is not
// named here is read as Whole.
CrashFolderState::Watched Cases1(Mode mode) { return {QStringLiteral("Dat/0001/"), false, {{QStringLiteral("QvHyoka.mdb"), mode}}}; }

const QList<CrashOperation> &Operations() {
    // Position matters: the test parameter is the index into this list, and that index decides
    // both how many trials a change gets and which random delays it draws. Putting a new change in
    // the middle alters the delays that a given seed yields for those after it.
    static const QList<CrashOperation> operations = {
        {QStringLiteral("case delete"), {Cases1(Mode::Whole)}, nullptr, DeleteTheLargestCase},
        // The tenth counted closing of the case database compacts it as the change ends.
        {QStringLiteral("case delete, compacted on closing"), {Cases1(Mode::Whole)},
         [](const QString &app) {
             DeleteEveryNthCase(app, 5);
             // Written after the deletion, because DeleteEveryNthCase itself ends with a counted
             // closing that would otherwise move the count on from 10.
             ASSERT_TRUE(WriteIniValue(QStringLiteral("RepairCompact"), QStringLiteral("QvHyoka.mdb"),
                                       CompactionCounterFile(app + QStringLiteral("Dat/0001/QvHyoka.mdb")), QStringLiteral("10")));
         },
         DeleteTheLargestCase},
        {QStringLiteral("multi-case delete"), {Cases1(Mode::Whole)}, nullptr,
         [](const QString &app, const std::function<void()> &starting) {
             return OnCaseDatabase(
                 app,
                 [](SqliteDatabase &db, const std::function<void()> &starting) {
                     // Chosen before the start is announced, so the query is not part of the timed
                     // change. The codes 1, 5, 9 and so on are spread over the table, which makes
                     // the deletion touch many places in the file.
                     const QList<qint32> codes = Codes(db, QStringLiteral("SELECT F_CODE FROM T_JIKEN WHERE F_CODE % 4 = 1"));
                     starting();
                     return DeleteCases(db, codes);
                 },
                 starting);
         }},
        {QStringLiteral("sale-group delete"), {Cases1(Mode::Whole)}, nullptr,
         [](const QString &app, const std::function<void()> &starting) {
             return OnCaseDatabase(
                 app,
                 [](SqliteDatabase &db, const std::function<void()> &starting) {
                     const qint32 kase = CaseWithMost(db, QStringLiteral("T_BAIKYAKU"));
                     // Takes all the sale groups of the case with the most of them, the largest
                     // such deletion the fixture offers for a single case.
                     const QList<qint32> groups = Codes(db, QStringLiteral("SELECT F_CODE FROM T_BAIKYAKU WHERE F_LINK_CODE=?"), {kase});
                     starting();
                     return DeleteSaleGroups(db, kase, groups);
                 },
                 starting);
         }},
        {QStringLiteral("property delete"), {Cases1(Mode::Whole)}, nullptr,
         [](const QString &app, const std::function<void()> &starting) {
             return OnCaseDatabase(
                 app,
                 [](SqliteDatabase &db, const std::function<void()> &starting) {
                     const qint32 kase = CaseWithMost(db, QStringLiteral("T_BUKKEN"));
                     // Again every row of the largest case, here its properties, so that one call
                     // has many rows to remove.
                     const QList<qint32> properties = Codes(db, QStringLiteral("SELECT F_CODE FROM T_BUKKEN WHERE F_LINK_CODE=?"), {kase});
                     starting();
                     return DeleteProperties(db, kase, properties);
                 },
                 starting);
         }},
        {QStringLiteral("digit settings save"), {Cases1(Mode::Whole)},
         [](const QString &app) {
             UseAppFolder(app);
             DigitSettings settings;
             ASSERT_TRUE(settings.Open(Folder1()));
             // The defaults are saved first so that the child replaces rows that exist; the state
             // before then holds a full set to compare with.
             ASSERT_TRUE(settings.Save(DigitSettings::Defaults()));
         },
         [](const QString &app, const std::function<void()> &starting) {
             UseAppFolder(app);
             DigitSettings settings;
             if (!settings.Open(Folder1())) return 3;
             // Loading comes before the announcement, so the delay is counted from just before the
             // saving.
             settings.Load();
             starting();
             const bool saved = settings.Save(ChangedDigits());
             settings.Close();
             return saved ? 0 : 4;
         }},
        {QStringLiteral("master save"), {{QStringLiteral("Mst/"), false, {}}},
         [](const QString &app) {
             // As many old rows as the child will write new ones, differing in every cell by the
             // prefix: 旧0-0 against 新0-0. A mixture of the two sets therefore equals neither
             // state. The stamp follows, since it has to outlast this saving.
             ASSERT_EQ(SaveMasterRows(app, MasterRows(3000, QStringLiteral("旧")), [] {}), 0);
             StampMasters(app + QStringLiteral("Mst/"));
         },
         [](const QString &app, const std::function<void()> &starting) {
             return SaveMasterRows(app, MasterRows(3000, QStringLiteral("新")), starting);
         }},
        {QStringLiteral("master import"), {{QStringLiteral("Mst/"), false, {{QStringLiteral("QvMST.mdb"), Mode::Masters}}}}, WriteMasterCsvSet,
         [](const QString &app, const std::function<void()> &starting) {
             return CliRun(app, {QStringLiteral("import-masters"), app + QStringLiteral("MasterCsv")}, starting);
         }},
        {QStringLiteral("CSV import"),
         {Cases1(Mode::Cases), {QStringLiteral("Tmp/"), false, {{QStringLiteral("QvHyoka.mdb"), Mode::IntegrityOnly}}}},
         [](const QString &app) { ASSERT_EQ(Cli(app, {QStringLiteral("export"), QStringLiteral("2"), app + QStringLiteral("CsvSet")}), 0); },
         [](const QString &app, const std::function<void()> &starting) {
             // The set was exported from folder 2 during preparation and goes into folder 1. Tmp/
             // is watched as well, but its case database has to pass the integrity check only.
             return CliRun(app, {QStringLiteral("import"), app + QStringLiteral("CsvSet"), QStringLiteral("1")}, starting);
         }},
        {QStringLiteral("merge"), {Cases1(Mode::Cases), {QStringLiteral("Dat/0002/"), false, {}}}, nullptr,
         [](const QString &app, const std::function<void()> &starting) {
             // Folder 2 is the source of the merge and is watched along with the target, so an
             // alteration to it is seen too.
             return CliRun(app, {QStringLiteral("merge"), QStringLiteral("2"), QStringLiteral("1")}, starting);
         }},
        {QStringLiteral("appraisal import"), {Cases1(Mode::Cases)},
         [](const QString &app) {
             WriteAppraisalSource(app + QStringLiteral("AppraisalOld/"), 20, 0);
             // Repeats the case numbers 9001 to 9020 of the first source with other figures and
             // adds 9021 to 9040. The import thus meets cases that folder 1 already has and cases
             // that are new to it.
             WriteAppraisalSource(app + QStringLiteral("AppraisalNew/"), 40, 1);
             ASSERT_EQ(Cli(app, {QStringLiteral("import-appraisal"), app + QStringLiteral("AppraisalOld"), QStringLiteral("--folder"),
                                 QStringLiteral("1")}),
                       0);
         },
         [](const QString &app, const std::function<void()> &starting) {
             return CliRun(app, {QStringLiteral("import-appraisal"), app + QStringLiteral("AppraisalNew"), QStringLiteral("--folder"), QStringLiteral("1")},
                           starting);
         }},
        {QStringLiteral("restore"), {{QStringLiteral("Dat/0001/"), true, {}}}, [](const QString &app) { BackUpThenChange(app, false); },
         [](const QString &app, const std::function<void()> &starting) {
             // Folder 1 as changed since the backup is the state before, and the restored folder
             // is the state after.
             return CliRun(app, {QStringLiteral("restore"), app + QStringLiteral("BackupSet"), QStringLiteral("1")}, starting);
         },
         RestoreCrashPoints()},
        {QStringLiteral("restore into an empty folder"), {{QStringLiteral("Dat/0001/"), true, {}}},
         [](const QString &app) { BackUpThenChange(app, true); },
         [](const QString &app, const std::function<void()> &starting) {
             return CliRun(app, {QStringLiteral("restore"), app + QStringLiteral("BackupSet"), QStringLiteral("1")}, starting);
         },
         RestoreCrashPoints()},
        {QStringLiteral("compaction"), {Cases1(Mode::Whole)}, [](const QString &app) { DeleteEveryNthCase(app, 2); },
         [](const QString &app, const std::function<void()> &starting) { return CliRun(app, {QStringLiteral("compact"), QStringLiteral("1")}, starting); }},
    };
    return operations;
}

// The pointer leads into the static list and stays valid until the program ends. An unknown name
// gives null, which the child turns into exit code 98.
const CrashOperation *OperationNamed(const QString &name) {
    for (const CrashOperation &operation : Operations())
        if (operation.name == name) return &operation;
    return nullptr;
}

// ---- the child ----

void Say(const QByteArray &line) {
    // Goes straight to the descriptor in one call. A line held in a stdio buffer would be lost
    // with the killed process, and the parent would wait for a start that had already happened.
    const QByteArray text = line + '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, text.constData(), size_t(text.size()));
}

// The parent searches the child's output for these exact bytes, so both sides use the same
// constants. A finished run ends with, for example, `crash-child: done 5230 0`: microseconds, then
// exit code.
const QByteArray kStarting = QByteArrayLiteral("crash-child: starting");
const QByteArray kDone = QByteArrayLiteral("crash-child: done");

const TestChildRegistration crashChild("crash-trial", [](const QStringList &arguments) {
    const CrashOperation *operation = OperationNamed(arguments.value(0));
    if (!operation) return 98;
    // Messages go to standard error, which keeps standard output for the marker lines that the
    // parent reads.
    SetMessageSink([](const UserMessage &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.kind == MessageKind::Error ? m.error.description : m.text));
    });
    QElapsedTimer timer;
    const int code = operation->run(arguments.value(1), [&timer] {
        Say(kStarting);
        timer.start();
    });
    // A run that returned before it called `starting` never started the timer and reports -1.
    // Otherwise nanoseconds are cut to whole microseconds: 5230400 becomes 5230.
    const qint64 micros = timer.isValid() ? timer.nsecsElapsed() / 1000 : -1;
    Say(kDone + ' ' + QByteArray::number(micros) + ' ' + QByteArray::number(code));
    return code;
});

// ---- the trials ----

struct Tally {
    // The last four count trials and not findings, and one trial can raise several of them.
    // `midOperation` and `finishedBefore` exclude each other, and a trial that ended before the
    // start was announced, without a crash point, is in neither.
    int trials = 0, midOperation = 0, finishedBefore = 0, corrupt = 0, halfApplied = 0, truncated = 0, leftovers = 0;
    qint64 durationMicros = 0;
};

std::map<QString, Tally> &Tallies() {
    static std::map<QString, Tally> tallies;
    return tallies;
}

// A variable that is unset or is not a whole number gives the fallback, while 0 and negative
// numbers are taken as they are.
int EnvironmentNumber(const char *name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

std::uint64_t RunSeed() {
    // Settled once, so all changes of a run share it; a text that is not a number counts as no
    // seed. It is printed with each change and after the table, so that a run with a random seed
    // can be repeated.
    static const std::uint64_t seed = [] {
        bool ok = false;
        const qulonglong given = qEnvironmentVariable("QUORVEL_CRASH_SEED").toULongLong(&ok);
        return ok ? given : std::uint64_t(std::random_device{}());
    }();
    return seed;
}

// The master tables by catalogue number, for reading a master database unit by unit.
QString MasterTable(int n) { return n <= MstInfo().Count() ? MstInfo().TableName(n) : QString(); }

// The application folder every fixture starts from: folder 1 with generated cases, folder 2
// with others, the masters. Made once per program.
const QString &BaseFixture() {
    // Static, so the folder lasts until the program ends and is then removed; each test copies
    // from it and does not write into it.
    static QTemporaryDir made;
    static const QString app = [] {
        const QString path = made.path() + QStringLiteral("/app/");
        // Folder 2 gets a tenth of folder 1's cases: 1200 and 120 by default. The generator's
        // seeds are constants, separate from the crash seed, which varies the delays and not the
        // data.
        const int cases = EnvironmentNumber("QUORVEL_CRASH_CASES", 1200);
        if (Cli(path, {QStringLiteral("generate"), QStringLiteral("1"), QStringLiteral("--cases"), QString::number(cases), QStringLiteral("--seed"),
                       QStringLiteral("41")}) != 0 ||
            Cli(path, {QStringLiteral("generate"), QStringLiteral("2"), QStringLiteral("--cases"), QString::number(cases / 10), QStringLiteral("--seed"),
                       QStringLiteral("42")}) != 0)
            return QString();
        // The slash at the end of the path is needed, as the helpers append names such as
        // Dat/0001/ directly. If generating fails the result is an empty string; it is kept and
        // not tried again, and each test stops on it.
        return path;
    }();
    return app;
}

struct ChildRun {
    bool started = false, done = false;
    qint64 micros = -1;
    int code = -1;
    QByteArray output;
};

ChildRun Finish(QProcess &child, ChildRun run) {
    // Adds what is still in the pipe to the output RunChild has already read, so a marker is found
    // whichever of the two received it. `started` and `done` come from the output and not from the
    // exit status, which a kill would decide.
    child.waitForFinished(120000);
    run.output += child.readAllStandardOutput();
    run.started = run.output.contains(kStarting);
    const qsizetype done = run.output.indexOf(kDone);
    run.done = done >= 0;
    if (run.done) {
        // What follows the marker, such as ` 5230 0`, is trimmed and split at the space: 5230
        // becomes the time and 0 the code. Without the marker both stay at -1.
        const QList<QByteArray> words = run.output.mid(done + kDone.size()).trimmed().split(' ');
        run.micros = words.value(0).toLongLong();
        run.code = words.value(1).trimmed().toInt();
    }
    return run;
}

// Runs the change in a child, killed `delayMicros` after it said it was starting (never when
// negative); or dying at a crash point.
ChildRun RunChild(const CrashOperation &operation, const QString &app, qint64 delayMicros, const QString &crashPoint = QString()) {
    std::unique_ptr<QProcess> child = StartTestChild(QStringLiteral("crash-trial"), {operation.name, app}, crashPoint);
    ChildRun run;
    if (delayMicros < 0) return Finish(*child, run);
    QElapsedTimer waited;
    waited.start();
    // Ends with the start marker, with the child's exit or after two minutes. The 50 ms are an
    // upper limit for one wait; arriving output ends it sooner, so they do not add to the delay.
    while (!run.output.contains(kStarting) && child->state() == QProcess::Running && waited.elapsed() < 120000) {
        child->waitForReadyRead(50);
        run.output += child->readAllStandardOutput();
    }
    // A child that exited or never announced its start is not signalled. The sleep begins when the
    // parent has seen the marker, slightly later than the child's own timer.
    if (child->state() == QProcess::Running && run.output.contains(kStarting)) {
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
        ::kill(pid_t(child->processId()), SIGKILL);
    }
    return Finish(*child, run);
}

// The state the system itself sees: a copy of what the kill left, each database opened by its
// kind first (playing back a hot journal), then read.
CrashFolderState StateAfterSystemOpen(const QString &killed, const QString &copy, const QList<CrashFolderState::Watched> &watched,
                                      QStringList *problems) {
    if (!CopyFolderTree(killed, copy)) problems->append(QStringLiteral("cannot copy ") + killed);
    // Folders() belongs to the whole process and must point at the copy while the databases are
    // opened, since the master folder is taken from it; the saved value goes back before the state
    // is read.
    const FolderSettings saved = Folders();
    Folders().appFolder = copy + u'/';
    Folders().mstFolder = copy + QStringLiteral("/Mst/");
    QStringList messages;
    // The sink holds a reference to the local list, so it must be taken out again before this
    // function returns.
    SetMessageSink([&messages](const UserMessage &m) { messages.append(m.kind == MessageKind::Error ? m.error.description : m.text); });
    static const QMap<QString, QString> kinds = {{QStringLiteral("QvHyoka.mdb"), DatabaseKind::kCase},
                                                 {QStringLiteral("frmFile.mdb"), DatabaseKind::kTitle},
                                                 {QStringLiteral("Options.mdb"), DatabaseKind::kOptions},
                                                 {QStringLiteral("QvMST.mdb"), DatabaseKind::kMaster}};
    for (const CrashFolderState::Watched &place : watched)
        for (const QFileInfo &file : QDir(copy + u'/' + place.folder).entryInfoList(QDir::Files)) {
            const QString kind = kinds.value(file.fileName());
            // A file without a known name is not opened here, nor is one whose header is not that
            // of a SQLite database. Take still looks at both afterwards.
            if (kind.isEmpty() || !CrashFolderState::IsDatabase(file.filePath())) continue;
            DatabasePtr db;
            if (!OpenDatabaseByKind(db, file.absolutePath(), kind, false)) problems->append(place.folder + file.fileName() + QStringLiteral(": the system cannot open it"));
            // Uncounted, so this check does not itself rewrite the counter file that is about to
            // be compared.
            CloseDatabase(db, false);
        }
    // A message counts as a problem even if the database opened, and the test enters these
    // problems as corruption.
    for (const QString &message : std::as_const(messages)) problems->append(QStringLiteral("the system's opening said: ") + message);
    SetMessageSink(nullptr);
    Folders() = saved;
    return CrashFolderState::Take(copy + u'/', watched, MasterTable);
}

class CrashTrials : public ::testing::TestWithParam<int> {};

TEST_P(CrashTrials, AKilledChangeLeavesItsOldOrItsNewStateWhole) {
    const int index = GetParam();
    const CrashOperation &operation = Operations().at(index);
    const int total = EnvironmentNumber("QUORVEL_CRASH_TRIALS", int(Operations().size()));
    // Shares the total out and gives the remainder to the first changes. With 14 changes and 20
    // trials, 20 / 14 is 1 and 6 remain, so indexes 0 to 5 get two trials and the other eight get
    // one.
    const int count = total / int(Operations().size()) + (index < total % int(Operations().size()) ? 1 : 0);
    // -1 means that no delay is forced, while 0 is a valid choice and kills as soon as the start
    // is seen.
    const int forcedDelay = EnvironmentNumber("QUORVEL_CRASH_DELAY_US", -1);
    ASSERT_FALSE(BaseFixture().isEmpty());

    QTemporaryDir work;
    const QString prepared = work.filePath(QStringLiteral("prepared"));
    ASSERT_TRUE(CopyFolderTree(BaseFixture(), prepared));
    if (operation.prepare) {
        operation.prepare(prepared + u'/');
        // An ASSERT inside `prepare` returns from the helper it stands in and no further. Without
        // this check the trials would run on a half-made fixture.
        if (HasFatalFailure()) return;
    }
    const CrashFolderState before = CrashFolderState::Take(prepared + u'/', operation.watched, MasterTable);

    // The change run whole once gives the state after it and how long it takes.
    const QString whole = work.filePath(QStringLiteral("whole"));
    ASSERT_TRUE(CopyFolderTree(prepared, whole));
    // Runs on a copy of its own, so the prepared folder stays in the state before for the trials.
    // A negative delay means that nobody kills this child.
    const ChildRun calibration = RunChild(operation, whole + u'/', -1);
    ASSERT_TRUE(calibration.done && calibration.code == 0) << calibration.output.toStdString();
    const CrashFolderState after = CrashFolderState::Take(whole + u'/', operation.watched, MasterTable);
    // Compaction rewrites the file but must keep its content, so its two states are equal. Any
    // other change has to alter at least one unit; if it did not, the trials could not tell the
    // old state from the new.
    if (operation.name == QLatin1String("compaction")) EXPECT_EQ(after.units, before.units);
    else EXPECT_NE(after.units, before.units) << "the change changed nothing";
    // Both reference states must be in order themselves; otherwise damage found after a kill could
    // have come from the fixture or from the change.
    for (const CrashFolderState *state : {&before, &after}) {
        for (auto it = state->integrity.begin(); it != state->integrity.end(); ++it) ASSERT_EQ(it.value(), QStringLiteral("ok")) << it.key().toStdString();
        ASSERT_TRUE(state->unreadable.isEmpty()) << state->unreadable.join(u'\n').toStdString();
    }

    Tally &tally = Tallies()[operation.name];
    tally.durationMicros = calibration.micros;
    // The index gives each change its own sequence, so a change picked by filter repeats the
    // delays it had in the full run. Seed 7 and index 2 give 7 * 1000003 + 2 = 7000023.
    std::mt19937_64 random(RunSeed() * 1000003u + std::uint64_t(index));
    // Both ends are included, from the moment of the start to the full measured time. The lower
    // limit of 1 keeps the range valid when the measured time is 0 or -1.
    std::uniform_int_distribution<qint64> delays(0, std::max<qint64>(calibration.micros, 1));
    std::printf("[ crash ] %s: %lld us whole, %d trials, seed %llu\n", qPrintable(operation.name), static_cast<long long>(calibration.micros),
                count + int(operation.crashPoints.size()), static_cast<unsigned long long>(RunSeed()));

    struct Trial {
        qint64 delay;
        QString crashPoint;
    };
    QList<Trial> trials;
    for (int t = 0; t < count; ++t) {
        const qint64 delay = delays(random);
        trials.append({forcedDelay >= 0 ? forcedDelay : delay, QString()});
    }
    // The delay of -1 keeps RunChild from killing, so the crash point alone ends the child.
    for (const QString &point : operation.crashPoints) trials.append({-1, point});

    for (int t = 0; t < trials.size(); ++t) {
        const Trial &trial = trials.at(t);
        const QString trialName = trial.crashPoint.isEmpty() ? QStringLiteral("delay %1 us").arg(trial.delay) : QStringLiteral("crash point ") + trial.crashPoint;
        SCOPED_TRACE(QStringLiteral("%1, trial %2, %3, seed %4").arg(operation.name).arg(t).arg(trialName).arg(RunSeed()).toStdString());
        const QString folder = work.filePath(QStringLiteral("trial"));
        // All trials of a change use the same folder names, and QFile::copy refuses to overwrite,
        // so what the last trial left has to go first.
        QDir(folder).removeRecursively();
        QDir(folder + QStringLiteral("-system")).removeRecursively();
        ASSERT_TRUE(CopyFolderTree(prepared, folder));
        const ChildRun run = RunChild(operation, folder + u'/', trial.delay, trial.crashPoint);
        ++tally.trials;
        // Concerns children that got to their end in spite of the delay: those must have
        // succeeded. A killed child has no result to check.
        EXPECT_TRUE(!run.done || run.code == 0) << "the change failed on its own: " << run.output.toStdString();
        // A kill that comes after the done marker counts as finished before. A crash-point trial
        // that did not finish counts as inside the change even if its start was never announced,
        // because the point lies within the change.
        if (run.done) ++tally.finishedBefore;
        else if (run.started || !trial.crashPoint.isEmpty()) ++tally.midOperation;

        QStringList systemProblems;
        const QString systemCopy = folder + QStringLiteral("-system");
        // The copy is taken first: the plain connection below plays the journal back.
        if (!CopyFolderTree(folder, systemCopy + QStringLiteral("-raw"))) systemProblems.append(QStringLiteral("cannot copy the killed folder"));
        const CrashFolderState plain = CrashFolderState::Take(folder + u'/', operation.watched, MasterTable);
        // Starts from the raw copy, where a journal left by the kill still lies untouched, and
        // works on a second copy. This judges the system's own recovery and not one that the plain
        // reading has already done.
        const CrashFolderState system = StateAfterSystemOpen(systemCopy + QStringLiteral("-raw"), systemCopy, operation.watched, &systemProblems);
        QDir(systemCopy + QStringLiteral("-raw")).removeRecursively();
        CrashVerdict verdict;
        // Both readings are judged against the same two states and gather in one verdict; the
        // prefix tells which of them a finding came from.
        verdict.judge(QStringLiteral("plain: "), before, after, plain);
        verdict.judge(QStringLiteral("system: "), before, after, system);
        verdict.corrupt += systemProblems;
        tally.corrupt += verdict.corrupt.isEmpty() ? 0 : 1;
        tally.halfApplied += verdict.halfApplied.isEmpty() ? 0 : 1;
        tally.truncated += verdict.truncated.isEmpty() ? 0 : 1;
        tally.leftovers += verdict.leftovers.isEmpty() ? 0 : 1;
        // An EXPECT, so one bad trial does not keep the remaining ones from running and being
        // counted.
        EXPECT_TRUE(verdict.sound()) << "corrupt:\n  " << verdict.corrupt.join(QStringLiteral("\n  ")).toStdString() << "\nhalf applied:\n  "
                                     << verdict.halfApplied.join(QStringLiteral("\n  ")).toStdString() << "\ntruncated:\n  "
                                     << verdict.truncated.join(QStringLiteral("\n  ")).toStdString();
        std::printf("[ crash ] %s #%d, %s: %s, %s%s\n", qPrintable(operation.name), t, qPrintable(trialName),
                    run.done ? "finished before the kill" : "killed inside", verdict.sound() ? "whole" : "NOT WHOLE",
                    verdict.leftovers.isEmpty() ? "" : qPrintable(QStringLiteral("; left behind ") + verdict.leftovers.join(u' ')));
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so each run of other
// characters becomes one underscore: `case delete, compacted on closing` turns into
// `case_delete_compacted_on_closing`. Two changes must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Changes, CrashTrials, ::testing::Range(0, int(Operations().size())), [](const ::testing::TestParamInfo<int> &info) {
    QString name = Operations().at(info.param).name;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
});

// The table of every trial run, printed when the program ends.
class CrashTable : public ::testing::Environment {
public:
    // Called after the last test. A run in which no change reached its trials has no tallies and
    // prints no table.
    void TearDown() override {
        if (Tallies().empty()) return;
        std::printf("\n%-36s %7s %9s %6s %8s %7s %6s %9s %9s\n", "change", "trials", "mid-kill", "before", "corrupt", "half", "trunc", "leftover",
                    "whole us");
        Tally sum;
        // Follows the order of Operations() and not the alphabetical order of the map, leaving out
        // changes that were not run.
        for (const CrashOperation &operation : Operations()) {
            const auto found = Tallies().find(operation.name);
            if (found == Tallies().end()) continue;
            const Tally &t = found->second;
            std::printf("%-36s %7d %9d %6d %8d %7d %6d %9d %9lld\n", qPrintable(operation.name), t.trials, t.midOperation, t.finishedBefore,
                        t.corrupt, t.halfApplied, t.truncated, t.leftovers, static_cast<long long>(t.durationMicros));
            // The times are not added up, so the closing row ends one column earlier than the
            // others.
            sum.trials += t.trials;
            sum.midOperation += t.midOperation;
            sum.finishedBefore += t.finishedBefore;
            sum.corrupt += t.corrupt;
            sum.halfApplied += t.halfApplied;
            sum.truncated += t.truncated;
            sum.leftovers += t.leftovers;
        }
        std::printf("%-36s %7d %9d %6d %8d %7d %6d %9d\n", "all", sum.trials, sum.midOperation, sum.finishedBefore, sum.corrupt, sum.halfApplied,
                    sum.truncated, sum.leftovers);
        std::printf("seed %llu\n", static_cast<unsigned long long>(RunSeed()));
    }
};

// GoogleTest takes ownership of the environment and deletes it, so the pointer kept here must not
// be deleted. As a namespace-level constant it is registered before the tests run.
const auto *const crashTable = ::testing::AddGlobalTestEnvironment(new CrashTable);

}  // namespace

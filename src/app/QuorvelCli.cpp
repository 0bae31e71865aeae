/*
 * Runs one maintenance command on the application's databases and gives a process exit code: 0 for
 * success, 1 for failure, 2 for a wrong command line, while an extra command gives its own.
 * RunQuorvelCli removes the folder option, looks among the extra commands first and checks name
 * and word count before it starts any work. initialise then sets up the shared Folders(), which
 * later steps read to find folders and to recognise the master database. check and compact walk
 * the same file list and go on after a bad file, so one run reports on all of them.
 */
#include "app/QuorvelCli.h"

#include "app/AppFolderLocator.h"
#include "app/StartUpFolders.h"
#include "data/DatabaseCompaction.h"
#include "data/DatabaseKindTables.h"
#include "data/DatabaseRescue.h"
#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"
#include "masters/MstDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const char *const kUsage =
    "usage: quorvel-cli [--app-folder DIR] COMMAND\n"
    "  init               create the application folder's folders and master database\n"
    "  create-folder N    create data folder N (1-9999) with its databases and catalogue row\n"
    "  check FOLDER       check every database of FOLDER (a path or a data folder number) without\n"
    "                     changing it: damage, missing tables and columns, rows per table, and what\n"
    "                     a repair would keep of a damaged file; fails on any problem\n"
    "  compact FOLDER     compact every database file of FOLDER; a damaged file is rescued (the\n"
    "                     original kept beside it); fails when rows were lost\n";

// The arguments without the program name and the --app-folder option.
QStringList commandWords(const QStringList &arguments) {
    QStringList words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--app-folder")) {
            // Skips the option's value too, or it would be taken for the command: "--app-folder D
            // check 3" leaves "check" and "3".
            ++i;
            continue;
        }
        if (arguments.at(i).startsWith(QLatin1String("--app-folder="))) continue;
        words.append(arguments.at(i));
    }
    return words;
}

// Has to run before anything reads Folders(), which it passes to Prepare to be set up. Gives false
// when Prepare reports a folder problem.
bool initialise(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    const StartUpFolderReport report = StartUpFolders::Prepare(LocateAppFolder(arguments), QStringLiteral("quorvel"), &Folders());
    WriteDefaultMstIni(Folders().appFolder);
    // Only a missing master database is created, and only in a usable folder; an existing one is
    // not touched.
    if (report.masterFolderUsable && !QFileInfo::exists(Folders().mstFolder + QStringLiteral("QvMST.mdb")))
        CreateMstDatabase(Folders().mstFolder);
    out << "application folder: " << Folders().appFolder << Qt::endl;
    for (const QString &folder : report.foldersNotCreated) err << "cannot create folder: " << folder << Qt::endl;
    return !report.folderProblem;
}

// FOLDER as given: a data folder number or a path.
QString resolveFolder(const QString &given) {
    bool isNumber = false;
    const int number = given.toInt(&isNumber);
    // A number wins over a path: "12" means data folder 12, while a directory of that name has to
    // be given as "./12".
    if (isNumber) return DataFolders::FolderPath(number);
    return AddPathSeparator(QDir(given).absolutePath());
}

// The kind decides which tables and columns checkOne expects. It comes from the file name,
// compared with case; any other name gives an empty kind.
QString kindOfFile(const QString &folder, const QString &fileName) {
    if (fileName == QLatin1String("QvHyoka.mdb")) return DatabaseKind::kCase;
    if (fileName == QLatin1String("Options.mdb")) return DatabaseKind::kOptions;
    if (fileName == QLatin1String("frmFile.mdb")) return DatabaseKind::kTitle;
    if (fileName == QLatin1String("QvMST.mdb"))
        return QFileInfo(folder) == QFileInfo(Folders().mstFolder) ? DatabaseKind::kMaster : DatabaseKind::kOtherMaster;
    return QString();
}

// Names only, without the folder, in name order regardless of case. A file that fits several
// patterns is listed once.
QStringList databaseFiles(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.mdb"), QStringLiteral("*.MDB"), QStringLiteral("*.Mdb")},
                                  QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Shared by the trial rescue of check and the real one of compact. An unusable rescue has no table
// lines, only its problem.
void printRescue(const RescueReport &rescue, QTextStream &out) {
    if (!rescue.usable) {
        out << "  nothing can be rescued: " << rescue.problem << Qt::endl;
        return;
    }
    for (const TableRescue &table : rescue.tables) {
        out << "  " << table.table << " rescued " << table.saved << " unreadable " << table.unreadable;
        if (table.unreadRanges > 0) out << " unread-ranges " << table.unreadRanges;
        out << Qt::endl;
    }
    if (!rescue.problem.isEmpty()) out << "  " << rescue.problem.trimmed() << Qt::endl;
}

// What a rescue of the damaged file would save, found in a scratch copy: check changes nothing.
void printTrialRescue(const QString &path, QTextStream &out) {
    // The directory deletes itself and its content on return, so only the printed report remains
    // of the trial.
    QTemporaryDir scratch;
    const RescueReport rescue = RescueDatabase(path, scratch.filePath(QStringLiteral("rescue")));
    out << "  a repair (quorvel-cli compact) would keep:" << Qt::endl;
    printRescue(rescue, out);
}

// Reads a file without changing it: no upgrade, no repair. Problems of the engine's own check,
// tables and columns the kind needs but the file lacks, and the rows of each table.
bool checkOne(const QString &folder, const QString &fileName, QTextStream &out, QTextStream &err) {
    const QString kind = kindOfFile(folder, fileName);
    const QString path = folder + fileName;
    const QString label = fileName + QStringLiteral(" (") + (kind.isEmpty() ? QStringLiteral("?") : kind) + QStringLiteral("): ");
    ErrorInfo error;
    DatabasePtr db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, &error);
    if (!db) {
        // Damage that prevents opening is a finding and goes to out with a trial rescue; any other
        // reason goes to err, as nothing is known about the content.
        if (error.number == DbError::kDamaged) {
            out << label << "DAMAGED" << Qt::endl << "  " << error.description << Qt::endl;
            printTrialRescue(path, out);
        } else {
            err << fileName << ": cannot be opened: " << error.description << Qt::endl;
        }
        return false;
    }
    QStringList problems;
    // SQLite answers with the single row "ok" for a sound file, otherwise with one row per
    // problem.
    SqliteStatement integrity = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    while (integrity.step())
        if (integrity.text(0) != QLatin1String("ok")) problems.append(integrity.text(0));
    // A check that breaks off also ends the loop above, so its error has to be counted as a
    // problem here.
    if (integrity.failed()) problems.append(db->takeError(integrity).description);
    QStringList missing;
    // Without a known kind there is nothing to compare with, and missing stays empty.
    if (!kind.isEmpty()) {
        for (const QString &line : MissingTablesAndColumns(*db, kind))
            if (!line.startsWith(QLatin1String("T_VER:"))) missing.append(line);  // a file without one counts as current
    }
    const bool empty = db->tableNames().isEmpty();
    // The worst finding names the file: damage comes before emptiness, and emptiness before
    // missing tables or columns.
    out << label << (!problems.isEmpty() ? "DAMAGED" : empty ? "EMPTY" : !missing.isEmpty() ? "INCOMPLETE" : "ok") << Qt::endl;
    for (const QString &problem : problems) out << "  " << problem << Qt::endl;
    // A file without tables lacks everything its kind needs; EMPTY already says so, and the list
    // is left out.
    if (!empty)
        for (const QString &line : missing) out << "  missing " << line << Qt::endl;
    if (db->tableExists(QStringLiteral("T_VER"))) {
        SqliteStatement version = db->prepare(QStringLiteral("SELECT F_MAJOR, F_MINOR, F_REVISION, F_APPNAME FROM T_VER ORDER BY F_CODE LIMIT 1"));
        if (version.step())
            out << "  version " << version.integer(0) << '.' << version.integer(1) << '.' << version.integer(2) << ' '
                << version.text(3) << Qt::endl;
        else
            out << "  version row missing" << Qt::endl;
    }
    for (const QString &table : db->tableNames()) {
        // Table names come from the file itself, so a quote inside one is doubled to stay within
        // the quoted name: a"b becomes "a""b".
        SqliteStatement count = db->prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString(table).replace(u'"', QStringLiteral("\"\""))));
        // A count of -1 marks a table that could not be counted.
        out << "  " << table << ' ' << (count.step() ? count.integer(0) : -1) << Qt::endl;
    }
    // This handle is given up before the trial rescue goes to the same file by its path.
    db.reset();
    if (!problems.isEmpty()) printTrialRescue(path, out);
    // An empty file fails as well, even when its kind is unknown and nothing is listed as missing.
    return problems.isEmpty() && missing.isEmpty() && !empty;
}

int check(const QString &folder, QTextStream &out, QTextStream &err) {
    const QStringList files = databaseFiles(folder);
    if (files.isEmpty()) {
        err << "no database files in " << folder << Qt::endl;
        return 1;
    }
    bool ok = true;
    // checkOne stands before the "&&", so it runs for every file even after an earlier one has
    // failed.
    for (const QString &file : files) ok = checkOne(folder, file, out, err) && ok;
    return ok ? 0 : 1;
}

// Compacts every database file; a damaged one is rescued and the original kept beside it. Fails
// when a file could not be compacted for any reason but use by another program, or when rows
// were lost.
int compact(const QString &folder, QTextStream &out, QTextStream &err) {
    const QStringList files = databaseFiles(folder);
    if (files.isEmpty()) {
        err << "no database files in " << folder << Qt::endl;
        return 1;
    }
    bool ok = true;
    for (const QString &file : files) {
        // Taken before the call below, which may replace the file; the size after it is read
        // afresh from the path.
        const qint64 before = QFileInfo(folder + file).size();
        const CompactionResult result = CompactDatabaseFile(folder + file, DamagedFiles::Replace);
        out << file << ": " << before << " -> " << QFileInfo(folder + file).size() << " bytes";
        using O = CompactionResult::Outcome;
        switch (result.outcome) {
        case O::Compacted: break;
        case O::Busy: out << " (in use, not compacted: " << result.note << ')'; break;
        case O::Rescued: out << " (DAMAGED: rescued, the original is kept as " << FileNameOf(result.keptOriginal) << ')'; break;
        case O::RescueDeclined:
        case O::Failed: out << " (not compacted: " << result.note << ')'; break;
        }
        out << Qt::endl;
        // Printed for any damaged file, whatever the outcome, so a declined or failed rescue also
        // shows its row counts.
        if (result.damaged) printRescue(result.rescue, out);
        // Busy and RescueDeclined do not fail the run by themselves; rows at risk do, under any
        // outcome.
        if (result.outcome == O::Failed || result.rowsAtRisk()) ok = false;
    }
    return ok ? 0 : 1;
}

}  // namespace

int RunQuorvelCli(const QStringList &arguments, QTextStream &out, QTextStream &err, const CliCommands &extraCommands) {
    const QStringList words = commandWords(arguments);
    // Gives 2, so a caller can tell a wrong command line from a command that ran and failed with
    // 1.
    auto usage = [&] {
        err << kUsage;
        for (const auto &[name, command] : extraCommands) err << "  " << command.usage << '\n';
        err.flush();
        return 2;
    };
    if (words.isEmpty()) return usage();
    const QString command = words.first();
    // Looked up before the built-in names, so an extra command with the same name takes
    // precedence. It gets the words after its own name and starts only when initialise succeeded.
    if (auto extra = extraCommands.find(command); extra != extraCommands.end()) {
        if (!initialise(arguments, out, err)) return 1;
        return extra->second.run(words.mid(1), out, err);
    }
    // init stands alone and the other three take one word, so "check" without a folder or "init 5"
    // ends in the usage text.
    const bool takesArgument = command != QLatin1String("init");
    if (!QStringList{"init", "create-folder", "check", "compact"}.contains(command) || words.size() != (takesArgument ? 2 : 1))
        return usage();
    // Only init turns this result into its exit code. The others go on after a folder problem,
    // which err has already named, and fail on their own terms.
    const bool initialised = initialise(arguments, out, err);
    if (command == QLatin1String("init")) return initialised ? 0 : 1;
    if (command == QLatin1String("create-folder")) {
        bool isNumber = false;
        const int number = words.at(1).toInt(&isNumber);
        QString error;
        // A word that is not a number does not reach Create and gets its own message; otherwise
        // the text comes from Create.
        if (!isNumber || !DataFolders::Create(number, &error)) {
            err << (isNumber ? error : QStringLiteral("not a folder number: %1").arg(words.at(1))) << Qt::endl;
            return 1;
        }
        out << "created " << DataFolders::FolderPath(number) << Qt::endl;
        return 0;
    }
    const QString folder = resolveFolder(words.at(1));
    // Tested here for both commands, so a mistyped path is reported as such and not as a folder
    // without databases.
    if (!FolderExists(folder)) {
        err << "no such folder: " << folder << Qt::endl;
        return 1;
    }
    return command == QLatin1String("check") ? check(folder, out, err) : compact(folder, out, err);
}

#include "app/QuorvelCli.h"

#include "app/AppFolderLocator.h"
#include "app/StartUpFolders.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"
#include "masters/MstDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char *const kUsage =
    "usage: quorvel-cli [--app-folder DIR] COMMAND\n"
    "  init               create the application folder's folders and master database\n"
    "  create-folder N    create data folder N (1-9999) with its databases and catalogue row\n"
    "  check FOLDER       check every database of FOLDER (a path or a data folder number)\n"
    "  compact FOLDER     compact every database file of FOLDER\n";

// The arguments without the program name and the --app-folder option.
QStringList commandWords(const QStringList &arguments) {
    QStringList words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--app-folder")) {
            ++i;
            continue;
        }
        if (arguments.at(i).startsWith(QLatin1String("--app-folder="))) continue;
        words.append(arguments.at(i));
    }
    return words;
}

bool initialise(const QStringList &arguments, QTextStream &out, QTextStream &err) {
    const StartUpFolderReport report = StartUpFolders::Prepare(LocateAppFolder(arguments), QStringLiteral("quorvel"), &Folders());
    WriteDefaultMstIni(Folders().appFolder);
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
    if (isNumber) return DataFolders::FolderPath(number);
    return AddPathSeparator(QDir(given).absolutePath());
}

QString kindOfFile(const QString &folder, const QString &fileName) {
    if (fileName == QLatin1String("QvHyoka.mdb")) return DatabaseKind::kCase;
    if (fileName == QLatin1String("Options.mdb")) return DatabaseKind::kOptions;
    if (fileName == QLatin1String("frmFile.mdb")) return DatabaseKind::kTitle;
    if (fileName == QLatin1String("QvMST.mdb"))
        return QFileInfo(folder) == QFileInfo(Folders().mstFolder) ? DatabaseKind::kMaster : DatabaseKind::kOtherMaster;
    return QString();
}

QStringList databaseFiles(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.mdb"), QStringLiteral("*.MDB"), QStringLiteral("*.Mdb")},
                                  QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool checkOne(const QString &folder, const QString &fileName, QTextStream &out, QTextStream &err) {
    const QString kind = kindOfFile(folder, fileName);
    DatabasePtr db;
    const bool opened = kind.isEmpty() ? OpenDatabaseFile(db, folder + fileName, false)
                                       : OpenDatabaseByKind(db, folder, kind, false);
    if (!opened) {
        err << fileName << ": cannot be opened" << Qt::endl;
        return false;
    }
    SqliteStatement integrity = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    while (integrity.step())
        if (integrity.text(0) != QLatin1String("ok")) problems.append(integrity.text(0));
    if (integrity.failed()) problems.append(db->takeError(integrity).description);
    out << fileName << " (" << (kind.isEmpty() ? QStringLiteral("?") : kind) << "): "
        << (problems.isEmpty() ? "ok" : "DAMAGED") << Qt::endl;
    for (const QString &problem : problems) out << "  " << problem << Qt::endl;
    if (db->tableExists(QStringLiteral("T_VER"))) {
        SqliteStatement version = db->prepare(QStringLiteral("SELECT F_MAJOR, F_MINOR, F_REVISION, F_APPNAME FROM T_VER ORDER BY F_CODE LIMIT 1"));
        if (version.step())
            out << "  version " << version.integer(0) << '.' << version.integer(1) << '.' << version.integer(2) << ' '
                << version.text(3) << Qt::endl;
        else
            out << "  version row missing" << Qt::endl;
    }
    for (const QString &table : db->tableNames()) {
        SqliteStatement count = db->prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
        out << "  " << table << ' ' << (count.step() ? count.integer(0) : -1) << Qt::endl;
    }
    CloseDatabase(db, false);
    return problems.isEmpty();
}

int check(const QString &folder, QTextStream &out, QTextStream &err) {
    const QStringList files = databaseFiles(folder);
    if (files.isEmpty()) {
        err << "no database files in " << folder << Qt::endl;
        return 1;
    }
    bool ok = true;
    for (const QString &file : files) ok = checkOne(folder, file, out, err) && ok;
    return ok ? 0 : 1;
}

int compact(const QString &folder, QTextStream &out, QTextStream &err) {
    const QStringList files = databaseFiles(folder);
    if (files.isEmpty()) {
        err << "no database files in " << folder << Qt::endl;
        return 1;
    }
    bool ok = true;
    for (const QString &file : files) {
        const qint64 before = QFileInfo(folder + file).size();
        const bool compacted = CompactDatabase(folder + file);
        out << file << ": " << before << " -> " << QFileInfo(folder + file).size() << " bytes"
            << (compacted ? "" : " (not compacted)") << Qt::endl;
        ok = ok && compacted;
    }
    return ok ? 0 : 1;
}

}  // namespace

int RunQuorvelCli(const QStringList &arguments, QTextStream &out, QTextStream &err, const CliCommands &extraCommands) {
    const QStringList words = commandWords(arguments);
    auto usage = [&] {
        err << kUsage;
        for (const auto &[name, command] : extraCommands) err << "  " << command.usage << '\n';
        err.flush();
        return 2;
    };
    if (words.isEmpty()) return usage();
    const QString command = words.first();
    if (auto extra = extraCommands.find(command); extra != extraCommands.end()) {
        if (!initialise(arguments, out, err)) return 1;
        return extra->second.run(words.mid(1), out, err);
    }
    const bool takesArgument = command != QLatin1String("init");
    if (!QStringList{"init", "create-folder", "check", "compact"}.contains(command) || words.size() != (takesArgument ? 2 : 1))
        return usage();
    const bool initialised = initialise(arguments, out, err);
    if (command == QLatin1String("init")) return initialised ? 0 : 1;
    if (command == QLatin1String("create-folder")) {
        bool isNumber = false;
        const int number = words.at(1).toInt(&isNumber);
        QString error;
        if (!isNumber || !DataFolders::Create(number, &error)) {
            err << (isNumber ? error : QStringLiteral("not a folder number: %1").arg(words.at(1))) << Qt::endl;
            return 1;
        }
        out << "created " << DataFolders::FolderPath(number) << Qt::endl;
        return 0;
    }
    const QString folder = resolveFolder(words.at(1));
    if (!FolderExists(folder)) {
        err << "no such folder: " << folder << Qt::endl;
        return 1;
    }
    return command == QLatin1String("check") ? check(folder, out, err) : compact(folder, out, err);
}

/*
 * Runs the export, import and merge of cases from the command line. Each command lets Invocation
 * split its words into two folders and a filter, lists the matching cases with ListCases and hands
 * that list to the job that writes them. Import and merge end in the same CopyCases, since import
 * first loads its CSV set into a scratch database and then uses that as the source folder. A
 * helper that returns a nonzero code has already written its message, so the commands pass the
 * code on unchanged.
 */
#include "exchange/ExchangeCommands.h"

#include "maintenance/DataFolders.h"

#include "data/MduDBCom.h"
#include "exchange/CaseCopyJob.h"
#include "exchange/CsvCaseExport.h"
#include "exchange/CsvCaseSetLoader.h"
#include "exchange/ExchangeCommandOptions.h"
#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace {

const QString kNothingListed = QStringLiteral("取り込むデータが存在しません。");

// The two folders and the filter of a command line.
struct Invocation {
    // Source and destination, in that order for all three commands, as typed; each command
    // resolves them to paths itself.
    QString first, second;
    ExchangeCaseFilter filter;

    // 0 when the words are usable, else the exit code after the message.
    int Parse(const QStringList &words, const QString &usage, QTextStream &err) {
        // Dashes in either of the first two places mean that a folder was left out. Without this
        // test, "export 1 --court X" would take --court for the destination.
        if (words.size() < 2 || words.at(0).startsWith(QStringLiteral("--")) || words.at(1).startsWith(QStringLiteral("--"))) {
            err << "usage: " << usage << Qt::endl;
            return 2;
        }
        first = words.at(0);
        second = words.at(1);
        ExchangeCommandOptions options;
        QString refused;
        // Filter runs only after Parse has succeeded, and whichever of them fails puts the words
        // it could not use into refused for the message.
        if (!options.Parse(words.mid(2), &refused) || !options.Filter(&filter, &refused)) {
            err << "cannot use: " << refused << Qt::endl;
            return 2;
        }
        return 0;
    }
};

ExchangeProgress Printer(QTextStream &out) {
    // The function keeps a reference to the stream, so it must not be used after out is gone. It
    // returns true for every case, so a run is not stopped from here.
    return [&out](int, const CaseListRow &row) {
        out << ExchangeCaseList::ProgressText(row) << Qt::endl;
        return true;
    };
}

QString CannotOpen(const QString &folder) { return QStringLiteral("%1 のデータベースを開けません。").arg(folder); }

// A source without a case database would list nothing: said as it is.
bool HasCaseDatabase(const QString &folder, QTextStream &err) {
    if (QFile::exists(AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kCase))) return true;
    err << CannotOpen(folder) << Qt::endl;
    return false;
}

// The listed cases of folder; 0, or the exit code after the message (nothing listed included).
int ListCases(const QString &folder, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, QTextStream &err) {
    ErrorInfo error;
    if (!ExchangeCaseList::ListFolder(folder, filter, cases, &error)) {
        err << error.description << Qt::endl;
        return 1;
    }
    if (cases->empty()) {
        err << kNothingListed << Qt::endl;
        return 1;
    }
    return 0;
}

int CopyCases(const QString &source, const QString &destination, const std::vector<CaseListRow> &cases, const char *done, QTextStream &out,
              QTextStream &err) {
    CaseCopyJob::Outcome outcome;
    ErrorInfo error;
    // Two kinds of failure are kept apart. A false return means the run failed and error holds the
    // reason. Cases that could not be copied come back in outcome.failures with a true return:
    // they are listed on err, the count line is still printed, and the exit code becomes 1.
    if (!CaseCopyJob::Run(source, destination, cases, Printer(out), &outcome, &error)) {
        err << error.description << Qt::endl;
        return 1;
    }
    for (const QString &failure : std::as_const(outcome.failures)) err << failure << Qt::endl;
    out << outcome.copied << " cases " << done << ' ' << destination << Qt::endl;
    return outcome.failures.isEmpty() ? 0 : 1;
}

const QString kExportUsage = QStringLiteral("export FOLDER DIR [conditions]");
const QString kImportUsage = QStringLiteral("import DIR FOLDER [conditions]");
const QString kMergeUsage = QStringLiteral("merge FROM TO [conditions]");

int RunExport(const QStringList &words, QTextStream &out, QTextStream &err) {
    Invocation call;
    if (const int code = call.Parse(words, kExportUsage, err)) return code;
    const QString folder = DataFolders::FromArgument(call.first);
    // Made absolute, so that the messages show the full path when a relative one was typed.
    const QString dir = AddPathSeparator(QDir(call.second).absolutePath());
    if (!HasCaseDatabase(folder, err)) return 1;
    std::vector<CaseListRow> cases;
    if (const int code = ListCases(folder, call.filter, &cases, err)) return code;
    // The directory is made only after the listing has found cases, so conditions that match
    // nothing leave no new folder behind.
    if (!FolderExists(dir) && !CreateFolderPath(dir)) {
        err << dir << ": フォルダが作成できません。別の場所を指定してください。" << Qt::endl;
        return 1;
    }
    DatabasePtr db;
    // The listing used a read-only connection of its own, which is closed by now; the export gets
    // another one.
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false)) {
        err << CannotOpen(folder) << Qt::endl;
        return 1;
    }
    CsvCaseExport::Outcome outcome;
    ErrorInfo error;
    // The result is kept in a variable so that the database is closed on success and failure alike
    // before anything is reported.
    const bool exported = CsvCaseExport::Export(*db, cases, dir, Printer(out), &outcome, &error);
    CloseDatabase(db, false);
    if (!exported) {
        err << error.description << Qt::endl;
        return 1;
    }
    out << outcome.written << " cases exported to " << dir << Qt::endl;
    return 0;
}

int RunImport(const QStringList &words, QTextStream &out, QTextStream &err) {
    Invocation call;
    if (const int code = call.Parse(words, kImportUsage, err)) return code;
    const QString dir = AddPathSeparator(QDir(call.first).absolutePath());
    const QString folder = DataFolders::FromArgument(call.second);
    if (!FolderExists(dir)) {
        err << "no such folder: " << dir << Qt::endl;
        return 1;
    }
    // The CSV files are not copied directly. Once they are in a case database, the conditions and
    // the copy work on them just as they do on a data folder.
    const QString scratch = CsvCaseSetLoader::ScratchFolder();
    CsvCaseSetLoader::Report report;
    ErrorInfo error;
    if (!CsvCaseSetLoader::Load(dir, scratch, &report, &error)) {
        err << error.description << Qt::endl;
        return 1;
    }
    // Skipped lines are only a notice: they do not change the exit code, and the lines that were
    // loaded go on to the listing.
    if (report.skipped > 0) err << report.skipped << " lines of " << dir << " skipped: unreadable, or a code already loaded" << Qt::endl;
    std::vector<CaseListRow> cases;
    if (const int code = ListCases(scratch, call.filter, &cases, err)) return code;
    return CopyCases(scratch, folder, cases, "imported into", out, err);
}

int RunMerge(const QStringList &words, QTextStream &out, QTextStream &err) {
    Invocation call;
    if (const int code = call.Parse(words, kMergeUsage, err)) return code;
    const QString from = DataFolders::FromArgument(call.first);
    const QString to = DataFolders::FromArgument(call.second);
    // Told before anything is listed: the copy would refuse it anyway.
    if (CaseCopyJob::SameFolder(from, to)) {
        err << CaseCopyJob::kSameFolderMessage << Qt::endl;
        return 1;
    }
    if (!HasCaseDatabase(from, err)) return 1;
    std::vector<CaseListRow> cases;
    if (const int code = ListCases(from, call.filter, &cases, err)) return code;
    return CopyCases(from, to, cases, "merged into", out, err);
}

QString UsageWithConditions(const QString &usage) {
    return usage + QStringLiteral("\n    conditions: ") + QString::fromUtf8(ExchangeCommandOptions::kUsage);
}

}  // namespace

// Only the export entry spells out the conditions. The other two refer to it, so its text has to
// keep the full list.
CliCommand ExportCasesCommand() { return {UsageWithConditions(kExportUsage), RunExport}; }
CliCommand ImportCasesCommand() { return {kImportUsage + QStringLiteral(" (conditions as for export)"), RunImport}; }
CliCommand MergeCasesCommand() { return {kMergeUsage + QStringLiteral(" (conditions as for export)"), RunMerge}; }

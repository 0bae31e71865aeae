/*
 * Runs the export and import of master CSV files for the command line. Both commands parse their
 * words into an Invocation, narrow the list of masters or files with its filter and pass it to the
 * shared CSV run, whose progress lines go to the output stream. Each makes sure of its source
 * before it makes the destination folder, so a call with nothing to read leaves no new folder
 * behind. Finish turns the run's result into the closing text and the exit code.
 */
#include "masters/MasterCommands.h"

#include "exchange/WizardProgress.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "masters/MasterCsvExport.h"
#include "masters/MasterCsvImport.h"
#include "masters/clsMstInfo.h"

#include <QDir>

namespace {

const QString kExportUsage = QStringLiteral("export-masters DIR [--from MSTFOLDER] [--master KEY]...");
const QString kImportUsage = QStringLiteral("import-masters DIR [--to MSTFOLDER] [--master KEY]...");

// The words of a command line: the CSV folder, the master folder and the masters named.
struct Invocation {
    QString dir;
    QString mstFolder;
    QList<int> masters;  // empty: all

    // 0 when the words are usable, else the exit code after the message.
    int Parse(const QStringList &words, const QString &folderOption, const QString &usage, QTextStream &err) {
        QStringList folders;
        for (int i = 0; i < words.size(); ++i) {
            const QString &word = words.at(i);
            // An option as the last word has no value; it falls through to the "--" branch below
            // and ends in the usage message.
            const bool hasValue = i + 1 < words.size();
            if (word == folderOption && hasValue) {
                mstFolder = words.at(++i);
            } else if (word == QStringLiteral("--master") && hasValue) {
                const int master = MstInfo().GetIndex(words.at(++i));
                if (master == 0) {
                    err << "no such master: " << words.at(i) << Qt::endl;
                    return 2;
                }
                masters.append(master);
            } else if (word.startsWith(QStringLiteral("--"))) {
                err << "usage: " << usage << Qt::endl;
                return 2;
            } else {
                folders << word;
            }
        }
        // Exactly one plain word must remain: no folder and two folders are both usage errors.
        if (folders.size() != 1) {
            err << "usage: " << usage << Qt::endl;
            return 2;
        }
        // The folder made is the one the files are written to and read from.
        dir = AddPathSeparator(QDir(folders.at(0)).absolutePath());
        mstFolder = mstFolder.isEmpty() ? Folders().mstFolder : AddPathSeparator(QDir(mstFolder).absolutePath());
        return 0;
    }
    // The commands filter the catalogue's or the folder's list with this instead of walking the
    // named masters, so a KEY given twice does not run twice and the order on the command line
    // does not matter.
    bool Wants(int master) const { return masters.isEmpty() || masters.contains(master); }
};

// Each master's line as the wizard's progress line shows it.
class PrintedProgress : public WizardProgress {
public:
    explicit PrintedProgress(QTextStream &out) : out_(out) {}
    void Begin(int) override {}
    // Qt::endl flushes, so each line shows while its master is being worked on.
    void Step(const QString &text) override { out_ << text << Qt::endl; }
    // A run from the command line is not broken off through the progress object, so Finish has no
    // need to look at run.broken.
    bool Breaking() override { return false; }

private:
    QTextStream &out_;
};

int Finish(const MasterCsvRun &run, const QString &heading, QTextStream &out, QTextStream &err) {
    // One failed master is enough for exit code 1, even when the others were done; the closing
    // line is printed only when none failed.
    if (run.Failed()) {
        err << heading << Qt::endl << run.failures.join(u'\n') << Qt::endl;
        return 1;
    }
    out << QStringLiteral("完了しました。") << Qt::endl;
    return 0;
}

int RunExport(const QStringList &words, QTextStream &out, QTextStream &err) {
    Invocation call;
    if (const int code = call.Parse(words, QStringLiteral("--from"), kExportUsage, err)) return code;
    DatabasePtr source;
    QString message;
    if (!MasterCsvExport::OpenSource(call.mstFolder, source, &message)) {
        err << call.mstFolder << ": " << message << Qt::endl;
        return 1;
    }
    if (!FolderExists(call.dir) && !CreateFolderPath(call.dir)) {
        err << call.dir << ": フォルダが作成できません。別の場所を指定してください。" << Qt::endl;
        return 1;
    }
    QList<int> masters;
    for (int master : MasterCsvExport::ListMasters())
        if (call.Wants(master)) masters.append(master);
    PrintedProgress progress(out);
    return Finish(MasterCsvExport::Run(*source, masters, call.dir, progress), MasterCsvExport::kFailuresHeading, out, err);
}

int RunImport(const QStringList &words, QTextStream &out, QTextStream &err) {
    Invocation call;
    if (const int code = call.Parse(words, QStringLiteral("--to"), kImportUsage, err)) return code;
    // One master can have two files here, one named by its Key and one by its table name. Both are
    // run, and the rows of the later one replace those of the earlier.
    QList<MasterCsvImport::MasterFile> files;
    for (const MasterCsvImport::MasterFile &file : MasterCsvImport::ListFolder(call.dir))
        if (call.Wants(file.master)) files.append(file);
    if (files.isEmpty()) {
        err << call.dir << ": 取り込むデータが存在しません。" << Qt::endl;
        return 1;
    }
    if (!FolderExists(call.mstFolder) && !CreateFolderPath(call.mstFolder)) {
        err << call.mstFolder << ": フォルダが作成できません。別の場所を指定してください。" << Qt::endl;
        return 1;
    }
    DatabasePtr destination;
    if (!MasterCsvImport::OpenDestination(call.mstFolder, destination)) {
        err << call.mstFolder << ": マスタデータベースを開けません。" << Qt::endl;
        return 1;
    }
    PrintedProgress progress(out);
    const MasterCsvRun run = MasterCsvImport::Run(*destination, files, progress);
    // The run's result holds only texts and counts, so it can still be reported once the database
    // is closed.
    CloseDatabase(destination, true);
    return Finish(run, MasterCsvImport::kFailuresHeading, out, err);
}

}  // namespace

CliCommand ExportMastersCommand() { return {kExportUsage, RunExport}; }
CliCommand ImportMastersCommand() { return {kImportUsage, RunImport}; }

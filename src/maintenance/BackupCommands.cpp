/*
 * Turns the words of the backup and restore commands into a request for BackupJob or RestoreJob
 * and the job's outcome into an exit code. Both commands run the same way: Invocation::Parse sorts
 * the words, the Run function fills the request and answers the job's questions without waiting
 * for input, and Finish prints the result. Parse has to succeed before BaseFor or the folders are
 * used, since a failed parse leaves them partly filled.
 */
#include "maintenance/BackupCommands.h"

#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "maintenance/BackupJob.h"
#include "maintenance/DataFolders.h"
#include "maintenance/RestoreJob.h"

#include <QDir>

#include <cmath>

namespace {

const QString kBackupUsage = QStringLiteral("backup FOLDER DEST [--piece-mb N] [--subfolders] [--base NAME]");
const QString kRestoreUsage = QStringLiteral("restore SRC FOLDER [--base NAME]");

// The two folders and the options of a command line.
struct Invocation {
    // For a backup, first is the data folder and second the destination; for a restore, first
    // holds the set and second is the data folder.
    QString first, second, base;
    double pieceMegabytes = 0;
    bool subFolders = false;

    // 0 when the words are usable, else the exit code after the message.
    int Parse(const QStringList &words, const QString &usage, bool isBackup, QTextStream &err) {
        QStringList folders;
        for (int i = 0; i < words.size(); ++i) {
            const QString &word = words.at(i);
            // An option that needs a value but stands last matches no branch of its own and ends
            // at the usage message, exit code 2.
            const bool hasValue = i + 1 < words.size();
            if (word == QStringLiteral("--base") && hasValue) {
                base = words.at(++i);
            } else if (word == QStringLiteral("--subfolders") && isBackup) {
                subFolders = true;
            } else if (word == QStringLiteral("--piece-mb") && isBackup && hasValue) {
                bool ok = false;
                pieceMegabytes = words.at(++i).toDouble(&ok);
                if (!ok || pieceMegabytes < 0 || !std::isfinite(pieceMegabytes)) {
                    err << "cannot use: --piece-mb " << words.at(i) << Qt::endl;
                    return 2;
                }
            } else if (word.startsWith(QStringLiteral("--"))) {
                err << "usage: " << usage << Qt::endl;
                return 2;
            } else {
                folders << word;
            }
        }
        // Counted after the loop, so options may stand before, between or after the two folders.
        if (folders.size() != 2) {
            err << "usage: " << usage << Qt::endl;
            return 2;
        }
        first = folders.at(0);
        second = folders.at(1);
        return 0;
    }

    // Both commands pass the data folder here, never the folder of the set, so a restore without
    // --base looks for the name the backup of that folder used.
    QString BaseFor(const QString &folder) const {
        return base.isEmpty() ? BackupSet::BaseNameFor(folder, Folders().mstFolder) : base;
    }
};

int Finish(BackupSet::Outcome outcome, const QString &message, const QString &done, QTextStream &out, QTextStream &err) {
    if (outcome != BackupSet::Outcome::Done) {
        err << message << Qt::endl;
        return 1;
    }
    if (!message.isEmpty()) out << message << Qt::endl;
    out << done << Qt::endl;
    return 0;
}

int RunBackup(const QStringList &words, QTextStream &out, QTextStream &err) {
    Invocation call;
    if (const int code = call.Parse(words, kBackupUsage, true, err)) return code;
    BackupRequest request;
    request.sourceFolder = DataFolders::FromArgument(call.first);
    request.destinationFolder = AddPathSeparator(QDir(call.second).absolutePath());
    request.base = call.BaseFor(request.sourceFolder);
    // A megabyte counts as 1000000 bytes here: 1.5 gives 1500000.
    request.pieceSize = std::llround(call.pieceMegabytes * 1000000.0);
    request.subFolders = call.subFolders;
    // Made before the job starts, because BackupJob::Run fails on a destination that is not a
    // folder.
    if (!FolderExists(request.destinationFolder) && !CreateFolderPath(request.destinationFolder)) {
        err << request.destinationFolder << ": フォルダが作成できません。別の場所を指定してください。" << Qt::endl;
        return 1;
    }
    BackupQuestions questions;
    // Asked from the second piece on; true lets the job go on at once into the same folder.
    questions.nextDisk = [&out](int disk) {
        out << disk << "枚目" << Qt::endl;
        return true;
    };
    // False ends the run as cancelled, exit code 1. True would make the job measure the space
    // again at once, and repeat this for as long as it stays short.
    questions.freeSpaceShort = [&err](const QString &destination, qint64 needed, qint64 available) {
        err << destination << "ドライブの空き容量が足りません。(" << needed << " > " << available << ")" << Qt::endl;
        return false;
    };
    QString message;
    const auto outcome = BackupJob::Run(request, questions, &message);
    return Finish(outcome, message, QStringLiteral("バックアップが完了しました。"), out, err);
}

int RunRestore(const QStringList &words, QTextStream &out, QTextStream &err) {
    Invocation call;
    if (const int code = call.Parse(words, kRestoreUsage, false, err)) return code;
    RestoreRequest request;
    request.sourceFolder = AddPathSeparator(QDir(call.first).absolutePath());
    request.targetFolder = DataFolders::FromArgument(call.second);
    request.base = call.BaseFor(request.targetFolder);
    request.appFolder = Folders().appFolder;
    RestoreQuestions questions;
    // Announces the replacement and agrees to it; the command does not stop for an answer.
    questions.replaceExisting = [&out](const QString &target) {
        out << target << " のファイルは復元データで置き換えます（元のファイルはごみ箱へ）。" << Qt::endl;
        return true;
    };
    QString message;
    const auto outcome = RestoreJob::Run(request, questions, &message);
    return Finish(outcome, message, QStringLiteral("復元が完了しました。"), out, err);
}

}  // namespace

CliCommand BackupCommand() { return {kBackupUsage, RunBackup}; }
CliCommand RestoreCommand() { return {kRestoreUsage, RunRestore}; }

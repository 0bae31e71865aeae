#include "maintenance/RestoreJob.h"

#include "data/SqliteDatabase.h"
#include "foundation/CrashPoint.h"
#include "foundation/DurableFiles.h"
#include "foundation/PathRoutines.h"
#include "maintenance/BackupListFile.h"
#include "maintenance/BackupPieces.h"
#include "maintenance/FolderTrash.h"
#include "maintenance/LhaArchiveReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>

namespace {

using BackupSet::Outcome;

Outcome Tell(QString *message, Outcome outcome, const QString &text) {
    if (message) *message = text;
    return outcome;
}

QString Native(const QString &path) { return QDir::toNativeSeparators(path); }

QString WithoutSlash(const QString &path) { return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path; }

// A folder made empty: its files and subfolders removed.
bool EmptyFolder(const QString &folder) {
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively()) return false;
    return QDir().mkpath(folder);
}

// Copies the staged files (relative paths) into folder, making their subfolders; on a failure the
// ones copied are removed again (the folder itself is removed by the caller).
bool CopyAll(const QString &staging, const QStringList &names, const QString &folder, ErrorInfo *error) {
    QStringList copied;
    for (const QString &name : names) {
        const QString subfolder = QFileInfo(folder + name).path();
        if (!QDir().mkpath(subfolder)) {
            if (error) *error = {-1, QStringLiteral("%1 を作成できません。").arg(Native(subfolder))};
            for (const QString &path : std::as_const(copied)) QFile::remove(path);
            return false;
        }
        if (!BackupPieces::CopyFile(staging + name, folder + name, error)) {
            for (const QString &path : std::as_const(copied)) QFile::remove(path);
            return false;
        }
        copied << folder + name;
    }
    return true;
}

// The two folders swap names in one step of the file system.
bool ExchangeFolders(const QString &a, const QString &b) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(WithoutSlash(a)).constData(), AT_FDCWD, QFile::encodeName(WithoutSlash(b)).constData(),
                       RENAME_EXCHANGE) == 0;
}

// The old folder, once out of the target's place, goes to the trash; an empty one is removed.
bool Discard(const QString &folder, const QString &appFolder) {
    if (QDir(folder).isEmpty()) return QDir().rmdir(WithoutSlash(folder));
    return FolderTrash::Send(WithoutSlash(folder), appFolder);
}

// Puts the staged files in place of the target's. They are copied into a new folder of the
// target's name inside a holder beside the target, which then changes places with the target in
// one step: whenever the program stops, the target is the old folder or the new one, whole. The
// old folder, now in the holder under its own name, goes to the trash.
bool ReplaceTarget(const QString &staging, const QString &target, const QString &appFolder, QString *message) {
    const QStringList names = BackupSet::FilesBelow(staging);
    ErrorInfo error;
    if (!QFileInfo(target).isDir() && !CreateFolderPath(target)) {
        *message = QStringLiteral("%1 を作成できません。").arg(Native(target));
        return false;
    }
    const QString holder = WithoutSlash(target) + QStringLiteral(".restoring/");
    const QString fresh = holder + LastPathComponent(WithoutSlash(target)) + u'/';
    // A restore stopped earlier left its holder: a partial copy, or the old folder it swapped out.
    if (QFileInfo(fresh).isDir() && !Discard(fresh, appFolder)) {
        *message = QStringLiteral("%1 をごみ箱へ移せないため復元できませんでした。").arg(Native(fresh));
        return false;
    }
    if (!EmptyFolder(fresh) || !CopyAll(staging, names, fresh, &error)) {
        QDir(holder).removeRecursively();
        *message = QStringLiteral("復元に失敗しました。") + u'\n' + (error.isError() ? error.description : Native(fresh));
        return false;
    }
    CrashPoint("restore:new-folder-staged");
    if (ExchangeFolders(fresh, target)) {
        DurableFiles::SyncFolderOf(WithoutSlash(target));
        CrashPoint("restore:folders-exchanged");
        if (!Discard(fresh, appFolder))
            *message = QStringLiteral("元のファイルは %1 にあります（ごみ箱へ移せませんでした）。").arg(Native(fresh));
        else QDir(holder).removeRecursively();
        return true;
    }
    // A file system that cannot swap two folders: the old one goes first, then the new one moves in.
    if (!Discard(target, appFolder)) {
        QDir(holder).removeRecursively();
        *message = QStringLiteral("%1 をごみ箱へ移せないため復元できませんでした。").arg(Native(target));
        return false;
    }
    if (!QDir().rename(WithoutSlash(fresh), WithoutSlash(target))) {
        *message = QStringLiteral("復元したファイルは %1 にあります（%2 へ移せませんでした。元のファイルはごみ箱にあります）。")
                       .arg(Native(fresh), Native(target));
        return false;
    }
    QDir(holder).removeRecursively();
    return true;
}

}  // namespace

QString RestoreJob::WorkFolder(const QString &appFolder) { return AddPathSeparator(appFolder) + QStringLiteral("RestBack/"); }

Outcome RestoreJob::Run(const RestoreRequest &request, const RestoreQuestions &questions, QString *message) {
    if (message) message->clear();
    const QString source = AddPathSeparator(request.sourceFolder);
    const QString target = AddPathSeparator(request.targetFolder);
    const QString work = WorkFolder(request.appFolder);
    const QString staging = work + QStringLiteral("Staging/");
    const QString failed = QStringLiteral("復元に失敗しました。");
    if (!BackupSet::IsPlainBaseName(request.base)) return Tell(message, Outcome::Failed, BackupSet::BaseNameRefusal(request.base));
    // The work folder is emptied: never one relative to wherever the program was started.
    if (!QDir::isAbsolutePath(request.appFolder))
        return Tell(message, Outcome::Failed, QStringLiteral("アプリケーションフォルダが決まっていないため復元できません。"));
    // Replacing the target would send the set itself to the trash half-way.
    if (BackupSet::SameFolder(source, target))
        return Tell(message, Outcome::Failed, QStringLiteral("バックアップデータの入っているフォルダへは復元できません。"));
    if (BackupSet::SameFolder(source, work) || BackupSet::SameFolder(target, work) || BackupSet::SameFolder(target, staging))
        return Tell(message, Outcome::Failed, QStringLiteral("作業フォルダ %1 は指定できません。").arg(Native(work)));

    const QString listFile = BackupPieces::FindFile(source, BackupListFile::FileName(request.base));
    const QString notFirstDisk = QStringLiteral(" にはバックアップファイルは存在しないか、１枚目のディスクではありません！");
    if (listFile.isEmpty())
        return Tell(message, Outcome::Failed, Native(source + BackupListFile::FileName(request.base)) + notFirstDisk);
    int count = 0;
    if (!BackupListFile::ReadPieceCount(listFile, &count)) return Tell(message, Outcome::Failed, Native(source) + u'\n' + notFirstDisk);
    // A screen writing to a database of the target would go on writing into the old file once
    // it is in the trash.
    for (const QString &name : BackupSet::FilesBelow(target))
        if (SqliteDatabase::isOpenElsewhere(target + name))
            return Tell(message, Outcome::Failed,
                        QStringLiteral("%1 の %2 は他の画面で使用中です。画面を閉じてからやり直してください。").arg(Native(WithoutSlash(target)), name));

    // Asked now, acted on only once the whole set has proved sound. A target holding only
    // subfolders is asked about too: they go to the trash with it.
    if (QFileInfo(target).isDir() && !QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) &&
        questions.replaceExisting && !questions.replaceExisting(target))
        return Tell(message, Outcome::Cancelled, QStringLiteral("復元を中止しました。%1 は元のままです。").arg(Native(target)));

    if (!EmptyFolder(work)) return Tell(message, Outcome::Failed, failed + u'\n' + Native(work));
    ErrorInfo error;
    for (int disk = 1; disk <= count; ++disk) {
        if (disk >= 2 && questions.nextDisk && !questions.nextDisk(disk))
            return Tell(message, Outcome::Cancelled, failed + u'\n' + QStringLiteral("%1 は元のままです。").arg(Native(target)));
        const QString name = BackupPieces::PieceName(request.base, disk - 1);
        const QString piece = BackupPieces::FindFile(source, name);
        if (piece.isEmpty())
            return Tell(message, Outcome::Failed,
                        QStringLiteral("%1 がありません（%2 枚中 %3 枚目）。%4 は元のままです。").arg(Native(source + name)).arg(count).arg(disk).arg(Native(target)));
        if (!BackupPieces::CopyFile(piece, work + name, &error)) return Tell(message, Outcome::Failed, failed + u'\n' + error.description);
    }

    const QString archive = work + BackupSet::ArchiveName(request.base);
    int joined = 0;
    if (!BackupPieces::Join(work, request.base, archive, &joined, &error) || joined != count)
        return Tell(message, Outcome::Failed, QStringLiteral("ﾌｧｲﾙの結合に失敗しました。"));
    if (!EmptyFolder(staging)) return Tell(message, Outcome::Failed, failed + u'\n' + Native(staging));
    if (!LhaArchiveReader::ExtractAll(archive, staging, nullptr, &error))
        return Tell(message, Outcome::Failed, failed + u'\n' + error.description + u'\n' + QStringLiteral("%1 は元のままです。").arg(Native(target)));

    QString replaceMessage;
    if (!ReplaceTarget(staging, target, request.appFolder, &replaceMessage)) return Tell(message, Outcome::Failed, replaceMessage);
    if (message) *message = replaceMessage;  // done, with a word on where the old files are when they could not go
    QDir(staging).removeRecursively();  // the target holds them now; the joined archive and pieces stay
    return Outcome::Done;
}

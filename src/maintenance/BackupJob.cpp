#include "maintenance/BackupJob.h"

#include "data/SqliteDatabase.h"
#include "foundation/PathRoutines.h"
#include "maintenance/BackupListFile.h"
#include "maintenance/BackupPieces.h"
#include "maintenance/DatabaseSnapshot.h"
#include "maintenance/LhaArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <vector>

namespace {

using BackupSet::Outcome;

// Sets the message and hands back the outcome, so a caller can report and return in one statement;
// message may be null.
Outcome Tell(QString *message, Outcome outcome, const QString &text) {
    if (message) *message = text;
    return outcome;
}

// These are SQLite's side files. A snapshot stands on its own, and a journal from another moment
// beside it would not match it after a restore.
bool IsJournal(const QString &name) {
    return name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) || name.endsWith(QStringLiteral("-wal"), Qt::CaseInsensitive) ||
           name.endsWith(QStringLiteral("-shm"), Qt::CaseInsensitive);
}

// The dot keeps similar names apart: base "data" matches data.lzh and data.000 but not data2.txt.
// Run deletes matching files from the source, so base must not be the part before the first dot of
// a file that is to be kept.
bool IsOfSet(const QString &name, const QString &base) { return name.startsWith(base + u'.', Qt::CaseInsensitive); }

// The files to pack (relative paths): every file of the folder but the set's own working copies
// and the journals of its databases, each database read from a snapshot taken into snapshots.
bool CollectEntries(const QString &folder, const QStringList &files, const QString &base, const QString &snapshots,
                    std::vector<LhaEntry> *entries, ErrorInfo *error) {
    const QDir dir(folder);
    for (const QString &name : files) {
        if ((!name.contains(u'/') && IsOfSet(name, base)) || IsJournal(name)) continue;
        QString path = dir.filePath(name);
        // A database cut inside a page is packed as it stands: the engine's copy would fill the cut
        // with zeros and hide the damage from the opening after a restore.
        if (name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive) && DatabaseSnapshot::IsSqliteFile(path) &&
            SqliteDatabase::wholePageBytes(path) == QFileInfo(path).size()) {
            const QString copy = QDir(snapshots).filePath(name);
            if (!QDir().mkpath(QFileInfo(copy).path())) {
                if (error) *error = {-1, QStringLiteral("%1 を作成できません。").arg(QDir::toNativeSeparators(QFileInfo(copy).path()))};
                return false;
            }
            if (!DatabaseSnapshot::Copy(path, copy, error)) return false;
            path = copy;
        }
        entries->push_back({name, path});
    }
    return true;
}

// QStorageInfo gives -1 when it cannot tell, which the copy loop treats as too little space.
qint64 DriveFreeSpace(const QString &folder) { return QStorageInfo(folder).bytesAvailable(); }

}  // namespace

Outcome BackupJob::Run(const BackupRequest &request, const BackupQuestions &questions, QString *message) {
    if (message) message->clear();
    const QString source = AddPathSeparator(request.sourceFolder);
    const QString destination = AddPathSeparator(request.destinationFolder);
    if (!BackupSet::IsPlainBaseName(request.base)) return Tell(message, Outcome::Failed, BackupSet::BaseNameRefusal(request.base));
    if (!QFileInfo(source).isDir()) return Tell(message, Outcome::Failed, QStringLiteral("%1 が見つかりません。").arg(QDir::toNativeSeparators(source)));
    if (!QFileInfo(destination).isDir())
        return Tell(message, Outcome::Failed, QStringLiteral("%1 が見つかりません。").arg(QDir::toNativeSeparators(destination)));
    // The pieces would be packed into the next backup, and clearing the destination would delete
    // the very files being backed up.
    if (BackupSet::SameFolder(source, destination))
        return Tell(message, Outcome::Failed, QStringLiteral("バックアップするフォルダと同じフォルダにはバックアップできません。"));
    // Each backup would pack the pieces of the one before it.
    if (request.subFolders && BackupSet::Inside(destination, source))
        return Tell(message, Outcome::Failed, QStringLiteral("サブフォルダもバックアップするときは、バックアップするフォルダの中にはバックアップできません。"));

    if (request.clearDestination) {
        const auto answer = questions.clearDestination ? questions.clearDestination(destination) : BackupQuestions::Clear::Keep;
        if (answer == BackupQuestions::Clear::Cancel) return Tell(message, Outcome::Cancelled, QStringLiteral("処理を中断しました。"));
        if (answer == BackupQuestions::Clear::Delete)
            for (const QString &name : BackupSet::FilesIn(destination)) QFile::remove(destination + name);
    }

    // Earlier working copies of the set are removed; the packing leaves them out of the list.
    const QStringList files = request.subFolders ? BackupSet::FilesBelow(source) : BackupSet::FilesIn(source);
    if (files.isEmpty()) return Outcome::Done;
    for (const QString &name : files)
        if (!name.contains(u'/') && IsOfSet(name, request.base)) QFile::remove(source + name);

    const QString failed = QStringLiteral("バックアップに失敗しました。");
    QTemporaryDir snapshots;
    std::vector<LhaEntry> entries;
    ErrorInfo error;
    const QString archive = source + BackupSet::ArchiveName(request.base);
    if (!snapshots.isValid() || !CollectEntries(source, files, request.base, snapshots.path(), &entries, &error) ||
        !LhaArchiveWriter::Write(archive, entries, &error))
        return Tell(message, Outcome::Failed, failed + u'\n' + error.description);
    int count = 0;
    if (!BackupPieces::Split(archive, source, request.pieceSize, &count, &error))
        return Tell(message, Outcome::Failed, failed + u'\n' + error.description);

    const std::function<qint64(const QString &)> freeSpace = questions.freeSpace ? questions.freeSpace : DriveFreeSpace;
    for (int disk = 1; disk <= count; ++disk) {
        if (disk >= 2 && questions.nextDisk && !questions.nextDisk(disk))
            return Tell(message, Outcome::Cancelled, QStringLiteral("バックアップファイルは正しく作成されませんでした。"));
        const QString piece = BackupPieces::PieceName(request.base, disk - 1);
        const qint64 needed = QFileInfo(source + piece).size();
        for (qint64 available; (available = freeSpace(destination)) < needed;) {
            if (!questions.freeSpaceShort || !questions.freeSpaceShort(destination, needed, available))
                return Tell(message, Outcome::Cancelled, QStringLiteral("バックアップファイルは正しく作成されませんでした。"));
        }
        // The list file follows its first piece: a piece that could not be written leaves no list
        // announcing a set (an earlier set's list goes first, as its pieces are being replaced).
        const QString listFile = BackupListFile::FileName(request.base);
        if (disk == 1) {
            const QString earlier = BackupPieces::FindFile(destination, listFile);
            if (!earlier.isEmpty()) QFile::remove(earlier);
        }
        if (!BackupPieces::CopyFile(source + piece, destination + piece, &error))
            return Tell(message, Outcome::Failed, failed + u'\n' + error.description);
        if (disk == 1 && !BackupListFile::Write(destination + listFile, count, &error)) {
            QFile::remove(destination + piece);
            return Tell(message, Outcome::Failed, failed + u'\n' + error.description);
        }
    }
    return Outcome::Done;
}

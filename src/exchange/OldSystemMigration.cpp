/*
 * Turns an old data folder or an old master database into files this program can open. For
 * reports, CopyTree fills a work folder named after the target and PlaceFolder then moves it into
 * position; for masters, one converted file is built next to the live one and ReplaceDatabase
 * swaps it in. The path helpers and CheckBeforeRun serve the steps before a run: they find the old
 * entries whatever their case and pick the source folder. Failures come back as false or
 * Outcome::Failed, with the text in error.
 */
#include "exchange/OldSystemMigration.h"

#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "exchange/DatabaseConverter.h"
#include "exchange/SourceDatabase.h"
#include "foundation/AppSettingsStore.h"
#include "foundation/DurableFiles.h"
#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace OldSystemMigration {

namespace {

const QString kOldDatabaseExtension = QStringLiteral(".mdb");

// Lets a caller report and return in one statement, since the result is false in every case; a
// null error pointer just drops the text.
bool Fail(QString *error, const QString &message) {
    if (error) *error = message;
    return false;
}

QString WithoutSlash(const QString &folder) { return folder.endsWith(u'/') ? folder.chopped(1) : folder; }

// Pads to at least four digits and cuts nothing off: 7 gives "0007", 12345 stays "12345".
QString FourDigits(int number) { return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')); }

QFileInfoList EntriesOf(const QString &folder) {
    return QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The name a file of the old data folder takes here: its two databases are renamed at the top.
QString NameHere(const QString &name, bool top) {
    if (top && name.compare(QStringLiteral("Hyoka.mdb"), Qt::CaseInsensitive) == 0) return DatabaseKind::FileName(DatabaseKind::kCase);
    if (top && name.compare(QStringLiteral("MST.mdb"), Qt::CaseInsensitive) == 0) return DatabaseKind::FileName(DatabaseKind::kMaster);
    return name;
}

// Copies a folder's entries into another (existing) one: databases converted, other files as
// they are, subfolders likewise.
bool CopyTree(const QString &from, const QString &to, bool top, QString *error) {
    for (const QFileInfo &entry : EntriesOf(from)) {
        const QString name = NameHere(entry.fileName(), top);
        const QString target = to + name;
        // On a case-sensitive file system "Hyoka.mdb" and "HYOKA.MDB" can sit side by side and
        // would both take the same new name; the run stops rather than lose one.
        if (QFileInfo::exists(target)) return Fail(error, QStringLiteral("%1 が重複しています。").arg(target));
        if (entry.isDir()) {
            if (!QDir().mkdir(target)) return Fail(error, QStringLiteral("%1 を作成できません。").arg(target));
            // top is false below the first level, so an "MST.mdb" in a subfolder is converted but
            // keeps its name.
            if (!CopyTree(AddPathSeparator(entry.absoluteFilePath()), AddPathSeparator(target), false, error)) return false;
        } else if (name.endsWith(kOldDatabaseExtension, Qt::CaseInsensitive)) {
            // A Jet file copied as it is would not open here.
            QString why;
            if (!DatabaseConverter::ConvertFile(entry.absoluteFilePath(), DatabaseConverter::KindOfFileName(name), target, &why))
                return Fail(error, QStringLiteral("%1 を変換できません。%2").arg(entry.absoluteFilePath(), why));
        } else if (!QFile::copy(entry.absoluteFilePath(), target)) {
            return Fail(error, QStringLiteral("%1 を複写できません。").arg(entry.absoluteFilePath()));
        }
    }
    return true;
}

// Moves the finished work folder's contents into the target folder.
bool PlaceFolder(const QString &work, const QString &target, QString *error) {
    const QString targetPath = WithoutSlash(target);
    QDir().rmdir(targetPath);  // an empty target gives way to the finished folder as a whole
    // rmdir fails on a folder that still has entries, so a target that is there now must be filled
    // entry by entry; one that never existed also takes the rename.
    if (!QFileInfo::exists(targetPath)) {
        if (!CreateFolderPath(ParentFolder(targetPath)) || !QDir().rename(WithoutSlash(work), targetPath))
            return Fail(error, QStringLiteral("移行先フォルダが作成できません！"));
        DurableFiles::SyncFolderOf(targetPath);
        return true;
    }
    // The target keeps subfolders of its own: the entries go in one by one, none over another.
    for (const QFileInfo &entry : EntriesOf(work))
        if (!DurableFiles::MoveIntoPlaceIfAbsent(entry.absoluteFilePath(), target + entry.fileName()))
            return Fail(error, QStringLiteral("%1 を移動できません。").arg(target + entry.fileName()));
    QDir().rmdir(WithoutSlash(work));
    return true;
}

// Renames the finished file over the master database. No one may be writing to it meanwhile,
// and a journal it left is rolled back first, so that it is never played into the new file.
bool ReplaceDatabase(const QString &finished, const QString &target, QString *error) {
    if (SqliteDatabase::isOpenElsewhere(target))
        return Fail(error, QStringLiteral("%1 は他の画面で使用中です。画面を閉じてからやり直してください。").arg(target));
    // Declared out here so that the connection, and with it the exclusive lock, lasts past the
    // rename.
    DatabasePtr held;
    if (QFile::exists(target)) {
        ErrorInfo opened;
        held = SqliteDatabase::open(target, SqliteDatabase::Mode::ReadWrite, &opened);
        if (held) {
            held->setBusyTimeout(2000);
            // Taking the lock makes SQLite roll back a journal left by a crashed writer while the
            // old file still has its name. If another program holds the database beyond the
            // two-second wait, nothing is replaced.
            if (!held->exec(QStringLiteral("BEGIN EXCLUSIVE")))
                return Fail(error, QStringLiteral("%1 は他のプログラムが使用中です。").arg(target));
        }
    }
    // A journal of a file that could not be opened belongs to no file we can roll back: it must
    // not be played into the new one.
    if (!held) QFile::remove(target + QStringLiteral("-journal"));
    // Both names are in the same folder, so on POSIX systems the rename swaps the file in one step
    // and a reader finds either the old or the new database.
    if (std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) != 0) {
        // Nothing was written in the transaction; rolling back only releases the lock on the old
        // file, which is still in place.
        if (held) held->exec(QStringLiteral("ROLLBACK"));
        return Fail(error, QStringLiteral("%1 を置き換えられません。").arg(target));
    }
    DurableFiles::SyncFolderOf(target);
    if (held) held->exec(QStringLiteral("ROLLBACK"));
    return true;
}

}  // namespace

QString StoredLocation() {
    const QString stored = GetSettingFor(QStringLiteral("Quorvel"), QStringLiteral("SorvatDA"), QStringLiteral("AppPath"), QString());
    return !stored.isEmpty() && FolderExists(stored) ? stored : QString();
}

QString InitialField(int mode, const QString &location) {
    if (location.isEmpty()) return QString();
    const QString folder = AddPathSeparator(location);
    return mode == kMasters ? folder + QStringLiteral("MST") : folder;
}

// The exact spelling wins; the scan matters where the file system tells case apart, as when "Dat"
// was copied over as "DAT".
QString EntryIgnoringCase(const QString &folder, const QString &name) {
    const QString exact = AddPathSeparator(folder) + name;
    if (QFileInfo::exists(exact)) return exact;
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return AddPathSeparator(folder) + entry;
    return QString();
}

bool ReadOldFolders(const QString &oldAppFolder, QList<OldFolder> *folders, QString *error) {
    folders->clear();
    const QString dat = EntryIgnoringCase(oldAppFolder, QStringLiteral("Dat"));
    const QString list = dat.isEmpty() ? QString() : EntryIgnoringCase(dat, DatabaseKind::FileName(DatabaseKind::kTitle));
    if (list.isEmpty()) return Fail(error, QStringLiteral("%1 に旧システムのファイル一覧がありません。").arg(AddPathSeparator(oldAppFolder) + QStringLiteral("Dat/")));
    ErrorInfo opened;
    std::unique_ptr<SourceDatabase> source = SourceDatabase::Open(list, &opened);
    if (!source) return Fail(error, opened.description);
    ErrorInfo readError;
    const bool read = source->ReadRows(
        QStringLiteral("T_TITLE"), {QStringLiteral("F_ROW"), QStringLiteral("F_TITLE"), QStringLiteral("F_KEN_CODE"), QStringLiteral("F_KEN_NAME")},
        std::nullopt,
        [&](const QVariantList &row) {
            const int number = row.at(0).toInt();
            // A null code would turn into 0 and show as "0" before the name; it is kept as an
            // empty text instead.
            const QString kenCode = row.at(2).isNull() ? QString() : QString::number(row.at(2).toLongLong());
            folders->append({number, FourDigits(number) + u' ' + row.at(1).toString() + u' ' + kenCode + row.at(3).toString()});
            return true;
        },
        &readError);
    if (!read) return Fail(error, readError.description);
    // Rows come in whatever order the source yields; the stable sort keeps that order among
    // entries with the same number.
    std::stable_sort(folders->begin(), folders->end(), [](const OldFolder &a, const OldFolder &b) { return a.row < b.row; });
    return true;
}

// Row 12 under "/old/" gives "/old/Dat/0012/", with "Dat" in the spelling found on disk. When
// there is no such folder the plain spelling is used, so the result is a path that does not exist
// and CheckBeforeRun's folder test turns it down.
QString SourceFolder(int mode, const QString &field, int oldRow) {
    const QString folder = AddPathSeparator(field);
    if (mode == kMasters || folder.isEmpty()) return folder;
    const QString dat = EntryIgnoringCase(folder, QStringLiteral("Dat"));
    return AddPathSeparator(dat.isEmpty() ? folder + QStringLiteral("Dat") : dat) + FourDigits(oldRow) + u'/';
}

// A folder that does not exist holds no files, so a target still to be created passes.
bool HoldsFiles(const QString &folder) {
    return FolderExists(folder) && !QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

Check CheckBeforeRun(int mode, const QString &field, int oldRow, const QString &targetFolder) {
    if (field.trimmed().isEmpty()) return {QStringLiteral("旧システムの場所が指定されていません。"), Check::List};
    // Tested before the path is built, because row 0 would otherwise lead to a folder named
    // "0000".
    if (mode == kReports && oldRow <= 0) return {QStringLiteral("旧システムのファイルが指定されていません。"), Check::List};
    if (!FolderExists(SourceFolder(mode, field, oldRow)))
        return {QStringLiteral("旧システムの場所が指定されていないか、正しくありません。"), Check::Field};
    // Masters skip this test: MigrateMasters asks about an existing file itself.
    if (mode == kReports && HoldsFiles(targetFolder))
        return {QStringLiteral("移行先には既にファイルが存在します。\n先に削除するか、別の場所を選択してください。"), Check::None};
    return {};
}

bool MigrateReports(const QString &sourceFolder, const QString &targetFolder, QString *error) {
    const QString source = AddPathSeparator(sourceFolder), target = AddPathSeparator(targetFolder);
    if (!FolderExists(source)) return Fail(error, QStringLiteral("旧システムの場所が指定されていないか、正しくありません。"));
    if (HoldsFiles(target)) return Fail(error, QStringLiteral("移行先には既にファイルが存在します。\n先に削除するか、別の場所を選択してください。"));
    // For "/d/0003/" the work folder is "/d/0003.migrating/": having the same parent lets
    // PlaceFolder rename it instead of copying.
    const QString work = WithoutSlash(target) + QStringLiteral(".migrating/");
    QDir(work).removeRecursively();  // what a stopped run left
    if (!CreateFolderPath(work)) return Fail(error, QStringLiteral("移行先フォルダが作成できません！"));
    if (CopyTree(source, work, true, error) && PlaceFolder(work, target, error)) return true;
    QDir(work).removeRecursively();
    return false;
}

Outcome MigrateMasters(const QString &sourceFolder, const QString &masterFolder,
                       const std::function<bool(const QString &question)> &confirmOverwrite, QString *error) {
    const QString source = EntryIgnoringCase(sourceFolder, QStringLiteral("MST.mdb"));
    if (source.isEmpty()) {
        Fail(error, QStringLiteral("%1 がありません。").arg(AddPathSeparator(sourceFolder) + QStringLiteral("MST.mdb")));
        return Outcome::Failed;
    }
    const QString folder = AddPathSeparator(masterFolder);
    const QString target = folder + DatabaseKind::FileName(DatabaseKind::kMaster);
    // confirmOverwrite is called only when there is a file to lose, and must be callable then; the
    // question comes before anything is created or converted.
    if (QFile::exists(target) && !confirmOverwrite(folder + QStringLiteral("には既にファイルが存在します。上書きしてもよろしいですか？")))
        return Outcome::Cancelled;
    if (!FolderExists(folder) && !CreateFolderPath(folder)) {
        Fail(error, QStringLiteral("移行先フォルダが作成できません！"));
        return Outcome::Failed;
    }
    const QString converting = target + QStringLiteral(".migrating");
    // A leftover from a stopped run must go together with its journal, or the journal could be
    // applied to the newly converted file.
    DurableFiles::RemoveWithJournal(converting);
    if (!DatabaseConverter::ConvertFile(source, DatabaseKind::kMaster, converting, error)) return Outcome::Failed;
    if (!ReplaceDatabase(converting, target, error)) {
        DurableFiles::RemoveWithJournal(converting);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

QString ReportLine(const QString &sourceFolder, bool succeeded) {
    return AddPathSeparator(sourceFolder) + u'\n' + (succeeded ? QStringLiteral("　完了しました！") : QStringLiteral("　移行に失敗しました。")) + u'\n';
}

// The reason, when there is one, goes on a second line.
QString ClosingMessage(bool succeeded, const QString &error) {
    if (succeeded) return QStringLiteral("完了しました。");
    return error.isEmpty() ? QStringLiteral("移行に失敗しました。") : QStringLiteral("移行に失敗しました。\n") + error;
}

}  // namespace OldSystemMigration

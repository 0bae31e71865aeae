/*
 * Keeps the numbered data folders and the catalogue in step: catalogue row n describes folder n,
 * while a folder's own title database holds its title in row 1. Opening a folder changes shared
 * state, namely Folders().datFolder, CurrentTitle() and CurrentOptions(), which reloading
 * refreshes without changing the folder. Copying and deleting first ask BusyReason, then change
 * the files and touch the catalogue last, so a false result can come after the files have changed.
 * Functions that open a title database close it again before they return.
 */
#include "maintenance/FolderList.h"

#include "cases/TitleRow.h"
#include "data/MduDBCom.h"
#include "data/OptionsStore.h"
#include "data/TableClasses.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "foundation/PathRoutines.h"
#include "foundation/clsOption.h"
#include "maintenance/DataFolders.h"
#include "maintenance/FolderTrash.h"

#include <QDir>
#include <QFile>

namespace FolderList {

namespace {

const QString kSection = QStringLiteral("FrmFile");
const QString kKey = QStringLiteral("pu_lnFileNo");

// Built on each call because appFolder is a run-time setting; a constant would be fixed during
// static initialisation.
QString frmIni() { return Folders().appFolder + QStringLiteral("Frm.Ini"); }

// Returns false so that a caller can set the message and leave in one statement; error may be
// null.
bool fail(QString *error, const QString &message) {
    if (error) *error = message;
    return false;
}

bool validNumber(int number) { return number >= 1 && number <= DataFolders::kLastFolderNumber; }

// The files directly in a folder, hidden ones (journals of other tools) included.
QStringList filesIn(const QString &folder) {
    // Gives bare names, so callers put the folder, with its closing slash, in front. A missing
    // folder gives an empty list, the same as an empty one.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString withoutSlash(const QString &folder) { return folder.endsWith(u'/') ? folder.chopped(1) : folder; }

// The columns carried from one title row to another. F_ROW is left out because source and target
// rows have different numbers.
const QStringList &titleValueColumns() {
    static const QStringList columns = {QStringLiteral("F_TITLE"), QStringLiteral("F_KEN_CODE"), QStringLiteral("F_KEN_NAME"),
                                        QStringLiteral("F_SIKU_CODE"), QStringLiteral("F_SIKU")};
    return columns;
}

// Row `row` of a title table; a missing row reads as empty. False when it could not be read:
// written on as empty, it would blank the title in the list.
bool readTitleRow(SqliteDatabase &db, int row, ClsTTitle *title, QString *error) {
    // F_ROW picks the row that ReadSecond looks for, so it has to be set first.
    title->SetCOLDATA(QStringLiteral("F_ROW"), row);
    ErrorInfo failure;
    if (title->ReadSecond(db, &failure)) return true;
    title->Clear();
    title->SetCOLDATA(QStringLiteral("F_ROW"), row);
    // ReadSecond also returns false when there is no such row; only a filled failure means that
    // the read went wrong.
    if (!failure.isError()) return true;
    return fail(error, QStringLiteral("%1 の表題を読み込めません。\r\n%2").arg(db.path(), failure.description));
}

// Catalogue row n takes the title values of `values` and keeps its own code (added when missing).
bool writeCatalogueRow(int number, const ClsTTitle &values, QString *error) {
    DatabasePtr catalogue;
    if (!OpenDatabaseByKind(catalogue, DataFolders::DatRoot(), DatabaseKind::kTitle, true))
        return fail(error, QStringLiteral("%1 の一覧を開けません。").arg(DataFolders::DatRoot()));
    ClsTTitle row;
    row.SetCOLDATA(QStringLiteral("F_ROW"), number);
    row.ReadSecond(*catalogue);
    // Only the listed columns are replaced; whatever else ReadSecond loaded into the row goes back
    // unchanged with UpdateSecond.
    for (const QString &column : titleValueColumns()) row.SetCOLDATA(column, values.COLDATA(column));
    const bool written = row.UpdateSecond(*catalogue);
    // Taken before CloseDatabase, since the message belongs to the connection being closed.
    const ErrorInfo failure = catalogue->lastError();
    CloseDatabase(catalogue, true);
    if (!written) return fail(error, QStringLiteral("一覧の %1 行目を書き込めません。%2").arg(number).arg(failure.description));
    return true;
}

}  // namespace

QList<CatalogueRow> ReadCatalogue(int row) {
    QList<CatalogueRow> rows;
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, DataFolders::DatRoot(), DatabaseKind::kTitle, true)) return rows;
    {
        // The inner block destroys the statement before CloseDatabase; SQLite does not fully close
        // a connection that still has unfinalized statements.
        SqliteStatement query = db->prepare(
            row == 0 ? QStringLiteral("SELECT F_ROW, F_TITLE, F_KEN_CODE, F_KEN_NAME FROM T_TITLE ORDER BY F_ROW")
                     : QStringLiteral("SELECT F_ROW, F_TITLE, F_KEN_CODE, F_KEN_NAME FROM T_TITLE WHERE F_ROW=? ORDER BY F_ROW"));
        // The query for row 0 has no placeholder, so there is nothing to bind.
        if (row != 0) query.bind(row);
        while (query.step())
            rows.append({static_cast<int>(query.integer(0)), query.text(1), static_cast<qint32>(query.integer(2)), query.text(3)});
    }
    CloseDatabase(db, true);
    return rows;
}

std::vector<bool> ExistingFolders() {
    // One element more than the highest number lets the folder number serve as the index; element
    // 0 stays false.
    std::vector<bool> exists(DataFolders::kLastFolderNumber + 1, false);
    const QStringList names = QDir(DataFolders::DatRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // Only four-character names count: "0012" marks folder 12, while "12" and "00012" are
        // passed over.
        if (name.size() != 4) continue;
        bool ok = false;
        const int number = name.toInt(&ok);
        // toInt also accepts a sign, so "+012" would read as 12; the digit test on the first
        // character keeps it out. "0000" fails validNumber.
        if (ok && validNumber(number) && name.at(0).isDigit()) exists[static_cast<size_t>(number)] = true;
    }
    return exists;
}

// The leading :: selects the global function that takes a path; inside this namespace the plain
// name means this one.
bool FolderExists(int number) { return validNumber(number) && ::FolderExists(DataFolders::FolderPath(number)); }

bool FolderHasFiles(int number) { return FolderExists(number) && !filesIn(DataFolders::FolderPath(number)).isEmpty(); }

int StoredFolderNumber() {
    bool ok = false;
    // The range is not checked here: a stored 10000 comes back as 10000, and OpenFolder refuses
    // it.
    const int number = ReadIniValue(kSection, kKey, frmIni(), QString()).trimmed().toInt(&ok);
    return ok ? number : 0;
}

void StoreFolderNumber(int number) { WriteIniValue(kSection, kKey, frmIni(), QString::number(number)); }

bool OpenFolder(int number, QString *error) {
    if (!validNumber(number))
        return fail(error, QStringLiteral("フォルダ番号は 1 から %1 までです。").arg(DataFolders::kLastFolderNumber));
    const QString folder = DataFolders::FolderPath(number);
    if (!::FolderExists(folder) && !CreateFolderPath(folder))
        return fail(error, QStringLiteral("%1 を作成できません。").arg(folder));
    // Set only once the folder exists, so a refused number or a failed creation leaves the current
    // folder as it was.
    Folders().datFolder = folder;
    ReadTitleRow(CurrentTitle(), folder, 1);
    LoadOptions(CurrentOptions(), folder);
    StoreFolderNumber(number);
    return true;
}

void ReloadCurrentFolder() {
    const QString folder = Folders().datFolder;
    if (folder.isEmpty() || !::FolderExists(folder)) return;
    ReadTitleRow(CurrentTitle(), folder, 1);
    LoadOptions(CurrentOptions(), folder);
}

QString BusyReason(int number) {
    // An empty result here means only that there is nothing to report, so callers check the number
    // themselves.
    if (!validNumber(number)) return QString();
    const QString folder = DataFolders::FolderPath(number);
    for (const QString &name : filesIn(folder)) {
        if (SqliteDatabase::isOpenElsewhere(folder + name))
            return QStringLiteral("%1 の %2 は他の画面で使用中です。画面を閉じてからやり直してください。").arg(withoutSlash(folder), name);
    }
    return QString();
}

bool CopyFolder(int source, int target, QString *error) {
    if (!validNumber(source) || !validNumber(target))
        return fail(error, QStringLiteral("フォルダ番号は 1 から %1 までです。").arg(DataFolders::kLastFolderNumber));
    // Without this test, clearing the target below would delete the source's own files.
    if (source == target) return fail(error, QStringLiteral("選択された行は同じです。"));
    const QString from = DataFolders::FolderPath(source);
    const QString to = DataFolders::FolderPath(target);
    if (!::FolderExists(from)) return fail(error, QStringLiteral("%1 がありません。").arg(withoutSlash(from)));
    // A database open in a screen may be half-written: copy and overwrite closed files only.
    for (int number : {source, target})
        if (const QString busy = BusyReason(number); !busy.isEmpty()) return fail(error, busy);
    if (!::FolderExists(to) && !CreateFolderPath(to)) return fail(error, QStringLiteral("%1 を作成できません。").arg(withoutSlash(to)));

    // Nothing of the target may survive: a journal left there would be applied to the copied files.
    for (const QString &name : filesIn(to))
        QFile::remove(to + name);
    // Success is judged by listing the folder again, so a file that vanished by other means does
    // not count as a failure.
    if (!filesIn(to).isEmpty()) return fail(error, QStringLiteral("%1 のファイルを削除できません。").arg(withoutSlash(to)));
    for (const QString &name : filesIn(from)) {
        // QFile::copy does not overwrite an existing file, so it relies on the target having been
        // emptied. The first failure ends the copy, and files copied before it stay.
        if (!QFile::copy(from + name, to + name))
            return fail(error, QStringLiteral("%1 を %2 に複写できません。").arg(from + name, withoutSlash(to)));
    }

    // The target's catalogue row takes the source's values and keeps its own code.
    ClsTTitle sourceRow;
    {
        // This block closes the catalogue before writeCatalogueRow opens it for itself. A source
        // without a catalogue row reads as empty, which empties the target's title values too.
        DatabasePtr catalogue;
        if (!OpenDatabaseByKind(catalogue, DataFolders::DatRoot(), DatabaseKind::kTitle, true))
            return fail(error, QStringLiteral("%1 の一覧を開けません。").arg(DataFolders::DatRoot()));
        const bool read = readTitleRow(*catalogue, source, &sourceRow, error);
        CloseDatabase(catalogue, true);
        if (!read) return false;
    }
    return writeCatalogueRow(target, sourceRow, error);
}

bool UpdateCatalogueRow(int number, QString *error) {
    // A missing folder or a number out of range counts as success, and its catalogue row is left
    // alone.
    if (!FolderExists(number)) return true;
    ClsTTitle folderRow;
    folderRow.SetCOLDATA(QStringLiteral("F_ROW"), 1);
    const QString folder = DataFolders::FolderPath(number);
    // Opened without creating it. If the folder has no title database at all, folderRow stays
    // without title values and the catalogue row is emptied to match.
    if (DatabasePtr own; OpenDatabaseByKind(own, folder, DatabaseKind::kTitle, false)) {
        const bool read = readTitleRow(*own, 1, &folderRow, error);
        CloseDatabase(own, true);
        if (!read) return false;
    } else if (const QString path = DatabasePathByKind(folder, DatabaseKind::kTitle); QFile::exists(path)) {
        // Held by another program or damaged, not missing: its title is kept in the list.
        return fail(error, QStringLiteral("%1 の表題を読み込めません。").arg(path));
    }
    return writeCatalogueRow(number, folderRow, error);
}

bool DeleteFolder(int number, QString *error) {
    if (!validNumber(number)) return fail(error, QString());
    if (const QString busy = BusyReason(number); !busy.isEmpty()) return fail(error, busy);
    const QString folder = DataFolders::FolderPath(number);
    // A folder already gone is no error: if an earlier call trashed it but failed on the
    // catalogue, calling again still removes the row.
    if (::FolderExists(folder) && !FolderTrash::Send(withoutSlash(folder), Folders().appFolder))
        return fail(error, QStringLiteral("%1 を削除できません。").arg(withoutSlash(folder)));

    DatabasePtr catalogue;
    if (!OpenDatabaseByKind(catalogue, DataFolders::DatRoot(), DatabaseKind::kTitle, true))
        return fail(error, QStringLiteral("%1 の一覧を開けません。").arg(DataFolders::DatRoot()));
    ClsTTitle row;
    row.SetCOLDATA(QStringLiteral("F_ROW"), number);
    const bool deleted = row.DeleteSecond(*catalogue);
    CloseDatabase(catalogue, true);
    if (!deleted) return fail(error, QStringLiteral("一覧の %1 行目を削除できません。").arg(number));
    return true;
}

}  // namespace FolderList

/*
 * Maps folder numbers to paths and creates numbered data folders. Create makes the folder and its
 * two databases first and enters the row in the catalogue last, so a failure on the way adds no
 * row for an unfinished folder.
 */
#include "maintenance/DataFolders.h"

#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFile>

namespace DataFolders {

QString DatRoot() { return Folders().appFolder + QStringLiteral("Dat/"); }

// Number 12 gives "Dat/0012/" below the application folder.
QString FolderPath(int number) { return DatRoot() + QStringLiteral("%1/").arg(number, 4, 10, QLatin1Char('0')); }

bool Create(int number, QString *error) {
    auto fail = [&](const QString &message) {
        if (error) *error = message;
        return false;
    };
    if (number < 1 || number > kLastFolderNumber)
        return fail(QStringLiteral("フォルダ番号は 1 から %1 までです。").arg(kLastFolderNumber));
    const QString folder = FolderPath(number);
    if (!CreateFolderPath(folder)) return fail(QStringLiteral("%1 を作成できません。").arg(folder));
    if (!CreateCaseDatabase(folder) || !CreateTitleDatabase(folder))
        return fail(QStringLiteral("%1 にデータベースを作成できません。").arg(folder));

    DatabasePtr catalogue;
    if (!OpenDatabaseByKind(catalogue, DatRoot(), DatabaseKind::kTitle, true))
        return fail(QStringLiteral("%1 の一覧を開けません。").arg(DatRoot()));
    ClsTTitle row;
    row.SetCOLDATA(QStringLiteral("F_ROW"), number);
    bool ok = false;
    {
        // Another program making the same folder at the same moment must not add a second row.
        SqliteTransaction transaction(*catalogue);
        // UpdateSecond runs only when ReadSecond finds no row, so repeating Create for a number
        // keeps its existing row.
        ok = transaction.isActive() && (row.ReadSecond(*catalogue) || row.UpdateSecond(*catalogue)) && transaction.commit();
    }
    // The block above has ended by now, so the transaction is gone before its connection closes.
    CloseDatabase(catalogue, true);
    if (!ok) return fail(QStringLiteral("%1 の一覧に行を追加できません。").arg(DatRoot()));
    return true;
}

QString FromArgument(const QString &given) {
    bool isNumber = false;
    const int number = given.toInt(&isNumber);
    // The range is not checked here, only in Create. A folder whose own name is a number can be
    // given as "./12", which does not parse as one.
    if (isNumber) return FolderPath(number);
    return AddPathSeparator(QDir(given).absolutePath());
}

}  // namespace DataFolders

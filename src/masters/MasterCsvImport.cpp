#include "masters/MasterCsvImport.h"

#include "data/TableClass.h"
#include "data/TableClasses.h"
#include "exchange/WizardProgress.h"
#include "foundation/ClsTextFile.h"
#include "foundation/ColumnValue.h"
#include "foundation/PathRoutines.h"
#include "masters/MstDatabase.h"
#include "masters/clsMstInfo.h"

#include <QDir>
#include <QFile>

#include <algorithm>

const QString MasterCsvImport::kFailuresHeading = QStringLiteral("次のマスタは取り込めなかったため、元のままです。");

namespace {

// The catalogue number a file name stands for, 0 for none.
int masterNamed(const QString &fileName) {
    // More than four characters are needed so that a name remains after the cut: "T_WAREKI.csv"
    // has 12 and leaves the 8 of "T_WAREKI".
    if (fileName.size() <= 4 || !fileName.endsWith(QStringLiteral("csv"), Qt::CaseInsensitive)) return 0;
    const QString name = fileName.left(fileName.size() - 4);
    for (int n = 1; n <= MstInfo().Count(); ++n)
        if (MstInfo().Key(n) == name || MstInfo().TableName(n) == name) return n;
    return 0;
}

// The records of a file as rows of the master's table; false when the file cannot be read.
bool readRecords(const QString &path, const QString &table, std::vector<ClsTMst> *rows, QString *why) {
    ClsTextFile file;
    if (!file.ReadOpenText(path)) {
        *why = QStringLiteral("'%1'がオープンできません。").arg(path);
        return false;
    }
    ClsTMst row(table);
    for (int number = 1; !file.EOFText(); ++number) {
        const QString line = file.FileReadGetLine();
        // Bytes that are no CP932 (read as marks) and NUL would be stored, and the master could
        // not be written out again: the file is refused.
        if (line.contains(QChar(0xFFFD)) || line.contains(QChar(0))) {
            *why = QStringLiteral("'%1' の %2 行目に Shift_JIS で保存できない文字があります。").arg(path).arg(number);
            return false;
        }
        const QStringList fields = ClsTextFile::SplitLine(line);
        bool coded = false;
        const qint32 code = fields.value(0).trimmed().toInt(&coded);
        // A record without its code cannot be stored as it was written: skipped.
        if (fields.size() < 3 || !coded || code == 0) continue;
        row.Clear();
        for (int column = 1; column <= row.ItemCount(); ++column)
            row.SetCOLDATA(column, column <= fields.size() ? ColumnValue::fromText(row.ColType(column), fields.at(column - 1))
                                                           : ColumnValue::emptyValue(row.ColType(column)));
        // The code as the column stores it must be the one read above (a NUL after the digits
        // ends one reading but not the other), or the row would be stored under code 0.
        if (row.Code() != code) continue;
        rows->push_back(row);
    }
    return true;
}

}  // namespace

QList<MasterCsvImport::MasterFile> MasterCsvImport::ListFolder(const QString &folder) {
    QList<MasterFile> files;
    if (folder.isEmpty()) return files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (const int master = masterNamed(name)) files.append({master, dir.filePath(name)});
    // The stable sort keeps the name order of entryList among files of one master. When one file
    // bears the Key and another the TableName, both stay listed and Run imports both, the later
    // replacing the rows of the earlier.
    std::stable_sort(files.begin(), files.end(), [](const MasterFile &a, const MasterFile &b) { return a.master < b.master; });
    return files;
}

bool MasterCsvImport::OpenDestination(const QString &folder, DatabasePtr &db) {
    db.reset();
    if (folder.isEmpty()) return false;
    const QString path = AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kMaster);
    // Only a missing file is created; an existing one keeps its rows and is brought up to date
    // below.
    if (!QFile::exists(path) && !CreateMstDatabase(folder)) return false;
    if (!OpenDatabaseFile(db, path, false)) {
        db.reset();
        return false;
    }
    return SynchroMstDatabase(*db);
}

bool MasterCsvImport::ImportMaster(SqliteDatabase &db, const MasterFile &file, QString *message) {
    const QString key = MstInfo().Key(file.master);
    const QString table = MstInfo().TableName(file.master);
    QString why;
    std::vector<ClsTMst> rows;
    // The file is read completely before the transaction begins, so an unreadable file never
    // reaches the DELETE.
    if (table.isEmpty() || !db.tableExists(table)) {
        why = QStringLiteral("テーブル %1 が見つかりません。").arg(table);
    } else if (readRecords(file.path, table, &rows, &why)) {
        SqliteTransaction transaction(db);
        bool stored = transaction.isActive() && db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
        for (std::size_t i = 0; stored && i < rows.size(); ++i) {
            stored = rows[i].Insert(db);
            if (!stored) {
                const ErrorInfo error = db.lastError();
                why = QStringLiteral("%1 行目 (内部ｺｰﾄﾞ %2) を登録できません。%3")
                          .arg(i + 1)
                          .arg(rows[i].Code())
                          .arg(error.isError() ? error.description : QString());
            }
        }
        // A master without its T_PROPATY row is still replaced; only its stamp is missing.
        if (stored) TouchMstUpdate(db, file.master);
        stored = stored && transaction.commit();
        if (stored) return true;
        // The reason is still empty when the transaction, the DELETE or the commit failed, so the
        // database's own error is used.
        if (why.isEmpty()) why = db.lastError().description;
    }
    *message = QStringLiteral("%1: %2").arg(key, why.trimmed());
    return false;
}

MasterCsvRun MasterCsvImport::Run(SqliteDatabase &db, const QList<MasterFile> &files, WizardProgress &progress) {
    MasterCsvRun run;
    progress.Begin(int(files.size()));
    for (const MasterFile &file : files) {
        // A break is looked for only between files, so no master is cut short by it.
        if (progress.Breaking()) {
            run.broken = true;
            break;
        }
        progress.Step(MstInfo().Key(file.master) + QStringLiteral(" を取り込んでいます..."));
        QString message;
        if (ImportMaster(db, file, &message)) ++run.done;
        else run.failures.append(message);
    }
    return run;
}

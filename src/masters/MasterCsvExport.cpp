/*
 * Writes masters of an open database to CSV files, one after the other. ExportMaster reads and
 * formats the whole table in memory and only then turns to the disk, so a row that cannot be
 * formatted stops the master before a file is begun. The catalogue number ties the steps together,
 * giving both the table to read and the Key that names the file. Run collects the reason of each
 * failure and goes on with the next master.
 */
#include "masters/MasterCsvExport.h"

#include "data/TableClass.h"
#include "data/TableClasses.h"
#include "exchange/WizardProgress.h"
#include "foundation/DurableFiles.h"
#include "foundation/PathRoutines.h"
#include "masters/clsMstInfo.h"

#include <QFile>
#include <QSaveFile>

const QString MasterCsvExport::kNoSourceMessage = QStringLiteral("取込元データが存在しません。");
const QString MasterCsvExport::kFailuresHeading = QStringLiteral("次のマスタは出力できませんでした（ファイルは作成していません）。");

QList<int> MasterCsvExport::ListMasters(const QString &search) {
    const QStringList words = search.split(u' ', Qt::SkipEmptyParts);
    QList<int> masters;
    for (int n = 1; n <= MstInfo().Count(); ++n) {
        const QString key = MstInfo().Key(n);
        // A search of nothing but spaces splits into no words and so lists every master, like an
        // empty one.
        bool wanted = words.isEmpty();
        for (const QString &word : words) wanted = wanted || key.contains(word);
        if (wanted) masters.append(n);
    }
    return masters;
}

bool MasterCsvExport::OpenSource(const QString &folder, DatabasePtr &db, QString *message) {
    // Dropped first, so that after a failure the caller does not still hold a database opened
    // earlier.
    db.reset();
    const QString path = AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kMaster);
    // Opening read only never makes the file: a mistyped folder gets no empty database.
    if (!folder.isEmpty() && QFile::exists(path)) db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly);
    if (db) return true;
    *message = kNoSourceMessage;
    return false;
}

QString MasterCsvExport::FileOf(const QString &folder, int master) {
    return AddPathSeparator(folder) + MstInfo().Key(master) + QStringLiteral(".csv");
}

bool MasterCsvExport::ExportMaster(SqliteDatabase &db, int master, const QString &folder, QString *message) {
    const QString key = MstInfo().Key(master);
    const QString table = MstInfo().TableName(master);
    if (table.isEmpty() || !db.tableExists(table)) {
        *message = QStringLiteral("%1: テーブル %2 が見つかりません。").arg(key, table);
        return false;
    }
    QByteArray lines, record;
    QString refusal;
    ClsTMst row(table);
    {
        // One state of the file for the whole master.
        SqliteReadSnapshot snapshot(db);
        // F_CODE comes last to settle the order of rows that agree in division, row number and
        // first column.
        SqliteStatement query =
            db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY F_KBN, F_ROW, F_COL1, F_CODE").arg(table));
        while (query.step()) {
            // The one row object serves all records; without this a value of the previous record
            // could stay in it.
            row.Clear();
            row.RsToObj(query);
            if (!ClsTextFile::FormatRecord(row, &record, &refusal)) {
                *message = QStringLiteral("%1: %2").arg(key, refusal);
                return false;
            }
            lines += record;
            // Each record ends in a line break, the last one too. A table without rows gives an
            // empty file, not a failure.
            lines += "\r\n";
        }
        // The loop ends in the same way after the last row and after an error, and a query that
        // could not be prepared never enters it. Without this check a partial or empty file would
        // pass for the whole master.
        if (query.failed() || !query.isValid()) {
            *message = QStringLiteral("%1: %2").arg(key, db.takeError(query).description);
            return false;
        }
    }
    // The file appears only complete; a failure leaves no half-written file behind.
    QSaveFile file(FileOf(folder, master));
    if (!file.open(QIODevice::WriteOnly)) {
        *message = QStringLiteral("%1: '%2'がオープンできません。").arg(key, file.fileName());
        return false;
    }
    // A short write skips the commit, and a QSaveFile destroyed without one discards its temporary
    // file and leaves the older file alone.
    if (file.write(lines) != lines.size() || !DurableFiles::Commit(file)) {
        *message = QStringLiteral("%1: %2 に書き込めません。%3").arg(key, file.fileName(), file.errorString());
        return false;
    }
    return true;
}

MasterCsvRun MasterCsvExport::Run(SqliteDatabase &db, const QList<int> &masters, const QString &folder, WizardProgress &progress) {
    MasterCsvRun run;
    progress.Begin(int(masters.size()));
    for (int master : masters) {
        // Asked only between masters: one that has begun is finished, and files already written
        // stay.
        if (progress.Breaking()) {
            run.broken = true;
            break;
        }
        progress.Step(MstInfo().Key(master) + QStringLiteral(" を出力しています..."));
        QString message;
        if (ExportMaster(db, master, folder, &message)) ++run.done;
        else run.failures.append(message);
    }
    return run;
}

#include "exchange/CsvCaseSetLoader.h"

#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "data/TableClass.h"
#include "exchange/CaseExchangeTables.h"
#include "foundation/ClsTextFile.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"

#include <QFile>
#include <QFileInfo>

QString CsvCaseSetLoader::ScratchFolder() {
    // Never a folder relative to wherever the program was started.
    return Folders().tmpFolder.isEmpty() ? Folders().appFolder + QStringLiteral("Tmp/") : Folders().tmpFolder;
}

bool CsvCaseSetLoader::Load(const QString &csvFolder, const QString &scratchFolder, Report *report, ErrorInfo *error) {
    *report = Report();
    const QString folder = AddPathSeparator(scratchFolder);
    if (folder.isEmpty() || QFileInfo(folder).isRelative()) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("作業フォルダが決まっていません。")};
        return false;
    }
    if (!FolderExists(folder) && !CreateFolderPath(folder)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 を作成できません。").arg(folder)};
        return false;
    }
    const QString path = folder + DatabaseKind::FileName(DatabaseKind::kCase);
    if (QFile::exists(path) && !QFile::remove(path)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 を削除できません。").arg(path)};
        return false;
    }
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, true)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 を作成できません。").arg(path)};
        return false;
    }
    bool ok = true;
    {
        SqliteTransaction transaction(*db);
        for (const TableDefinition *table : CaseExchangeTables::InOrder()) {
            const QString file = AddPathSeparator(csvFolder) + CaseExchangeTables::FileName(*table);
            if (csvFolder.trimmed().isEmpty() || !QFile::exists(file)) continue;
            ClsTextFile text;
            if (!text.ReadOpenText(file)) {
                if (error) *error = {DbError::kGeneral, QStringLiteral("%1 を読めません。%2").arg(file, text.LastError())};
                ok = false;
                break;
            }
            TableClass row(*table);
            // Each record is one line: the export takes every line break out of the texts.
            QByteArray record;
            while (text.FileReadEx(row) == ClsTextFile::kReadOk) {
                // No row has code 0: such a line (an empty one) is no record. Nor is one with bytes
                // that are no CP932 (read as marks) or NUL: the case could never be written out.
                if (row.Code() > 0 && ClsTextFile::FormatRecord(row, &record, nullptr) && row.Insert(*db)) ++report->loaded;
                else ++report->skipped;
            }
        }
        if (ok && !transaction.commit()) {
            if (error) *error = db->lastError();
            ok = false;
        }
    }
    CloseDatabase(db, false);
    return ok;
}

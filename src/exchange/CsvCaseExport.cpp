/*
 * Writes the rows of chosen cases to one CSV file per table, with all the files open side by side
 * while the cases are walked in order. Each is a QSaveFile, which collects its text apart from the
 * file it will replace, so a return before the commit loop at the end discards everything written.
 * The lists of files, prototypes and present flags share the index of the table list and must be
 * filled in the same pass.
 */
#include "exchange/CsvCaseExport.h"

#include "data/DbError.h"
#include "data/SqliteDatabase.h"
#include "data/TableClass.h"
#include "exchange/CaseExchangeTables.h"
#include "foundation/ClsTextFile.h"
#include "foundation/DurableFiles.h"
#include "foundation/PathRoutines.h"

#include <QSaveFile>

#include <memory>

namespace {

const QString kCode = QStringLiteral("F_CODE");
const QString kLinkCode = QStringLiteral("F_LINK_CODE");

// Has to be called before the file object is gone, as the reason comes from its errorString.
ErrorInfo WriteError(const QSaveFile &file) {
    return {DbError::kGeneral, QStringLiteral("%1 に書き込めません。%2").arg(file.fileName(), file.errorString())};
}

}  // namespace

bool CsvCaseExport::Export(SqliteDatabase &db, const std::vector<CaseListRow> &cases, const QString &dir, const ExchangeProgress &progress,
                           Outcome *outcome, ErrorInfo *error) {
    *outcome = Outcome();
    const std::vector<const TableDefinition *> &tables = CaseExchangeTables::InOrder();
    std::vector<std::unique_ptr<QSaveFile>> files;
    std::vector<TableClass> prototypes;
    std::vector<bool> present;  // a table the database lacks holds no rows of any case
    for (const TableDefinition *table : tables) {
        // Held by pointer because a QSaveFile can be neither copied nor moved into the vector.
        auto file = std::make_unique<QSaveFile>(AddPathSeparator(dir) + CaseExchangeTables::FileName(*table));
        // Opened without the Text flag, so the CP932 bytes and the CR LF added below reach the
        // file unchanged on each platform.
        if (!file->open(QIODevice::WriteOnly)) {
            if (error) *error = WriteError(*file);
            return false;  // the files opened so far are discarded with their objects
        }
        files.push_back(std::move(file));
        prototypes.emplace_back(*table);
        present.push_back(db.tableExists(prototypes.back().TableName()));
    }
    std::vector<TableClass> rows;
    QByteArray lines, record;
    QString refusal;
    for (int index = 0; index < int(cases.size()); ++index) {
        const CaseListRow &row = cases[size_t(index)];
        if (progress && !progress(index, row)) {
            // Leaves the loop but not the method: the cases finished so far are still committed.
            outcome->broken = true;
            break;
        }
        // A case is read whole as one state of the file, even while another window saves it.
        SqliteReadSnapshot snapshot(db);
        for (size_t t = 0; t < tables.size(); ++t) {
            // The case's own table comes first and is matched by F_CODE, the others by
            // F_LINK_CODE. For case 7 that is F_CODE = 7 in T_JIKEN, then F_LINK_CODE = 7 in
            // T_BAIKYAKU and the rest.
            const bool caseTable = t == 0;
            if (!present[t]) continue;
            if (!TableClass::ReadWhere(db, prototypes[t], caseTable ? kCode : kLinkCode, row.code, {kCode}, rows)) {
                if (error) *error = db.lastError();
                return false;
            }
            // The buffer is shared by all tables; without this, the previous table's lines would
            // run on into this file.
            lines.clear();
            for (const TableClass &stored : rows) {
                if (!ClsTextFile::FormatRecord(stored, &record, &refusal)) {
                    if (error)
                        *error = {DbError::kGeneral, QStringLiteral("%1 %2: %3").arg(ExchangeCaseList::ProgressText(row),
                                                                                     QString::fromLatin1(tables[t]->tableName), refusal)};
                    return false;
                }
                lines += record;
                lines += "\r\n";
            }
            // A short write counts as a failure too, since a truncated record must not be
            // committed.
            if (files[t]->write(lines) != lines.size()) {
                if (error) *error = WriteError(*files[t]);
                return false;
            }
        }
        // Reached only when every table of the case went through.
        ++outcome->written;
    }
    // Each file replaces its namesake only now, complete.
    for (const auto &file : files)
        if (!DurableFiles::Commit(*file)) {
            if (error) *error = WriteError(*file);
            return false;
        }
    return true;
}

/*
 * Lists the reports of an opened source database with their headers and imports chosen ones into a
 * data folder's case database. OpenSource has to succeed first, since ListReports and Import both
 * refuse to run while source_ is null. Listing joins three tables by hand: T_PROPATY gives the
 * reports, T_TREE the root node of each, T_HYODAI the header row of that node. Import gathers the
 * eras and the folder's title row before it opens the destination, then passes the report codes
 * one by one to a single AppraisalImport.
 */
#include "exchange/AppraisalImportJob.h"

#include "cases/TitleRow.h"
#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "exchange/AppraisalImport.h"
#include "exchange/AppraisalTexts.h"
#include "exchange/SourceDatabase.h"
#include "foundation/EraDate.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "masters/EraTable.h"

#include <QFileInfo>

AppraisalImportJob::AppraisalImportJob() = default;
AppraisalImportJob::~AppraisalImportJob() = default;

QString AppraisalImportJob::SourceFile(const QString &folderOrFile) {
    // Only an existing folder gets the file name added; any other path goes back unchanged, so
    // whether it can be opened is left to OpenSource.
    if (QFileInfo(folderOrFile).isDir()) return AddPathSeparator(folderOrFile) + QStringLiteral("QvHyoka.mdb");
    return folderOrFile;
}

bool AppraisalImportJob::OpenSource(const QString &folderOrFile, ErrorInfo *error) {
    // The former source goes first, so a failed open leaves none open rather than the old one
    // under a new folder.
    CloseSource();
    const QString file = SourceFile(folderOrFile);
    source_ = SourceDatabase::Open(file, error);
    // Kept with a closing slash because ListReports shows it as the place: a file
    // C:/data/QvHyoka.mdb gives C:/data/.
    sourceFolder_ = QFileInfo(file).absolutePath() + u'/';
    return source_ != nullptr;
}

void AppraisalImportJob::CloseSource() { source_.reset(); }

bool AppraisalImportJob::ListReports(QList<AppraisalReport> *reports, ErrorInfo *error) const {
    reports->clear();
    if (!source_) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("取込元のデータベースが開かれていません。")};
        return false;
    }
    // Reports in the trash folder say where they were deleted from and when.
    const bool trash = QFileInfo(sourceFolder_).canonicalFilePath() == QFileInfo(Folders().appFolder + QStringLiteral("Trash")).canonicalFilePath();
    const bool listed = source_->ReadRows(
        QStringLiteral("T_PROPATY"), {QStringLiteral("F_CODE"), QStringLiteral("F_KEY"), QStringLiteral("F_FOLDER"),
                                      QStringLiteral("F_UPDATE"), QStringLiteral("F_DELETE")},
        std::nullopt,
        [&](const QVariantList &row) {
            AppraisalReport report;
            report.code = row.at(0).toInt();
            report.name = row.at(1).toString();
            // The indexes follow the column list above: 2 is F_FOLDER, 3 F_UPDATE, 4 F_DELETE. A
            // change to that list must be carried through here.
            report.place = trash ? row.at(2).toString() : sourceFolder_;
            report.updated = trash ? row.at(4).toString() : row.at(3).toString();
            reports->append(report);
            return true;
        },
        error);
    if (!listed) return false;
    // The headers are looked up once the list is complete, so no read starts inside another's
    // visitor. An Access source answers these matched reads from memory after the first one per
    // table, which keeps a lookup per report cheap.
    for (AppraisalReport &report : *reports) {
        qint32 root = 0;
        bool found = false;
        const bool treeRead = source_->ReadRows(
            QStringLiteral("T_TREE"), {QStringLiteral("F_CODE"), QStringLiteral("F_BUKKEN_TYPE")},
            SourceDatabase::Match{QStringLiteral("F_LINK_CODE"), report.code},
            [&](const QVariantList &row) {
                // The first node of type 0 is taken as the root, and returning false ends the read
                // there. A null type also reads as 0.
                if (row.at(1).toInt() != 0) return true;
                root = row.at(0).toInt();
                found = true;
                return false;
            },
            error);
        if (!treeRead) return false;
        // Set before the lookups so that a report without a root node or header row still shows a
        // kind; it stays in the list with its court and case number empty.
        report.kind = AppraisalTexts::ReportKindText(0);
        if (!found) continue;
        const QStringList columns = {QStringLiteral("F_BUKKEN_CODE"), QStringLiteral("F_SAIBAN_NAME"), QStringLiteral("F_JIKEN_NENGO"),
                                     QStringLiteral("F_JIKEN_NEN"),   QStringLiteral("F_JIKEN_KIGO"),  QStringLiteral("F_JIKEN_NO"),
                                     QStringLiteral("F_HYOKA_NENGO"), QStringLiteral("F_HYOKA_NEN"),   QStringLiteral("F_HYOKA_TUKI"),
                                     QStringLiteral("F_HYOKA_HI"),    QStringLiteral("F_HYOKA_TYPE")};
        bool headed = false;
        const bool headerRead = source_->ReadRows(
            QStringLiteral("T_HYODAI"), columns, SourceDatabase::Match{QStringLiteral("F_LINK_CODE"), report.code},
            [&](const QVariantList &row) {
                // The match is by report only, so rows linked to other nodes of the same report
                // are passed over until the root's own row comes.
                if (row.at(0).toInt() != root) return true;
                report.court = row.at(1).toString();
                report.caseEra = row.at(2).toString();
                report.caseYear = row.at(3).toInt();
                report.caseSymbol = row.at(4).toString();
                report.caseNo = row.at(5).toString();
                report.appraisalEra = row.at(6).toString();
                report.appraisalYear = row.at(7).toInt();
                report.appraisalMonth = row.at(8).toInt();
                report.appraisalDay = row.at(9).toInt();
                report.kind = AppraisalTexts::ReportKindText(row.at(10).toInt());
                headed = true;
                return false;
            },
            error);
        if (!headerRead) return false;
        report.caseNumber = AppraisalTexts::CaseNumberText(report.caseEra, report.caseYear, report.caseSymbol, report.caseNo);
        report.appraisalDate = FormatEraDate(report.appraisalEra, report.appraisalYear, report.appraisalMonth, report.appraisalDay);
    }
    return true;
}

bool AppraisalImportJob::Import(const QString &folder, const QList<AppraisalReport> &reports,
                                const std::function<bool(int, const QString &)> &progress, Outcome *outcome, ErrorInfo *error) {
    *outcome = Outcome();
    if (!source_) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("取込元のデータベースが開かれていません。")};
        return false;
    }
    DatabasePtr masters;
    QList<EraRow> eras;
    ErrorInfo erasFailure;
    const QString masterFile = DatabasePathByKind(QStringLiteral("M"), DatabaseKind::kMaster);
    // A master that opens but cannot be read reports through erasFailure, and one that exists but
    // does not open is given an error below. With no master file at all, eras stays empty and the
    // run goes on.
    if (OpenDatabaseByKind(masters, QStringLiteral("M"), DatabaseKind::kMaster, false)) eras = LoadEraRows(*masters, &erasFailure);
    else if (QFileInfo::exists(masterFile))
        erasFailure = {DbError::kGeneral, QStringLiteral("%1 の和暦マスタを読み込めません。").arg(masterFile)};
    CloseDatabase(masters, false);
    // The Western dates of the cases come from the era master: without its rows they would be
    // stored as years of no era, over the case imported before.
    if (erasFailure.isError()) {
        // Leaving here, before the destination is opened, means a bad era master does not even
        // create a case database in the folder.
        if (error) *error = erasFailure;
        return false;
    }
    ClsTTitle title;
    ReadTitleRow(title, folder, 1);
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, true)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 のデータベースを開けません。").arg(folder)};
        return false;
    }
    AppraisalImport import(*source_, *db, title, eras);
    bool ok = true;
    for (int index = 0; index < reports.size(); ++index) {
        // Asked before the report is touched, so a stop never cuts an import in half. Stopping is
        // no error: ok stays true and broken tells the caller.
        if (progress && !progress(index, reports.at(index).caseNumber)) {
            outcome->broken = true;
            break;
        }
        // The first failure ends the run. As each earlier report was counted, outcome->imported is
        // then the index of the failed one: 2 when the third report fails.
        if (!import.ImportReport(reports.at(index).code, nullptr, error)) {
            ok = false;
            break;
        }
        ++outcome->imported;
    }
    // The loop is left with break, not return, so that success, stop and failure all pass through
    // this close.
    CloseDatabase(db, true);
    return ok;
}

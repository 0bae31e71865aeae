/*
 * Runs CaseCopier over a list of chosen cases, from one folder's case database to another's. Run
 * rejects identical folders, opens both databases, then asks the progress call before each case
 * and collects the failures as text. Its return value tells whether the run could start; how
 * single cases fared is in the outcome.
 */
#include "exchange/CaseCopyJob.h"

#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "exchange/CaseCopier.h"
#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFileInfo>

const QString CaseCopyJob::kSameFolderMessage = QStringLiteral("結合元と結合先に同じフォルダは指定できません。");

bool CaseCopyJob::SameFolder(const QString &a, const QString &b) {
    const QFileInfo first(a), second(b);
    // canonicalFilePath resolves links but is empty for a path that does not exist, so it is used
    // only when both exist; otherwise the cleaned absolute paths are compared.
    if (first.exists() && second.exists()) return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

bool CaseCopyJob::Run(const QString &sourceFolder, const QString &destinationFolder, const std::vector<CaseListRow> &cases,
                      const ExchangeProgress &progress, Outcome *outcome, ErrorInfo *error) {
    *outcome = Outcome();
    // Copying a case onto itself would first clear the rows it is about to read.
    if (SameFolder(sourceFolder, destinationFolder)) {
        if (error) *error = {DbError::kGeneral, kSameFolderMessage};
        return false;
    }
    DatabasePtr source, destination;
    if (!ExchangeCaseList::OpenToRead(sourceFolder, source, error)) return false;
    if (!FolderExists(destinationFolder)) CreateFolderPath(destinationFolder);
    if (!OpenDatabaseByKind(destination, destinationFolder, DatabaseKind::kCase, true)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 のデータベースを開けません。").arg(destinationFolder)};
        return false;
    }
    // One copier must serve the whole run: it remembers that old codes were cleared, and a new one
    // per case would wipe F_OLD_CODE of the cases copied before.
    CaseCopier copier(*source, *destination);
    for (int index = 0; index < int(cases.size()); ++index) {
        const CaseListRow &row = cases[size_t(index)];
        if (progress && !progress(index, row)) {
            // Cases already copied stay, as each was committed separately.
            outcome->broken = true;
            break;
        }
        ErrorInfo failure;
        if (copier.Copy(row.code, nullptr, &failure) == CaseCopier::Result::Copied) ++outcome->copied;
        else outcome->failures.append(ExchangeCaseList::ProgressText(row) + QStringLiteral(": ") + failure.description);
    }
    CloseDatabase(destination, true);
    return true;
}

#include "exchange/ExchangeCaseList.h"

#include "data/MduDBCom.h"
#include "exchange/AppraisalTexts.h"
#include "foundation/PathRoutines.h"

#include <QFile>

namespace ExchangeCaseList {

bool List(SqliteDatabase &db, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) {
    CaseListQuery query;
    query.condition = filter.condition;
    query.spansGroupsAndProperties = true;
    if (!ReadCaseList(db, query, *cases, error)) return false;
    if (filter.numberFrom.trimmed().isEmpty() && filter.numberTo.trimmed().isEmpty()) return true;
    std::erase_if(*cases, [&filter](const CaseListRow &row) {
        return !AppraisalTexts::CaseNumberInRange(filter.numberFrom, filter.numberTo, row.no);
    });
    return true;
}

bool ListFolder(const QString &folder, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) {
    cases->clear();
    if (folder.trimmed().isEmpty() || !FolderExists(folder) ||
        !QFile::exists(AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kCase)))
        return true;
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false)) {
        if (error) *error = {-1, QStringLiteral("%1 のデータベースを開けません。").arg(folder)};
        return false;
    }
    const bool listed = List(*db, filter, cases, error);
    CloseDatabase(db, false);
    return listed;
}

QString ProgressText(const CaseListRow &row) {
    return row.sibu + row.nengo + QString::number(row.nen) + row.kigo + row.no;
}

}  // namespace ExchangeCaseList

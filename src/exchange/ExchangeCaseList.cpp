/*
 * Reads the cases that an exchange run may take from a case database. The filter's condition goes
 * into the case list query, while its case-number range is applied afterwards to the rows the
 * query returned. ListFolder joins the steps for a folder: it gets a read-only connection from
 * OpenToRead, looks for the cases table and hands the database to List, so the connection lasts no
 * longer than the call.
 */
#include "exchange/ExchangeCaseList.h"

#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "exchange/AppraisalTexts.h"
#include "foundation/PathRoutines.h"

#include <QFileInfo>

namespace ExchangeCaseList {

bool List(SqliteDatabase &db, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) {
    CaseListQuery query;
    query.condition = filter.condition;
    query.spansGroupsAndProperties = true;
    if (!ReadCaseList(db, query, *cases, error)) return false;
    // The range test is skipped only when both ends are blank; a single end is enough to filter
    // the rows.
    if (filter.numberFrom.trimmed().isEmpty() && filter.numberTo.trimmed().isEmpty()) return true;
    std::erase_if(*cases, [&filter](const CaseListRow &row) {
        return !AppraisalTexts::CaseNumberInRange(filter.numberFrom, filter.numberTo, row.no);
    });
    return true;
}

bool OpenToRead(const QString &folder, std::unique_ptr<SqliteDatabase> &db, ErrorInfo *error) {
    // Cleared first, so that no earlier connection is left in db after a failure.
    db.reset();
    const QString path = AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kCase);
    if (folder.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 が見つかりません。").arg(path)};
        return false;
    }
    db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly, error);
    return db != nullptr;
}

bool ListFolder(const QString &folder, const ExchangeCaseFilter &filter, std::vector<CaseListRow> *cases, ErrorInfo *error) {
    cases->clear();
    // The same test as in OpenToRead, made beforehand because a missing file is an error there and
    // an empty list here.
    if (folder.trimmed().isEmpty() || !QFileInfo(AddPathSeparator(folder) + DatabaseKind::FileName(DatabaseKind::kCase)).isFile())
        return true;
    std::unique_ptr<SqliteDatabase> db;
    if (!OpenToRead(folder, db, error)) return false;
    // A database of another program under the same name holds no cases of ours.
    if (!db->tableExists(QStringLiteral("T_JIKEN"))) return true;
    return List(*db, filter, cases, error);
}

QString ProgressText(const CaseListRow &row) {
    return row.sibu + row.nengo + QString::number(row.nen) + row.kigo + row.no;
}

}  // namespace ExchangeCaseList

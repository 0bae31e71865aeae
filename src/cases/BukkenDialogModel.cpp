/*
 * Edits the key of a property row or of an income row, depending on the kind of the calling
 * screen. Open stores that kind first, because newRow, TableName and afterWrite choose by it
 * through IsIncomeRecord. It then loads the sale groups of the case and, when renaming, the
 * current key; Validate checks the entries and fillKey copies them into the row.
 */
#include "cases/BukkenDialogModel.h"

#include "cases/CaseRoutines.h"
#include "data/TableClasses.h"
#include "foundation/MessageSink.h"

// The caller's kind selects a whole family: 4 gives the same three entries as 3 or 5.
QStringList BukkenDialogModel::KindItems(int callerKind) {
    switch (callerKind) {
    case 2:
    case 10:
    case 12: return {QStringLiteral("2-土地"), QStringLiteral("10-件外敷地"), QStringLiteral("12-マンション敷地")};
    case 3:
    case 4:
    case 5: return {QStringLiteral("3-建物"), QStringLiteral("4-附属建物"), QStringLiteral("5-マンション")};
    case kIncomeKind: return {QStringLiteral("6-収益")};
    case 14: return {QStringLiteral("14-工場供用物件")};
    default: return {};
    }
}

QString BukkenDialogModel::TableName() const {
    return IsIncomeRecord() ? QStringLiteral("T_SHUEKI") : QStringLiteral("T_BUKKEN");
}

bool BukkenDialogModel::Open(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code, int callerKind) {
    // Everything is reset before the databases are opened, so a repeated or failed Open leaves no
    // groups or key of an earlier row.
    caseCode_ = caseCode;
    callerKind_ = callerKind;
    groups_.clear();
    groupCode = 0;
    bukkenNo.clear();
    edaNo = 0;
    kind = 0;
    if (!openDatabases(mode, folder) || !loadSaleGroups()) return false;
    if (mode != DialogMode::Rename) return true;
    std::unique_ptr<TableClass> row = newRow();
    if (!readForRename(*row, code)) return false;
    groupCode = row->Long(QStringLiteral("F_GROUP_CODE"));
    bukkenNo = row->Text(QStringLiteral("F_BUKKEN_NO"));
    edaNo = row->Long(QStringLiteral("F_EDA_NO"));
    kind = row->Long(QStringLiteral("F_BUKKEN_TYPE"));
    return true;
}

bool BukkenDialogModel::loadSaleGroups() {
    SqliteDatabase &db = *CaseDatabase();
    SqliteStatement query =
        db.prepare(QStringLiteral("SELECT F_GROUP, F_CODE FROM T_BAIKYAKU WHERE F_LINK_CODE=? ORDER BY F_GROUP, F_CODE"));
    query.bind(caseCode_);
    while (query.step()) groups_.append({query.text(0), static_cast<qint32>(query.integer(1))});
    // The loop also ends on an error, so failed tells a complete list from one cut short. A case
    // without sale groups succeeds with an empty list.
    if (query.isValid() && !query.failed()) return true;
    ReportError(db.takeError(query));
    return false;
}

bool BukkenDialogModel::Validate() const {
    if (groupCode == 0 || kind == 0) {
        // When both are missing, the sale group is the one blamed.
        blame(groupCode == 0 ? QStringLiteral("F_GROUP_CODE") : QStringLiteral("F_BUKKEN_TYPE"));
        ReportText(MessageKind::Warning, CaseMessages::kMissingInput);
        return false;
    }
    if (CheckName(bukkenNo)) return true;
    blame(QStringLiteral("F_BUKKEN_NO"));
    return false;
}

std::unique_ptr<TableClass> BukkenDialogModel::newRow() const {
    if (IsIncomeRecord()) return std::make_unique<ClsTShueki>();
    return std::make_unique<ClsTBukken>();
}

void BukkenDialogModel::fillKey(TableClass &row) const {
    row.SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
    row.SetCOLDATA(QStringLiteral("F_GROUP_CODE"), groupCode);
    row.SetCOLDATA(QStringLiteral("F_BUKKEN_NO"), bukkenNo);
    row.SetCOLDATA(QStringLiteral("F_EDA_NO"), edaNo);
    row.SetCOLDATA(QStringLiteral("F_BUKKEN_TYPE"), kind);
}

bool BukkenDialogModel::afterWrite(SqliteDatabase &db, const TableClass &row, qint32 previousGroup, ErrorInfo &error) {
    if (!IsIncomeRecord()) return true;
    // The sale groups keep the number of their income rows.
    const qint32 group = row.Long(QStringLiteral("F_GROUP_CODE"));
    if (!StoreIncomeRowCount(db, caseCode_, group, &error)) return false;
    // A row that moves from group 3 to group 5 changes two counts: 5 is stored first, then 3.
    // Without a move the first count is enough.
    return previousGroup == group || StoreIncomeRowCount(db, caseCode_, previousGroup, &error);
}

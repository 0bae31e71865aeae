/*
 * Supplies the sale-group steps of the shared new-record dialog: reading the stored name, checking
 * the entered one, filling the key and dating a new row. Open must come first, because it opens
 * the databases and stores the case code that fillKey and completeNewRow use. The base class's
 * Commit then calls the overrides.
 */
#include "cases/BaikyakuDialogModel.h"

#include "cases/CaseRoutines.h"
#include "data/TableClasses.h"
#include "masters/EraTable.h"

bool BaikyakuDialogModel::Open(DialogMode mode, const QString &folder, qint32 caseCode, qint32 code) {
    group.clear();
    caseCode_ = caseCode;
    if (!openDatabases(mode, folder)) return false;
    if (mode != DialogMode::Rename) return true;
    ClsTBaikyaku row;
    if (!readForRename(row, code)) return false;
    group = row.Text(QStringLiteral("F_GROUP"));
    return true;
}

bool BaikyakuDialogModel::Validate() const {
    // CheckName shows the warning itself, so only the column is named here, for the caller to find
    // through FaultColumn.
    if (CheckName(group)) return true;
    blame(QStringLiteral("F_GROUP"));
    return false;
}

std::unique_ptr<TableClass> BaikyakuDialogModel::newRow() const { return std::make_unique<ClsTBaikyaku>(); }

void BaikyakuDialogModel::fillKey(TableClass &row) const {
    row.SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
    row.SetCOLDATA(QStringLiteral("F_GROUP"), group);
}

// Runs after fillKey inside the commit's transaction, so the case's date also overwrites the one a
// replaced sale group lent to the new row.
void BaikyakuDialogModel::completeNewRow(TableClass &row) {
    ClsTJiken jiken;
    jiken.SetCode(caseCode_);
    if (!jiken.ReadPrimary(*CaseDatabase())) jiken.Clear();
    for (const char *column : {"F_HYOKA_NENGO", "F_HYOKA_NEN", "F_HYOKA_TUKI", "F_HYOKA_HI"})
        row.SetCOLDATA(QString::fromLatin1(column), jiken.COLDATA(QString::fromLatin1(column)));
    // The derived date follows the era columns it comes from; without the eras (no master, or
    // one that could not be read) the case's own is copied.
    ErrorInfo erasFailure;
    const QList<EraRow> eras = MasterDatabase() ? LoadEraRows(*MasterDatabase(), &erasFailure) : QList<EraRow>();
    const QString western =
        MasterDatabase() && !erasFailure.isError()
            ? EraToWesternDate(&eras, jiken.Text(QStringLiteral("F_HYOKA_NENGO")), jiken.Long(QStringLiteral("F_HYOKA_NEN")),
                               jiken.Long(QStringLiteral("F_HYOKA_TUKI")), jiken.Long(QStringLiteral("F_HYOKA_HI")))
            : jiken.Text(QStringLiteral("F_HYOKA_YYYYMMDD"));
    row.SetCOLDATA(QStringLiteral("F_HYOKA_YYYYMMDD"), western);
}

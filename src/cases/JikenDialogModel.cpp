/*
 * Supplies the case-specific steps that NewRecordDialogModel calls while it writes a key: an empty
 * T_JIKEN row, its key columns, the check of the entry and the removal of a replaced case. Open
 * has to come first, since it opens the databases and, for a rename, loads the stored key into the
 * public member key. The dialog edits that member, and Commit of the base class then works from
 * it.
 */
#include "cases/JikenDialogModel.h"

#include "cases/CaseRoutines.h"
#include "data/TableClasses.h"
#include "foundation/MessageSink.h"
#include "masters/EraTable.h"

#include <utility>

bool JikenDialogModel::Open(DialogMode mode, const QString &folder, qint32 code) {
    // Emptied before anything can fail, so that no key of an earlier case stays in the dialog.
    key = Key();
    if (!openDatabases(mode, folder)) return false;
    if (mode != DialogMode::Rename) return true;
    ClsTJiken row;
    if (!readForRename(row, code)) return false;
    key.saiban = row.Text(QStringLiteral("F_SAIBAN"));
    key.sibu = row.Text(QStringLiteral("F_SIBU"));
    key.nengo = row.Text(QStringLiteral("F_JIKEN_NENGO"));
    key.nen = row.Long(QStringLiteral("F_JIKEN_NEN"));
    key.kigo = row.Text(QStringLiteral("F_JIKEN_KIGO"));
    key.no = row.Text(QStringLiteral("F_JIKEN_NO"));
    return true;
}

bool JikenDialogModel::Validate() const {
    bool valid = true;
    const std::pair<const QString *, const char *> texts[] = {{&key.saiban, "F_SAIBAN"},
                                                             {&key.sibu, "F_SIBU"},
                                                             {&key.nengo, "F_JIKEN_NENGO"},
                                                             {&key.kigo, "F_JIKEN_KIGO"},
                                                             {&key.no, "F_JIKEN_NO"}};
    // The loop goes on after a failure, while blame keeps the first column. An empty court and a
    // symbol "a,b" give two warnings, and the fault column is F_SAIBAN.
    for (const auto &[text, column] : texts)
        if (!CheckName(*text)) {
            blame(QString::fromLatin1(column));
            valid = false;
        }
    if (!valid) return false;
    // 0 is the initial value of the year and counts as not entered.
    if (key.nen == 0) {
        blame(QStringLiteral("F_JIKEN_NEN"));
        ReportText(MessageKind::Warning, CaseMessages::kMissingInput);
        return false;
    }
    return true;
}

qint32 JikenDialogModel::WesternYear() const {
    return static_cast<qint32>(EraToWesternYear(MasterDatabase(), key.nengo, key.nen));
}

std::unique_ptr<TableClass> JikenDialogModel::newRow() const { return std::make_unique<ClsTJiken>(); }

void JikenDialogModel::fillKey(TableClass &row) const {
    row.SetCOLDATA(QStringLiteral("F_SAIBAN"), key.saiban);
    row.SetCOLDATA(QStringLiteral("F_SIBU"), key.sibu);
    row.SetCOLDATA(QStringLiteral("F_JIKEN_NENGO"), key.nengo);
    row.SetCOLDATA(QStringLiteral("F_JIKEN_NEN"), key.nen);
    row.SetCOLDATA(QStringLiteral("F_JIKEN_KIGO"), key.kigo);
    row.SetCOLDATA(QStringLiteral("F_JIKEN_NO"), key.no);
    // Derived from era and year, so it is written with them; a rename would otherwise leave the
    // old year behind.
    row.SetCOLDATA(QStringLiteral("F_JIKEN_YYYY"), WesternYear());
}

// Replaces the base version, which deletes through the found row alone. It runs inside the
// transaction of commitNew, which rolls back when this returns false.
bool JikenDialogModel::removeFound(TableClass &found, ErrorInfo &error) {
    // The case it replaces goes with all its sale groups, properties and valuation rows.
    return DeleteJikenRows(*CaseDatabase(), found.Code(), &error);
}

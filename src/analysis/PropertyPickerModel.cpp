/*
 * Reads the properties of one case into a list in memory and keeps track of the ticked ones. Load
 * comes first: it reads the rows, then adds labels and ticks, and the other methods work on that
 * list by row without going back to the database. Codes go in and out in the same comma-joined
 * form, so the result of TickedCodes can serve as the defaults of a later Load.
 */
#include "analysis/PropertyPickerModel.h"

#include "cases/CaseRoutines.h"
#include "data/SqliteDatabase.h"
#include "data/SqliteStatement.h"
#include "entry/BukkenKinds.h"
#include "entry/EntryRoutines.h"

#include <QStringList>

namespace {

// The kinds the entry screens show with an icon of their own.
QString iconOf(int kind) {
    // Two ranges of kinds, both ends included; this relies on the constants between the ends being
    // consecutive.
    const bool known = (kind >= BukkenKind::kHyoka && kind <= BukkenKind::kMan) ||
                       (kind >= BukkenKind::kHyojun && kind <= BukkenKind::kManSikiti);
    return known ? BukkenKindIcon(kind) : QString();
}

}  // namespace

bool PropertyPickerModel::Load(SqliteDatabase *db, qint32 caseCode, int kind, qint32 groupCode,
                               const QString &defaultCodes, ErrorInfo *error) {
    // Emptied before the early return below, so a call without a database or case does not keep
    // the previous case's entries.
    entries_.clear();
    defaultCodes_ = defaultCodes;
    if (!db || caseCode == 0) return true;
    QString sql = QStringLiteral("SELECT F_CODE, F_BUKKEN_TYPE FROM T_BUKKEN WHERE F_LINK_CODE=?");
    // Values are appended in the order their placeholders enter the SQL, since they are bound one
    // after another. Land in group 3 of case 7 binds 7, 2, 10, 12, 3.
    QVariantList values{caseCode};
    if (kind == BukkenKind::kToti) {
        sql += QStringLiteral(" AND F_BUKKEN_TYPE IN (?,?,?)");
        values += {BukkenKind::kToti, BukkenKind::kSikiti, BukkenKind::kManSikiti};
    } else {
        sql += QStringLiteral(" AND F_BUKKEN_TYPE=?");
        values.append(kind);
    }
    if (groupCode != 0) {
        sql += QStringLiteral(" AND F_GROUP_CODE=?");
        values.append(groupCode);
    }
    sql += QStringLiteral(" ORDER BY F_ROW, F_CODE");
    SqliteStatement query = db->prepare(sql);
    if (query.isValid())
        for (const QVariant &value : values) query.bind(value);
    while (query.isValid() && query.step()) {
        PropertyPickerEntry entry;
        entry.code = qint32(query.integer(0));
        entry.kind = int(query.integer(1));
        entry.icon = iconOf(entry.kind);
        entries_.push_back(entry);
    }
    // A failed step ends the loop just as the last row does, so failure is told apart here and the
    // rows read so far are dropped.
    if (!query.isValid() || query.failed()) {
        if (error) *error = LastDatabaseError(*db);
        entries_.clear();
        return false;
    }
    // Lets go of the finished row query before BukkenLabel is called with the same database.
    query = SqliteStatement();
    for (PropertyPickerEntry &entry : entries_) entry.label = BukkenLabel(*db, entry.code);
    if (!defaultCodes.isEmpty()) {
        // Parts are compared as whole texts: "15" does not tick code 5, and a blank after a comma
        // would keep its code from matching.
        const QStringList parts = defaultCodes.split(u',');
        for (PropertyPickerEntry &entry : entries_) entry.ticked = parts.contains(QString::number(entry.code));
    }
    return true;
}

void PropertyPickerModel::SetTicked(int row, bool ticked) {
    if (row >= 0 && row < int(entries_.size())) entries_[size_t(row)].ticked = ticked;
}

QString PropertyPickerModel::TickedCodes() const {
    QStringList codes;
    for (const PropertyPickerEntry &entry : entries_)
        if (entry.ticked) codes.append(QString::number(entry.code));
    return codes.join(u',');
}

std::optional<QString> PropertyPickerModel::SelectedCode(int row) const {
    if (row < 0 || row >= int(entries_.size())) return std::nullopt;
    return QString::number(entries_[size_t(row)].code);
}

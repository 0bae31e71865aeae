/*
 * Copies one case between two SQLite databases by reading its case row and detail rows into
 * memory, then writing them under new codes in a single transaction. Copy first finds or inserts
 * the destination's case row, deletes the detail rows linked to it and hands out codes for the
 * rows read; only then does it rewrite references and insert. The map in each TableCopy leads from
 * old codes to new ones, so the numbering has to be finished before the first rewrite.
 * CopyCaseRenumbered wraps this for two folders and opens the databases itself.
 */
#include "exchange/CaseCopier.h"

#include "data/DbError.h"
#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "data/TableClasses.h"
#include "entry/EntryRoutines.h"
#include "exchange/CaseExchangeTables.h"
#include "exchange/ExchangeCaseList.h"
#include "foundation/CrashPoint.h"

#include <QHash>

#include <optional>

#include <vector>

namespace {

const QString kCode = QStringLiteral("F_CODE");
const QString kLinkCode = QStringLiteral("F_LINK_CODE");
const QString kGroupCode = QStringLiteral("F_GROUP_CODE");
const QString kPropertyCode = QStringLiteral("F_BUKKEN_CODE");
const QString kLotCode = QStringLiteral("F_HYOJUN_CODE");
const QString kOldCode = QStringLiteral("F_OLD_CODE");

// Source codes of one table and the codes their copies get.
using CodeMap = QHash<qint32, qint32>;

// A reference through the copies: 0 stays 0, and a code that matches no copied row becomes 0.
qint32 Mapped(const CodeMap &map, qint32 code) { return code == 0 ? 0 : map.value(code, 0); }

// The rows of one detail table that hang on the source case, and the codes their copies get.
struct TableCopy {
    // Points into the shared table list and is not owned here.
    const TableDefinition *table;
    std::vector<TableClass> rows;
    // Stays empty until the destination's old rows are deleted and the new codes are handed out.
    CodeMap codes;
};

QString TableNameOf(const TableDefinition &table) { return QString::fromLatin1(table.tableName); }

}  // namespace

CaseCopier::CaseCopier(SqliteDatabase &source, SqliteDatabase &destination) : source_(source), destination_(destination) {}

CaseCopier::Result CaseCopier::Copy(qint32 sourceCode, qint32 *destinationCode, ErrorInfo *error) {
    auto fail = [&](SqliteDatabase &db) {
        // The general message stands in when the database itself reports no error, so a caller
        // that passes error gets a reason either way.
        if (error) *error = db.lastError().isError() ? db.lastError() : ErrorInfo{DbError::kGeneral, QStringLiteral("事件を複写できません。")};
        return Result::Failed;
    };
    std::optional<SqliteReadSnapshot> snapshot(std::in_place, source_);  // the case read whole, as one state of the source
    ClsTJiken kase;
    kase.SetCode(sourceCode);
    if (!kase.ReadPrimary(source_)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("事件（連番 %1）が見つかりません。").arg(sourceCode)};
        return Result::Missing;
    }
    // Everything is read before anything is written, so that every reference, forward ones too
    // (a lot's lands, a site's referenced property), resolves through the copies.
    const std::vector<const TableDefinition *> &tables = CaseExchangeTables::InOrder();
    std::vector<TableCopy> details;
    // Starts at 1 because entry 0 is T_JIKEN, already read into kase.
    for (size_t t = 1; t < tables.size(); ++t) {
        TableCopy copy{tables[t], {}, {}};
        const TableClass prototype(*tables[t]);
        if (source_.tableExists(prototype.TableName()) &&
            !TableClass::ReadWhere(source_, prototype, kLinkCode, sourceCode, {kCode}, copy.rows))
            return fail(source_);
        // A table the source lacks is added too, with no rows: detail() can then find it, and the
        // destination's rows of that table are still deleted.
        details.push_back(std::move(copy));
    }
    // The rows are in memory now, so the source's read snapshot need not last through the writing.
    snapshot.reset();
    // The name must be that of a detail table in the list; any other runs into Q_UNREACHABLE,
    // which is undefined behaviour.
    auto detail = [&details](const char *name) -> TableCopy & {
        for (TableCopy &copy : details)
            if (qstrcmp(copy.table->tableName, name) == 0) return copy;
        Q_UNREACHABLE();
    };

    SqliteTransaction transaction(destination_);
    if (!oldCodesCleared_) {
        // Old codes mean something only for the rows of this run.
        for (const TableDefinition *table : tables) {
            const QString name = TableNameOf(*table);
            // A column index of 0 means that the definition has no such column. The file is asked
            // as well, because its table may be absent or lack the column.
            if (table->indexOf(kOldCode) == 0 || !destination_.tableExists(name) || !destination_.hasColumn(name, kOldCode)) continue;
            if (!destination_.exec(QStringLiteral("UPDATE %1 SET F_OLD_CODE=NULL WHERE F_OLD_CODE IS NOT NULL").arg(name)))
                return fail(destination_);
        }
    }

    // The case: one the destination has already keeps its own row.
    ClsTJiken existing = kase;
    qint32 caseCode = 0;
    if (existing.ReadSecond(destination_)) {
        caseCode = existing.Code();
        SqliteStatement mark = destination_.cached(QStringLiteral("UPDATE T_JIKEN SET F_OLD_CODE=? WHERE F_CODE=?"));
        mark.bind(sourceCode);
        mark.bind(caseCode);
        if (!mark.exec()) return fail(destination_);
    } else {
        // With 40 as the highest code in T_JIKEN, the new case gets 41.
        caseCode = MaxCode(destination_, QStringLiteral("T_JIKEN")) + 1;
        kase.SetCode(caseCode);
        kase.SetCOLDATA(kOldCode, sourceCode);
        if (!kase.Insert(destination_)) return fail(destination_);
    }

    // The case's rows in the destination give way to the source's.
    for (TableCopy &copy : details) {
        const QString name = TableNameOf(*copy.table);
        if (!destination_.tableExists(name)) continue;
        // Deleting comes before the numbering, so the highest code found below counts only rows
        // that stay.
        SqliteStatement remove = destination_.cached(QStringLiteral("DELETE FROM %1 WHERE F_LINK_CODE=?").arg(name));
        remove.bind(caseCode);
        if (!remove.exec()) return fail(destination_);
    }
    for (TableCopy &copy : details) {
        // With 40 as the highest code left, rows read as 7 and 9 become 41 and 42. The tables are
        // all numbered before any row is inserted, since a lot refers to properties that are
        // written after it.
        qint32 next = MaxCode(destination_, TableNameOf(*copy.table));
        for (const TableClass &row : copy.rows) copy.codes.insert(row.Code(), ++next);
    }
    // These references stay valid because details gets no further elements from here on.
    const CodeMap &groups = detail("T_BAIKYAKU").codes;
    const CodeMap &lots = detail("T_HYOJUN").codes;
    const CodeMap &properties = detail("T_BUKKEN").codes;

    for (TableCopy &copy : details) {
        const QString name = TableNameOf(*copy.table);
        const bool hasOldCode = copy.table->indexOf(kOldCode) != 0;
        for (TableClass &row : copy.rows) {
            // Kept before SetCode overwrites it: both the map lookup and F_OLD_CODE need the
            // source's code.
            const qint32 oldCode = row.Code();
            row.SetCode(copy.codes.value(oldCode));
            row.SetCOLDATA(kLinkCode, caseCode);
            if (hasOldCode) row.SetCOLDATA(kOldCode, oldCode);
            if (name == QLatin1String("T_HYOJUN")) {
                // The source's group code is held here because the test below compares it with
                // F_BUKKEN_CODE. With group 3 copied as 12, a lot holding 3 in both columns ends
                // with 12 in both; a differing property code is left as read.
                const qint32 group = row.Long(kGroupCode);
                // A lot typed on the coefficient screen keeps its sale group here too.
                if (row.Long(kPropertyCode) == group && groups.contains(group)) row.SetCOLDATA(kPropertyCode, groups.value(group));
                row.SetCOLDATA(kGroupCode, Mapped(groups, group));
                // Lands without a copy drop out of the list instead of leaving a 0: for codes 5, 8
                // and 6, with 5 copied as 21, 6 as 22 and 8 not copied, the text becomes "21,22".
                QStringList lands;
                for (qint32 land : PropertyCodes(row.Text(QStringLiteral("F_TOTI_BUKKEN_CODES"))))
                    if (const qint32 mapped = Mapped(properties, land)) lands.append(QString::number(mapped));
                row.SetCOLDATA(QStringLiteral("F_TOTI_BUKKEN_CODES"), lands.join(u','));
            } else if (name == QLatin1String("T_BUKKEN")) {
                row.SetCOLDATA(kGroupCode, Mapped(groups, row.Long(kGroupCode)));
                row.SetCOLDATA(kLotCode, Mapped(lots, row.Long(kLotCode)));
            } else if (name == QLatin1String("T_SHUEKI")) {
                row.SetCOLDATA(kGroupCode, Mapped(groups, row.Long(kGroupCode)));
            } else if (name != QLatin1String("T_BAIKYAKU")) {  // individual factors, construction lines, sites
                // T_KOBETU, T_KENTIKU and T_SIKITI come here. A table newly added to the exchange
                // list would too, and its F_BUKKEN_CODE would be mapped as a property.
                row.SetCOLDATA(kPropertyCode, Mapped(properties, row.Long(kPropertyCode)));
                if (name == QLatin1String("T_SIKITI")) {
                    row.SetCOLDATA(QStringLiteral("F_SANSHO_BUKKEN_CODE"), Mapped(properties, row.Long(QStringLiteral("F_SANSHO_BUKKEN_CODE"))));
                    row.SetCOLDATA(kLotCode, Mapped(lots, row.Long(kLotCode)));
                }
            }
            if (!row.Insert(destination_)) return fail(destination_);
        }
        // Sits inside the open transaction, with properties inserted and the later tables still to
        // come.
        if (name == QLatin1String("T_BUKKEN")) CrashPoint("case-copy:properties-written");
    }
    if (!transaction.commit()) return fail(destination_);
    // Set only after the commit: if the first case fails, its clearing is undone with it and the
    // next Copy must clear again.
    oldCodesCleared_ = true;
    if (destinationCode) *destinationCode = caseCode;
    return Result::Copied;
}

bool CopyCaseRenumbered(const QString &sourceFolder, const QString &destinationFolder, qint32 caseCode, ErrorInfo *error) {
    DatabasePtr source, destination;
    // The source is opened first, so a source that cannot be opened does not cause a destination
    // database to be created.
    if (!ExchangeCaseList::OpenToRead(sourceFolder, source, error)) return false;
    if (!OpenDatabaseByKind(destination, destinationFolder, DatabaseKind::kCase, true)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 のデータベースを開けません。").arg(destinationFolder)};
        return false;
    }
    const bool copied = CaseCopier(*source, *destination).Copy(caseCode, nullptr, error) == CaseCopier::Result::Copied;
    CloseDatabase(destination, true);
    return copied;
}

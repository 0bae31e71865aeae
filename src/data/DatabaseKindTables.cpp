/*
 * Lists the table objects that belong to a kind of database file and checks a file against that
 * list. TableClassesOfKind picks the classes by comparing the kind string; MissingTablesAndColumns
 * walks them, asking the database first for the table and then for its columns.
 */
#include "data/DatabaseKindTables.h"

#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "masters/clsMstInfo.h"

std::vector<std::unique_ptr<TableClass>> TableClassesOfKind(const QString &kind) {
    std::vector<std::unique_ptr<TableClass>> tables;
    if (kind == DatabaseKind::kCase) {
        tables.push_back(std::make_unique<ClsTJiken>());
        tables.push_back(std::make_unique<ClsTBaikyaku>());
        tables.push_back(std::make_unique<ClsTBukken>());
        tables.push_back(std::make_unique<ClsTKobetu>());
        tables.push_back(std::make_unique<ClsTKentiku>());
        tables.push_back(std::make_unique<ClsTShueki>());
        tables.push_back(std::make_unique<ClsTHyojun>());
        tables.push_back(std::make_unique<ClsTSikiti>());  // its definition carries the index "F_LINK_CODE"
    } else if (kind == DatabaseKind::kTitle) {
        tables.push_back(std::make_unique<ClsTTitle>());
    } else if (kind == DatabaseKind::kOptions) {
        tables.push_back(std::make_unique<ClsTOption>());
    } else if (kind == DatabaseKind::kMaster || kind == DatabaseKind::kOtherMaster) {
        tables.push_back(std::make_unique<ClsTProp>());
        const clsMstInfo &info = MstInfo();
        // Master tables are numbered from 1 and taken from MstInfo(), so a table added there is
        // checked as well.
        for (int n = 1; n <= info.Count(); ++n) tables.push_back(std::make_unique<ClsTMst>(info.TableName(n)));
    } else {
        // An unknown kind gets an empty list, without even ClsTVer, so MissingTablesAndColumns
        // reports nothing for it.
        return tables;
    }
    tables.push_back(std::make_unique<ClsTVer>());
    return tables;
}

QStringList MissingTablesAndColumns(SqliteDatabase &db, const QString &kind) {
    QStringList missing;
    db.schemaChanged();
    for (const auto &table : TableClassesOfKind(kind)) {
        if (!db.tableExists(table->TableName())) {
            missing.append(QStringLiteral("%1: no table").arg(table->TableName()));
            // A missing table gives one line; its columns are not listed too.
            continue;
        }
        const QStringList present = db.columnsOf(table->TableName());
        // Columns count from 1, and contains() compares the names with regard to case.
        for (int column = 1; column <= table->ItemCount(); ++column)
            if (!present.contains(table->ColName(column)))
                missing.append(QStringLiteral("%1: no column %2").arg(table->TableName(), table->ColName(column)));
    }
    return missing;
}

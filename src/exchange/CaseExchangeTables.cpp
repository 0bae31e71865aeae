/*
 * Gives the case copy and the CSV exchange one common list of tables and the file names that go
 * with it.
 */
#include "exchange/CaseExchangeTables.h"

#include "data/TableDefinitions.h"

namespace CaseExchangeTables {

const std::vector<const TableDefinition *> &InOrder() {
    // T_JIKEN must stay first: CaseCopier and CsvCaseExport take entry 0 as the case itself.
    static const std::vector<const TableDefinition *> tables = {
        &TableDefinitions::T_JIKEN(),  &TableDefinitions::T_BAIKYAKU(), &TableDefinitions::T_HYOJUN(), &TableDefinitions::T_BUKKEN(),
        &TableDefinitions::T_KOBETU(), &TableDefinitions::T_KENTIKU(),  &TableDefinitions::T_SHUEKI(), &TableDefinitions::T_SIKITI(),
    };
    return tables;
}

QString FileName(const TableDefinition &table) { return QString::fromLatin1(table.tableName) + QStringLiteral(".csv"); }

}  // namespace CaseExchangeTables

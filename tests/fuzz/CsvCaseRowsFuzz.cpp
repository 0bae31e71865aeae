// One file of a CSV set read line by line into its case table, as the set's loader reads it,
// but into a scratch database made once per process and rolled back after each input, so that
// many more lines are tried than CsvCaseSetFuzz can. The first byte chooses the table; every
// row stored reads back from the database as the record it was read from.
#include "FuzzSupport.h"

#include "data/MduDBCom.h"
#include "data/SqliteDatabase.h"
#include "data/TableClass.h"
#include "exchange/CaseExchangeTables.h"
#include "foundation/ClsTextFile.h"
#include "foundation/ColumnValue.h"

#include <QDir>

namespace {

SqliteDatabase &ScratchDatabase() {
    static DatabasePtr db = [] {
        const QString folder = FuzzSupport::ScratchFolder() + QStringLiteral("rows/");
        DatabasePtr opened;
        if (!QDir().mkpath(folder) || !CreateCaseDatabase(folder) ||
            !OpenDatabaseFile(opened, folder + DatabaseKind::FileName(DatabaseKind::kCase), false))
            FuzzSupport::Fail(__FILE__, __LINE__, "CreateCaseDatabase", QStringLiteral("no scratch case database"));
        return opened;
    }();
    return *db;
}

QString Shown(const QByteArray &record) { return QString::fromLatin1(record.toPercentEncoding(" ,\"")); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const auto &tables = CaseExchangeTables::InOrder();
    const TableDefinition &table = *tables[data[0] % tables.size()];
    const QString path = FuzzSupport::WriteScratchFile(CaseExchangeTables::FileName(table), FuzzSupport::Bytes(data + 1, size - 1));
    SqliteDatabase &db = ScratchDatabase();
    FUZZ_CHECK(db.exec(QStringLiteral("BEGIN")), "no transaction: " + db.lastError().description);

    ClsTextFile text;
    FUZZ_CHECK(text.ReadOpenText(path), "the file cannot be opened");
    TableClass row(table);
    int lines = 0;
    while (lines < 200 && text.FileReadEx(row) == ClsTextFile::kReadOk) {
        ++lines;
        if (row.Code() <= 0 || !row.Insert(db)) continue;
        // What was stored is what an export of the case writes again.
        TableClass stored(table);
        stored.SetCode(row.Code());
        FUZZ_CHECK(stored.ReadPrimary(db), "a stored row cannot be read back");
        QByteArray before, after;
        QString why;
        if (!ClsTextFile::FormatRecord(row, &before, &why)) continue;  // a text CP932 cannot hold
        FUZZ_CHECK(ClsTextFile::FormatRecord(stored, &after, &why), "a stored row cannot be written: " + why);
        // Column by column: numbers by value (the engine keeps no sign of a zero), texts exactly.
        for (int column = 1; column <= row.ItemCount(); ++column) {
            const QString type = row.ColType(column);
            const bool same = ColumnValue::isTextType(type)
                                  ? row.COLDATA(column).toString() == stored.COLDATA(column).toString()
                                  : ColumnValue::toNumber(row.COLDATA(column)) == ColumnValue::toNumber(stored.COLDATA(column));
            FUZZ_CHECK(same, row.ColName(column) + ": read " + Shown(before) + "\n  stored " + Shown(after));
        }
    }
    FUZZ_CHECK(db.exec(QStringLiteral("ROLLBACK")), "no rollback: " + db.lastError().description);
    return 0;
}

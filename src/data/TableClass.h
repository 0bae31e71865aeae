#pragma once

#include "data/SqliteDatabase.h"
#include "data/TableDefinition.h"
#include "foundation/ClsTextFile.h"
#include "foundation/TextRecordRow.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <vector>

// One row of a table in memory, with the table's column definitions. Reads and writes single
// rows by the primary key (F_CODE) or the business key ("SecondKey"), creates and extends its
// table, and converts the row to and from text records. Every table class is this class over
// its own definition; key operations return false on any database error without a message.
class TableClass : public TextRecordRow {
public:
    explicit TableClass(const TableDefinition &definition);
    ~TableClass() override;
    TableClass(const TableClass &other);
    TableClass &operator=(const TableClass &other);
    // Lets a vector of rows grow without copying every value; a row moved from holds no values
    // until another row is assigned to it.
    TableClass(TableClass &&other) noexcept;
    TableClass &operator=(TableClass &&other) noexcept;

    const TableDefinition &Definition() const { return *definition_; }
    QString TableName() const { return tableName_; }
    // Only master tables are named per object.
    void SetTableName(const QString &name) { tableName_ = name; }

    // Columns: a number is the column number; a name is looked up exactly and, when no column
    // bears it, resolves to ItemCount() + 1.
    int ItemCount() const override { return definition_->columnCount(); }
    int ColIndex(const QString &name) const;
    bool CheckIndex(int column) const { return column >= 1 && column <= ItemCount(); }
    bool CheckIndex(const QString &name) const { return CheckIndex(ColIndex(name)); }
    QString ColName(int column) const;
    QString ColTitle(int column) const;
    QString ColType(int column) const override;
    int ColTypeDB(int column) const;
    int FieldLength(int column) const;
    int FieldDBLength(int column) const;
    QVariant DefaultValue(int column) const;

    // Reading outside 1..ItemCount gives a null QVariant; writing there does nothing.
    QVariant COLDATA(int column) const override;
    QVariant COLDATA(const QString &name) const { return COLDATA(ColIndex(name)); }
    void SetCOLDATA(int column, const QVariant &value) override;
    void SetCOLDATA(const QString &name, const QVariant &value) { SetCOLDATA(ColIndex(name), value); }

    // Typed reads of a column by name.
    qint32 Long(const QString &name) const;
    double Number(const QString &name) const;
    QString Text(const QString &name) const;
    qint32 Code() const { return Long(QStringLiteral("F_CODE")); }
    void SetCode(qint32 code) { SetCOLDATA(1, code); }

    // Empty values by type, then the class's starting values (or each column's default).
    virtual void Clear();
    void CheckClass() {}

    // Records: the row from a statement whose columns are named as the table's; columns the
    // statement lacks keep their value.
    bool RsToObj(const SqliteStatement &statement);
    // The columns of this definition that the table in db has, in column order.
    QStringList StoredColumns(SqliteDatabase &db) const;

    // False both for no row and for a read that failed (another program's lock, a damaged page):
    // error, when given, tells them apart (no error for no row).
    bool ReadPrimary(SqliteDatabase &db, ErrorInfo *error = nullptr);
    bool ReadSecond(SqliteDatabase &db, ErrorInfo *error = nullptr);
    // Every row whose column `column` holds value, in the order of the columns orderBy and then
    // F_CODE, read with one statement into rows as ReadPrimary reads one: columns the file lacks
    // keep their starting values, and order columns the file lacks are left out. Both names are
    // columns of Row's definition; false (and no rows) for any other name, for a class that does
    // not read by code, or on a database error.
    template <typename Row>
    static bool ReadWhere(SqliteDatabase &db, const QString &column, const QVariant &value, const QStringList &orderBy,
                          std::vector<Row> &rows);
    // The same for the rows of any table: each starts as a copy of prototype.
    static bool ReadWhere(SqliteDatabase &db, const TableClass &prototype, const QString &column, const QVariant &value,
                          const QStringList &orderBy, std::vector<TableClass> &rows);
    bool UpdatePrimary(SqliteDatabase &db);
    // Writes under the business key: a new row gets MaxCode + 1, a found one keeps its code.
    bool UpdateSecond(SqliteDatabase &db);
    // Edits the existing row of the row's F_CODE; never adds one.
    bool UpdateRec(SqliteDatabase &db);
    // Adds the row under its own F_CODE; false, changing nothing, when that code is taken.
    bool Insert(SqliteDatabase &db) { return writeRow(db, 0, true); }
    bool DeletePrimary(SqliteDatabase &db);
    bool DeleteSecond(SqliteDatabase &db);
    // Another row (other F_CODE) has the same business key.
    bool CheckSonzai(SqliteDatabase &db);
    bool ReadOldCode(SqliteDatabase &db);

    bool CreateTable(SqliteDatabase &db);
    // Adds every column of the definition that the table lacks; existing ones are never changed.
    bool SynchroTable(SqliteDatabase &db);

    // Text records of this row.
    bool ReadOpenText(const QString &path);
    bool WriteOpenText(const QString &path, bool overwrite);
    bool CloseText();
    bool EOFText() const;
    int FileRead();
    int FileReadEx(bool skip = false);
    bool FileWrite();
    QString TextFileError() const;

    // The SQL type a column is stored as.
    static QString SqlTypeOf(const QString &typeName);
    // The value as it is bound into SQL.
    static QVariant StorageValue(const QString &typeName, const QVariant &value);

private:
    // What the table holds of this definition in one database, and the SQL built from it; kept
    // until the schema or the table name changes, and shared by every row object of the same
    // definition and table on the same schema.
    struct StoredLayout {
        quint64 stamp = 0;
        QString table;
        bool exists = false;
        ErrorInfo failure;  // whether the table exists could not be read: the layout is not kept
        std::vector<int> columns;  // column numbers, in column order
        std::vector<QVariant> emptyValues;  // per column number - 1: what a NULL reads as
        QString columnList;
        QString selectByCode, selectBySecond, upsert, insert, updateByCode;
    };
    const StoredLayout &layoutFor(SqliteDatabase &db) const;
    void bindRow(SqliteStatement &statement, const StoredLayout &layout) const;
    // The row from a statement that selected the layout's columns in order.
    void readRow(const SqliteStatement &statement, const StoredLayout &layout);
    // Steps the bound statement of a single-row read into the row.
    bool readOne(SqliteDatabase &db, SqliteStatement &query, const StoredLayout &layout, ErrorInfo *error);
    // The statement behind ReadWhere, bound and ready to step; null when it cannot be made.
    const StoredLayout *prepareWhere(SqliteDatabase &db, const QString &column, const QVariant &value,
                                     const QStringList &orderBy, SqliteStatement &query) const;

    bool offers(unsigned member) const { return definition_->offers(member); }
    QString secondKeyWhere() const;
    void bindSecondKey(SqliteStatement &statement) const;
    bool writeRow(SqliteDatabase &db, qint64 whereCode, bool insert);
    mutable std::shared_ptr<const StoredLayout> layout_;
    ClsTextFile &textFile();

    const TableDefinition *definition_;
    QString tableName_;
    std::vector<QVariant> values_;
    std::unique_ptr<ClsTextFile> textFile_;
};

template <typename Row>
bool TableClass::ReadWhere(SqliteDatabase &db, const QString &column, const QVariant &value, const QStringList &orderBy,
                           std::vector<Row> &rows) {
    static_assert(std::is_base_of_v<TableClass, Row>, "rows of a table class");
    rows.clear();
    Row cleared;  // each row starts from the starting values, so columns the file lacks keep them
    SqliteStatement query;
    const StoredLayout *layout = cleared.prepareWhere(db, column, value, orderBy, query);
    if (!layout) return false;
    while (query.step()) {
        rows.push_back(cleared);
        static_cast<TableClass &>(rows.back()).readRow(query, *layout);
    }
    if (!query.failed()) return true;
    db.takeError(query);
    rows.clear();
    return false;
}

// Code allocation: the largest F_CODE (0 for an empty table), and the next free code above it.
qint32 MaxCode(SqliteDatabase &db, const QString &table);
qint32 NewCode(SqliteDatabase &db, const QString &table, qint32 lastCode = 0);

#pragma once

#include "GeneratorMasters.h"

#include <QString>

#include <cstdint>
#include <map>

class SqliteDatabase;
class TableClass;

struct GeneratorSettings {
    int cases = 10000;
    std::uint64_t seed = 1;
};

// Rows written, by table and by kind.
struct GeneratedCounts {
    std::map<QString, qint64> rowsByTable;       // T_JIKEN, T_BAIKYAKU, ...
    std::map<int, qint64> propertiesByKind;      // F_BUKKEN_TYPE, income (6) and standard lots (9) included
    std::map<QString, qint64> groupsBySaleResult;
    qint64 rows() const;
};

// Where the rows go: through the table classes, plain inserts, or nowhere.
class RowSink {
public:
    virtual ~RowSink() = default;
    // False stops the run; Error() then says why.
    virtual bool Write(TableClass &row) = 0;
    virtual QString Error() const { return QString(); }
};

// Writes each row with its table class's UpdatePrimary under the code the generator gave it.
class TableClassSink : public RowSink {
public:
    explicit TableClassSink(SqliteDatabase &db) : db_(db) {}
    bool Write(TableClass &row) override;
    QString Error() const override { return error_; }

private:
    SqliteDatabase &db_;
    QString error_;
};

// The first free code of each case table: the generator allocates codes upwards from these.
struct FirstCodes {
    std::map<QString, qint32> next;  // by table; a table not named starts at 1
    static FirstCodes After(SqliteDatabase &caseDb);
    qint32 of(const QString &table) const;
};

// Realistic auction cases: each case with its sale groups, their properties of every kind and the
// valuation rows below them, over twenty years of valuation dates (2006 to 2025) and the courts of
// the masters. The same masters, settings and first codes give the same rows in the same order.
class DataGenerator {
public:
    DataGenerator(const GeneratorMasters &masters, GeneratorSettings settings, FirstCodes codes = {});
    ~DataGenerator();
    DataGenerator(const DataGenerator &) = delete;
    DataGenerator &operator=(const DataGenerator &) = delete;

    // Generates every case into the sink; false when the sink refuses a row.
    bool Run(RowSink &sink);
    const GeneratedCounts &Counts() const;

private:
    class Impl;
    Impl *impl_;
};

// The whole step for a data folder: opens its case database (made when missing) and the master
// database, refuses a folder that already holds cases, and writes every row of the run through
// the table classes in one transaction. The folder is a path ending with "/".
bool GenerateCases(const QString &folder, const GeneratorSettings &settings, GeneratedCounts *counts, QString *error);
// The same with masters already read.
bool GenerateCasesWith(const GeneratorMasters &masters, const QString &folder, const GeneratorSettings &settings,
                       GeneratedCounts *counts, QString *error);

// Writes the folder's title (row 1 of its frmFile.mdb) with the office's court's prefecture and
// first municipality, and, for a numbered data folder, the same values into its catalogue row.
bool WriteGeneratedTitle(const QString &folder, int folderNumber, const QString &title, QString *error);

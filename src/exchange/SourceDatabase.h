#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// A database another system wrote (the appraisal-report system's, a predecessor's master
// database), read and never changed: it is not written, locked or compacted. The back end is chosen
// by the file's first bytes: SQLite, or an Access (Jet 3 or Jet 4) file.
//
// Values come as QVariant: whole numbers (Byte, Integer, Long, yes/no as -1 or 0) as qlonglong,
// Single and Double as double with every bit of the file, Currency as double, dates as the serial
// day (days since 1899-12-30) as double, texts and memos as QString in full; a null as a null
// QVariant. A column asked for that the table does not have reads as null.
class SourceDatabase {
public:
    virtual ~SourceDatabase() = default;

    // Opens the file for reading; null, with the reason, when it is missing, is no database either
    // back end reads, or is damaged.
    static std::unique_ptr<SourceDatabase> Open(const QString &path, ErrorInfo *error = nullptr);

    virtual QString Path() const = 0;
    virtual QStringList TableNames() const = 0;
    // The columns of a table in their stored order; empty when there is no such table.
    virtual QStringList ColumnNames(const QString &table) const = 0;

    // A test on one column a read may ask for: the rows whose column equals the value.
    struct Match {
        QString column;
        QVariant value;
    };
    // Calls visit with every row of the table (only those matching, when a match is given), its
    // values in the order of the columns asked for; visit returns false to stop. False, with the
    // reason, when the table cannot be read (a missing table is an error).
    virtual bool ReadRows(const QString &table, const QStringList &columns, const std::optional<Match> &match,
                          const std::function<bool(const QVariantList &row)> &visit, ErrorInfo *error = nullptr) const = 0;
};

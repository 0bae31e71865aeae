#pragma once

#include "exchange/SourceDatabase.h"

#include <QHash>
#include <QList>

#include <map>

// A source database that is an Access (Jet 3 or Jet 4) file, read through libmdb: opened for
// reading only, never written, locked or compacted. Numbers are taken from the file's own bytes,
// not from the library's texts of them, so that no digit is lost. The first read that matches a
// column's value loads the whole table; it and later matched reads of the table are answered from
// memory, grouped by the column: the import asks each node table once per report.
class AccessSourceDatabase : public SourceDatabase {
public:
    static std::unique_ptr<SourceDatabase> Open(const QString &path, ErrorInfo *error);
    ~AccessSourceDatabase() override;

    QString Path() const override;
    QStringList TableNames() const override;
    QStringList ColumnNames(const QString &table) const override;
    bool ReadRows(const QString &table, const QStringList &columns, const std::optional<Match> &match,
                  const std::function<bool(const QVariantList &row)> &visit, ErrorInfo *error = nullptr) const override;

private:
    struct Library;  // libmdb's handle; its header stays out of this one
    struct Shape {
        QStringList names;
        QList<bool> numeric;
    };
    struct Loaded {
        QList<QVariantList> rows;
        QHash<int, QHash<QString, QList<int>>> byColumn;  // rows by the key of one column's value
    };

    AccessSourceDatabase(const QString &path, std::unique_ptr<Library> library);

    const Shape *ShapeOf(const QString &stored, ErrorInfo *error) const;
    Loaded *LoadedTable(const QString &stored, ErrorInfo *error) const;
    // Every row of the table with the values of the columns wanted (-1: null), in stored order.
    bool Scan(const QString &stored, const QList<int> &wanted, const std::function<bool(const QVariantList &row)> &visit,
              ErrorInfo *error) const;
    ErrorInfo Damaged(const QString &table) const;

    QString path_;
    std::unique_ptr<Library> library_;
    QStringList tables_;
    // Node maps: a table's entry stays where it is while others are added.
    mutable std::map<QString, Shape> shapes_;
    mutable std::map<QString, Loaded> loaded_;
};

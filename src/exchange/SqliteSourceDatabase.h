#pragma once

#include "exchange/SourceDatabase.h"

#include <QHash>

class SqliteDatabase;

// A source database that is an SQLite file, opened read only: a shared lock while a read runs,
// nothing written.
class SqliteSourceDatabase : public SourceDatabase {
public:
    static std::unique_ptr<SourceDatabase> Open(const QString &path, ErrorInfo *error);
    ~SqliteSourceDatabase() override;

    QString Path() const override;
    QStringList TableNames() const override;
    QStringList ColumnNames(const QString &table) const override;
    bool ReadRows(const QString &table, const QStringList &columns, const std::optional<Match> &match,
                  const std::function<bool(const QVariantList &row)> &visit, ErrorInfo *error = nullptr) const override;

private:
    explicit SqliteSourceDatabase(std::unique_ptr<SqliteDatabase> db);

    std::unique_ptr<SqliteDatabase> db_;
    QStringList tables_;
    mutable QHash<QString, QStringList> columns_;
};

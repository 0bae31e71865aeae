#pragma once

#include "data/SqliteStatement.h"
#include "foundation/ErrorInfo.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One open database file: rollback journal and full synchronisation, so that a closed database
// is one complete file. Table and column names in SQL come only from compiled-in definitions;
// every value is bound.
class SqliteDatabase {
public:
    // Salvage reads a damaged file as far as it goes (read only; a truncated file is read up to
    // its end); Repair writes over a damaged file. Neither reads the schema on opening.
    enum class Mode { ReadWrite, ReadOnly, Create, Salvage, Repair };

    // Null when the file cannot be opened (error says why). Opening checks the header: a file
    // that is no database of ours gives DbError::kUnrecognisedFormat, a damaged one kDamaged.
    static std::unique_ptr<SqliteDatabase> open(const QString &path, Mode mode, ErrorInfo *error = nullptr);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    QString path() const { return path_; }
    sqlite3 *handle() const { return db_; }

    // Runs SQL without results (several statements allowed); false on error (lastError()).
    bool exec(const QString &sql);
    SqliteStatement prepare(const QString &sql);
    // A statement kept for the life of the connection; reset and ready for binding.
    SqliteStatement cached(const QString &sql);
    ErrorInfo lastError() const { return lastError_; }
    void clearError() { lastError_ = ErrorInfo(); }
    // The error of a statement that failed, taken into lastError().
    ErrorInfo takeError(const SqliteStatement &statement);

    bool tableExists(const QString &table);
    bool indexExists(const QString &index);
    // The table's columns in file order; cached until the schema changes through this object.
    const QStringList &columnsOf(const QString &table);
    bool hasColumn(const QString &table, const QString &column);
    void schemaChanged();
    // Changes whenever the schema may have changed through this connection; differs between
    // connections, so it can key caches of what a table holds.
    quint64 schemaStamp() const { return schemaStamp_; }

    QStringList tableNames();
    qlonglong changes() const;
    // How long a statement waits for another connection's lock before it fails as busy.
    void setBusyTimeout(int milliseconds);

    // The length of the file's whole pages: less than its size when it was cut inside a page; the
    // size of a file that is no SQLite database.
    static qint64 wholePageBytes(const QString &path);

    // Another connection of this process has the same file open.
    static bool isOpenElsewhere(const QString &path, const SqliteDatabase *except = nullptr);
    static int openCount(const QString &path);

private:
    friend class SqliteTransaction;
    SqliteDatabase(sqlite3 *db, QString path);
    void setError(int rc);

    sqlite3 *db_ = nullptr;
    QString path_;
    ErrorInfo lastError_;
    QHash<QString, QStringList> columns_;
    quint64 schemaStamp_ = 0;
    QHash<QString, sqlite3_stmt *> statements_;
};

// A transaction that rolls back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase &db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    bool isActive() const { return active_; }
    bool commit();
    void rollback();

private:
    SqliteDatabase &db_;
    bool active_ = false;
};

// Reads that see one state of the file while another connection writes: a deferred transaction
// that only reads, ended when the snapshot goes.
class SqliteReadSnapshot {
public:
    explicit SqliteReadSnapshot(SqliteDatabase &db);
    ~SqliteReadSnapshot();
    SqliteReadSnapshot(const SqliteReadSnapshot &) = delete;
    SqliteReadSnapshot &operator=(const SqliteReadSnapshot &) = delete;

private:
    SqliteDatabase &db_;
    bool active_ = false;
};

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement. Values are bound by position (1-based) or in order with bind(value);
// a null QVariant binds NULL.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3 *db, sqlite3_stmt *statement, bool owned);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return statement_ != nullptr; }

    SqliteStatement &bind(int position, const QVariant &value);
    SqliteStatement &bind(const QVariant &value) { return bind(++bound_, value); }

    // True while a row is available; false at the end or on error (see resultCode()).
    bool step();
    // Runs to the end; true when that succeeded.
    bool exec();
    void reset();

    int resultCode() const { return resultCode_; }
    bool failed() const;

    int columnCount() const;
    QString columnName(int index) const;
    // NULL gives a null QVariant; integers qlonglong, reals double, text QString, blobs QByteArray.
    QVariant value(int index) const;
    qlonglong integer(int index) const;
    double real(int index) const;
    QString text(int index) const;
    // The column's UTF-8 text as SQLite holds it, valid until the next step; for comparing
    // without converting.
    QByteArrayView utf8(int index) const;
    bool isNull(int index) const;

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *statement_ = nullptr;
    bool owned_ = true;  // cached statements are only reset, not finalised
    int bound_ = 0;
    int resultCode_ = 0;
};

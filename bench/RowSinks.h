#pragma once

#include "DataGenerator.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Plain inserts of the generated rows: one prepared INSERT of every column per table, values
// bound straight from the row with the SQLite C API. The bare work beneath TableClassSink.
class BareInsertSink : public RowSink {
public:
    explicit BareInsertSink(sqlite3 *db) : db_(db) {}
    ~BareInsertSink() override;
    BareInsertSink(const BareInsertSink &) = delete;
    BareInsertSink &operator=(const BareInsertSink &) = delete;

    bool Write(TableClass &row) override;
    QString Error() const override { return error_; }

private:
    enum class Bind : char { Text, Real, Integer, Boolean };
    struct Insert {
        sqlite3_stmt *statement = nullptr;
        std::vector<Bind> binds;  // by column
    };
    const Insert *insertFor(const TableClass &row);

    sqlite3 *db_;
    std::map<std::string, Insert> inserts_;
    QString error_;
};

// Takes every row and keeps none: what making the values costs without writing them.
class DiscardSink : public RowSink {
public:
    bool Write(TableClass &) override { return true; }
};

#pragma once

#include "entry/EntryGridDefinition.h"

#include <QVariant>

#include <vector>

class SqliteDatabase;
class SqliteStatement;
struct ErrorInfo;

// The lines of one grid of an entry screen, free of widgets: numbers and check boxes kept as
// double (0 for an empty cell), everything else as text. Lines count from 1 and there is always
// at least one.
class EntryGridRows {
public:
    explicit EntryGridRows(const EntryGridDefinition &definition);

    const EntryGridDefinition &Definition() const { return definition_; }
    int LineCount() const { return int(lines_.size()); }
    // Grid columns count from 1; outside the grid a value reads as invalid.
    QVariant Value(int line, int gridCol) const;
    // Editing the last line adds an empty line below it: true when it did.
    bool SetValue(int line, int gridCol, const QVariant &value);
    // A value the screen works out (computed or shown cells): the lines stay as they are.
    void Put(int line, int gridCol, const QVariant &value);
    double Number(int line, int gridCol) const { return Value(line, gridCol).toDouble(); }
    bool HoldsData(int line) const;
    // The last line holding data; 0 when none does.
    int LastDataLine() const;

    // One empty line.
    void Clear();
    // An empty line above the line; not above the last one.
    bool InsertLine(int line);
    // Takes the line out; one empty line stays when none remains.
    bool DeleteLine(int line);

    // The stored rows of the record in the order of their row numbers, each on the line of its
    // number with the lines between kept empty (or on consecutive lines where the grid keeps no
    // gaps), and one empty line below the last.
    bool Load(SqliteDatabase &db, qint32 caseCode, qint32 ownerCode, ErrorInfo *error = nullptr);
    // Replaces the stored rows by lines 1 to the last line holding data (empty lines before it
    // as rows of empty values). A keyed grid instead writes each line holding data into its own
    // row, and a line without one takes the code of the row it created. Runs inside the caller's
    // transaction.
    bool Save(SqliteDatabase &db, qint32 caseCode, qint32 ownerCode, ErrorInfo *error = nullptr);

private:
    using Line = std::vector<QVariant>;
    Line emptyLine() const;
    bool isValueColumn(int gridCol) const;
    bool isStoredColumn(int gridCol) const;
    bool isNumberColumn(int gridCol) const;
    // The columns a save writes besides the key, in the order bindLine binds them.
    QStringList writtenColumns() const;
    void bindLine(SqliteStatement &statement, qint32 caseCode, qint32 ownerCode, int line) const;
    bool saveKeyed(SqliteDatabase &db, qint32 caseCode, qint32 ownerCode, ErrorInfo *error);
    QVariant typed(int gridCol, const QVariant &value) const;
    const EntryGridColumn &columnAt(int gridCol) const { return definition_.columns.at(size_t(gridCol - 1)); }

    EntryGridDefinition definition_;
    std::vector<Line> lines_;
};

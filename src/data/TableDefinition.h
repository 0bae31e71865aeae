#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

// The compiled-in description of one table: its columns in order, its keys, the starting
// values of a cleared row and the members its class offers. Table and column names in SQL come
// only from here.
struct ColumnDefinition {
    const char *name;
    const char *title;
    const char *type;        // "Long", "String", ... (see ColumnValue)
    int length;              // nominal input length of text columns
    int dbLength;            // size of a "String" column in the database
    const char *defaultText; // second layout: what Clear puts in; nullptr when none
    const char *startText;   // first layout: the class's own starting value; nullptr when none
};

struct IndexDefinition {
    const char *name;
    std::vector<const char *> columns;
};

namespace TableMembers {
enum : unsigned {
    kNone = 0,
    kReadPrimary = 1u << 0,
    kUpdatePrimary = 1u << 1,
    kDeletePrimary = 1u << 2,
    kReadSecond = 1u << 3,
    kUpdateSecond = 1u << 4,
    kDeleteSecond = 1u << 5,
    kCheckSonzai = 1u << 6,
    kReadOldCode = 1u << 7,
    kSynchro = 1u << 8,
    kUpdateRec = 1u << 9,
    kPrimaryOps = kReadPrimary | kUpdatePrimary | kDeletePrimary,
    kSecondOps = kReadSecond | kUpdateSecond | kDeleteSecond,
};
}  // namespace TableMembers

struct TableDefinition {
    TableDefinition(const char *table, const char *cls, int layoutKind, unsigned memberSet,
                    std::vector<ColumnDefinition> columnList, std::vector<const char *> secondKeyColumns,
                    std::vector<IndexDefinition> indexes);

    const char *tableName;  // empty for the master layout, whose table is named per master
    const char *className;
    int layout;             // 1: starting values per class; 2: a default per column
    unsigned members;
    std::vector<ColumnDefinition> columns;
    std::vector<const char *> secondKey;
    std::vector<IndexDefinition> extraIndexes;

    int columnCount() const { return static_cast<int>(columns.size()); }
    // 1-based column number, or 0 when no column bears the name (exact comparison).
    int indexOf(const QString &name) const;
    bool offers(unsigned member) const { return (members & member) == member; }

    // Per column (0-based): 1 Boolean, 2 Byte, 3 Integer, 4 Long, 5 Currency, 6 Single, 7 Double,
    // 8 Date, 10 String, 12 Memo; 0 for anything else.
    std::vector<int> typeCodes;
    // Per column: the type name as text, made once, since every value a row takes is checked
    // against it.
    std::vector<QString> typeNames;

private:
    QHash<QString, int> index_;
};

#pragma once

#include <QString>

#include <vector>

struct TableDefinition;

// What a grid cell holds and how it is edited.
enum class EntryGridCellKind {
    Selection,  // picks the line for the line commands; holds nothing
    Text,       // text, limited to the column's length in CP932 bytes
    Number,     // a number
    Master,     // text picked from a drop-down of a master's entries, or typed
};

// One column of an entry screen's grid, as its table lists it (grid columns count from 1 in the
// order of the table).
struct EntryGridColumn {
    EntryGridCellKind kind = EntryGridCellKind::Text;
    QString header;
    QString column;         // column of the grid's table; "" for the selection column
    QString master;         // catalogue key of the drop-down's master
    bool countsAsData = true;  // a line holding something here is stored
    double width = 8;       // in characters of the grid's font
    int decimals = 0;       // number cells: decimals shown and taken
};

// A grid of an entry screen: lines kept in a table of their own, one row per line, under the
// case and the shown record.
struct EntryGridDefinition {
    QString name;   // the grid widget's name
    int page = 1;   // the page it stands on
    QString table;  // table of the lines
    QString ownerColumn = QStringLiteral("F_BUKKEN_CODE");  // holds the shown record's code
    QString rowColumn = QStringLiteral("F_ROW");            // holds the line number
    QString note;   // caption above the grid
    std::vector<EntryGridColumn> columns;

    const TableDefinition &RowTable() const;
};

// Rows of the screens' grid tables.
namespace EntryGridColumns {
inline EntryGridColumn Make(EntryGridCellKind kind, const QString &header, const QString &column, double width) {
    EntryGridColumn made;
    made.kind = kind;
    made.header = header;
    made.column = column;
    made.width = width;
    made.countsAsData = kind != EntryGridCellKind::Selection;
    return made;
}
inline EntryGridColumn Selection(const QString &header) { return Make(EntryGridCellKind::Selection, header, QString(), 4); }
inline EntryGridColumn Text(const QString &header, const QString &column, double width) {
    return Make(EntryGridCellKind::Text, header, column, width);
}
inline EntryGridColumn Number(const QString &header, const QString &column, double width, int decimals = 0) {
    EntryGridColumn made = Make(EntryGridCellKind::Number, header, column, width);
    made.decimals = decimals;
    return made;
}
inline EntryGridColumn Master(const QString &header, const QString &column, const QString &master, double width) {
    EntryGridColumn made = Make(EntryGridCellKind::Master, header, column, width);
    made.master = master;
    return made;
}
}  // namespace EntryGridColumns

#pragma once

#include <QString>

#include <functional>
#include <vector>

class EntryGridRows;
class EntryScreenModel;
struct TableDefinition;

// What a grid cell holds and how it is edited.
enum class EntryGridCellKind {
    Selection,  // picks the line for the line commands; holds nothing
    Text,       // text, limited to the column's length in CP932 bytes
    Number,     // a number
    Master,     // text picked from a drop-down of a master's entries, or typed
    Check,      // a check box kept as 1 or 0
    Computed,   // a number the screen works out from the line; stored, never typed
    Shown,      // a text the screen looks up for the line; neither typed nor stored
    Button,     // a button acting on the line; holds nothing
};

// What a button cell does to its line.
enum class EntryGridButton {
    None,
    PickLand,        // the line refers to a land property of the case, picked from a list
    ClearReference,  // the line refers to no property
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
    bool grouped = false;   // number cells: thousands shown with separators
    EntryGridButton button = EntryGridButton::None;
    QString target;         // buttons: the column of the reference they set or clear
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
    // Rows come back on the lines of their row numbers, gaps kept; otherwise on lines 1, 2, 3...
    bool keepsRowGaps = true;
    std::vector<EntryGridColumn> columns;

    // The screen's own rules for the computed and shown cells; each may be empty. After the user
    // changed a cell of the line (never while loading):
    std::function<void(const EntryScreenModel &, EntryGridRows &, int line)> lineEdited;
    // After the lines were loaded: the shown cells (stored values are shown as stored).
    std::function<void(const EntryScreenModel &, EntryGridRows &)> afterLoad;

    const TableDefinition &RowTable() const;
    // Grid column (from 1) of a table column; 0 when the grid has none.
    int GridColumnOf(const QString &column) const;
};

// Rows of the screens' grid tables.
namespace EntryGridColumns {
inline EntryGridColumn Make(EntryGridCellKind kind, const QString &header, const QString &column, double width) {
    EntryGridColumn made;
    made.kind = kind;
    made.header = header;
    made.column = column;
    made.width = width;
    made.countsAsData = kind != EntryGridCellKind::Selection && kind != EntryGridCellKind::Button &&
                        kind != EntryGridCellKind::Shown;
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
inline EntryGridColumn Amount(const QString &header, const QString &column, double width) {
    EntryGridColumn made = Make(EntryGridCellKind::Number, header, column, width);
    made.grouped = true;
    return made;
}
inline EntryGridColumn Master(const QString &header, const QString &column, const QString &master, double width) {
    EntryGridColumn made = Make(EntryGridCellKind::Master, header, column, width);
    made.master = master;
    return made;
}
inline EntryGridColumn Check(const QString &header, const QString &column, double width) {
    return Make(EntryGridCellKind::Check, header, column, width);
}
inline EntryGridColumn Computed(const QString &header, const QString &column, double width) {
    EntryGridColumn made = Make(EntryGridCellKind::Computed, header, column, width);
    made.grouped = true;
    return made;
}
inline EntryGridColumn Shown(const QString &header, double width) { return Make(EntryGridCellKind::Shown, header, QString(), width); }
inline EntryGridColumn Button(const QString &header, EntryGridButton button, const QString &target, double width) {
    EntryGridColumn made = Make(EntryGridCellKind::Button, header, QString(), width);
    made.button = button;
    made.target = target;
    return made;
}
}  // namespace EntryGridColumns

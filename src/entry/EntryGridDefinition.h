#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class EntryGridRows;
class EntryScreenModel;
class SqliteDatabase;
struct ErrorInfo;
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
    PickLands,       // the line lists land properties of the sale group, ticked in the property picker
};

// One column of an entry screen's grid, as its table lists it (grid columns count from 1 in the
// order of the table).
struct EntryGridColumn {
    EntryGridCellKind kind = EntryGridCellKind::Text;
    QString header;
    QString column;         // column of the grid's table; "" for the selection column
    QString master;         // catalogue key of the drop-down's master
    bool countsAsData = true;  // a line holding something here is stored
    bool filledIn = false;     // stored, but filled by the screen, never typed
    double width = 8;       // in characters of the grid's font
    int decimals = 0;       // number cells: decimals shown and taken
    bool grouped = false;   // number cells: thousands shown with separators
    EntryGridButton button = EntryGridButton::None;
    QString target;         // buttons: the column of the reference they set or clear

    // Chained settings for the screens' tables.
    // Filled by the screen (locked), and not counted as data.
    EntryGridColumn FilledIn() const {
        return with([](EntryGridColumn &c) {
            c.filledIn = true;
            c.countsAsData = false;
        });
    }
    EntryGridColumn NoData() const { return with([](EntryGridColumn &c) { c.countsAsData = false; }); }
    EntryGridColumn Decimals(int count) const { return with([&](EntryGridColumn &c) { c.decimals = count; }); }
    EntryGridColumn Ungrouped() const { return with([](EntryGridColumn &c) { c.grouped = false; }); }

private:
    template <typename Change>
    EntryGridColumn with(Change change) const {
        EntryGridColumn copy = *this;
        change(copy);
        return copy;
    }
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
    // Keyed grids: each line keeps the code (this column, shown in a grid column of the same
    // name) of its own row, which saving updates in place; a line without a stored row gets the
    // next free code. Rows of lines taken out stay until the screen deletes them. "" for a grid
    // whose rows are replaced on each save.
    QString keyColumn;
    // Order of the stored rows; "" orders by the row column.
    QString orderBy;
    // Further columns written with the shown record's code, and columns written with a fixed value.
    QStringList alsoOwnerColumns;
    std::vector<std::pair<QString, QVariant>> fixedValues;
    std::vector<EntryGridColumn> columns;

    // The screen's own rules for the computed and shown cells; each may be empty. After the user
    // changed a cell of the line (never while loading):
    std::function<void(const EntryScreenModel &, EntryGridRows &, int line)> lineEdited;
    // After the lines were loaded: the shown cells (stored values are shown as stored).
    std::function<void(const EntryScreenModel &, EntryGridRows &)> afterLoad;
    // After the lines were written, in the same transaction; false fails the whole save.
    std::function<bool(const EntryScreenModel &, SqliteDatabase &, const EntryGridRows &, ErrorInfo *)> afterSave;
    // "行削除" of a line: the question asked first ("" for none), and what the line takes with it
    // at once, before it goes (false keeps the line).
    QString deleteQuestion;
    std::function<bool(const EntryScreenModel &, SqliteDatabase &, const EntryGridRows &, int line, ErrorInfo *)> lineDeleting;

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

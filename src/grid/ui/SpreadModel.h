#pragma once

#include "grid/SpreadCellFormat.h"
#include "grid/SpreadSortOrder.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

// The cells of a grid. Members taking a column and a row count them as the grid does: from 1,
// with column 0 the row headers and row 0 the column titles; Qt's row r, column c is grid row
// r + 1, column c + 1.
//
// Storage is kept small for lists of tens of thousands of rows: a cell is its text and a number;
// its format comes from its column unless the cell has one of its own (kept per row, and shared
// between cells by number); rows nobody has written to hold no cells at all.
//
// Two kinds of writes: the programmatic ones (setText, setValue, ...) take what they are given
// and raise no cellEdited; the user's (setData, editCell, pasteBlock, userClear) are refused on
// locked cells and on text the cell does not take, and raise cellEdited for every cell they change.
// The user's text keeps out the characters CP932 cannot hold, in text cells and in what is typed
// into drop-down cells; textRefused says so. A number cell takes the user's number exactly as
// written, within its range and decimals, or not at all; numberRefused says so.
class SpreadModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // setData with a drop-down cell's item number.
    static constexpr int ComboIndexRole = Qt::UserRole + 1;

    explicit SpreadModel(QObject *parent = nullptr);
    ~SpreadModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // --- size
    long maxRows() const { return long(rows_.size()) - 1; }
    long maxCols() const { return long(columns_.size()) - 1; }
    void setMaxRows(long rows);
    void setMaxCols(long cols);
    // 0 .. maxCols, 0 .. maxRows.
    bool isCell(long col, long row) const { return col >= 0 && row >= 0 && col <= maxCols() && row <= maxRows(); }
    // Empty rows (columns) at row 1 .. maxRows + 1, the later ones moving down (right).
    void insertRows(long row, long count = 1);
    void removeRows(long row, long count = 1);
    void insertCols(long col, long count = 1);
    void removeCols(long col, long count = 1);

    // --- content
    // As shown: numbers in their format, a check box "1" or "0", a drop-down cell its item.
    QString text(long col, long row) const;
    // As an editor starts from: a number in plain digits, to the decimals the cell takes.
    QString editText(long col, long row) const;
    // A check box its state, a number cell its value, any other cell the number its text starts with.
    double value(long col, long row) const;
    bool isEmpty(long col, long row) const;
    // False when a number, date or list-only drop-down cell cannot read the text; the cell keeps
    // its content then.
    bool setText(long col, long row, const QString &text);
    // A check box takes the state, a number cell the value, other cells its plain text.
    void setValue(long col, long row, double value);
    int comboIndex(long col, long row) const;
    void setComboIndex(long col, long row, int index);
    // Contents only; formats, tags and tool tips stay.
    void clearCells(long col1, long row1, long col2, long row2);
    // Value and colours of a cell into another (rows and columns being moved): the content as it
    // is when both cells are of one kind, else the shown text.
    void copyValue(long srcCol, long srcRow, long dstCol, long dstRow);
    void copyText(long srcCol, long srcRow, long dstCol, long dstRow);
    void copyColours(long srcCol, long srcRow, long dstCol, long dstRow);

    // --- the user's writes
    bool editCell(long col, long row, const QString &text);
    bool toggleCheck(long col, long row);
    // Clears a cell the user can change; false for a locked one.
    bool userClear(long col, long row);
    // The cells of the block as tab-separated text, hidden rows and columns left out.
    QString blockText(long col1, long row1, long col2, long row2) const;
    // Pastes tab-separated text from the block's first cell on, into visible cells: within the
    // block when it is more than one cell (a single pasted value fills the whole block), else as
    // far as the grid goes. Locked cells and text a cell does not take are passed over.
    // The number of cells changed.
    int pasteBlock(long col1, long row1, long col2, long row2, const QString &text);

    // --- formats
    const SpreadCellFormat &format(long col, long row) const;
    // The format rows added later take; the column titles' for column 0.
    const SpreadCellFormat &columnFormat(long col) const;
    // Changes the format of a cell. A column or row of -1 stands for 1 .. maxCols (maxRows); a
    // whole column keeps the new format for the rows added later. Content moves to a new kind of
    // cell as its shown text.
    void changeFormat(long col, long row, const std::function<void(SpreadCellFormat &)> &change);

    // --- texts the grid keeps per cell for the screens; moved with their cells
    QString tag(long col, long row) const;
    void setTag(long col, long row, const QString &text);
    QString toolTip(long col, long row) const;
    void setToolTip(long col, long row, const QString &text);
    void clearNotes();

    // --- hidden state and sizes (widths in characters, heights in points; -1: the grid's default)
    bool isColHidden(long col) const;
    void setColHidden(long col, bool hidden);
    bool isRowHidden(long row) const;
    void setRowHidden(long row, bool hidden);
    double colWidth(long col) const;
    void setColWidth(long col, double width);
    double rowHeight(long row) const;
    void setRowHeight(long row, double height);

    // --- rows
    // Some cell holds data: a text cell a text; a date, drop-down, number or check-box cell a
    // value other than 0 (a drop-down's value is the number its text starts with, a date's the
    // date). Static text, buttons and pictures do not count.
    bool isDataRow(long row) const;
    long lastDataRow() const;
    // Rows row1 .. row2 sorted whole (content, formats, texts, hidden state and height) by the
    // keys: number cells and check boxes by value, other cells by their shown text.
    void sortRows(long row1, long row2, const QList<SpreadSortKey> &keys);

    // --- many changes at once: views hear of them once, as a reset, at the outermost end.
    void beginBulkUpdate();
    void endBulkUpdate();
    bool inBulkUpdate() const { return bulkDepth_ > 0; }
    // Changed cells are announced together when the event loop next runs; this announces them now.
    void flushChanges();

signals:
    // A user's change of a cell.
    void cellEdited(long col, long row);
    // A user's text lost characters CP932 cannot hold (the first is given) before it went into
    // the cell; for a block, the first cell that lost any.
    void textRefused(long col, long row, const QString &character);
    // A number cell did not take what the user typed or pasted (outside its range, more decimals
    // than it shows, no number); the message says why and names the numbers it takes. For a
    // block, the first such cell. The cell keeps its content.
    void numberRefused(long col, long row, const QString &message);
    // Hidden state or size of a column or row (0: the header column or row).
    void colStateChanged(long col);
    void rowStateChanged(long row);

private:
    static constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

    struct Cell {
        QString text;            // text, date, drop-down and static cells; button captions
        double number = kNoNumber;  // number cells' value, a check box's state, a drop-down's item
    };
    struct Notes {
        std::vector<QString> tags;  // by column, as far as written
        std::vector<QString> tips;
    };
    struct Row {
        std::vector<Cell> cells;  // none until a cell of the row is written, else 0 .. maxCols
        std::vector<std::pair<long, quint32>> formats;  // cells with a format of their own
        std::unique_ptr<Notes> notes;
        double height = -1;
        bool hidden = false;
    };
    struct Column {
        quint32 format = 0;
        double width = -1;
        bool hidden = false;
    };

    quint32 formatId(const SpreadCellFormat &format);
    quint32 formatIdAt(long col, long row) const;
    quint32 defaultIdAt(long col, long row) const;
    void setCellFormatId(long col, long row, quint32 id);
    void changeCellFormat(long col, long row, const std::function<void(SpreadCellFormat &)> &change);
    void changeColumnFormat(long col, const std::function<void(SpreadCellFormat &)> &change);
    void convertContent(long col, long row, const SpreadCellFormat &from, const SpreadCellFormat &to);

    const Cell *cellAt(long col, long row) const;
    Cell &cellForWrite(long col, long row);
    QString shownText(const Cell &cell, const SpreadCellFormat &format) const;
    // *refused: the first character CP932 cannot hold taken out of the user's text;
    // *numberRefusal: why a number cell did not take the user's text (SpreadNumberRefusal).
    bool assignText(Cell &cell, const SpreadCellFormat &format, const QString &text, bool byUser,
                    QString *refused = nullptr, QString *numberRefusal = nullptr) const;
    // Writes a cell as the user does; true when its content changed.
    bool userWrite(long col, long row, bool notify, const std::function<bool(Cell &, const SpreadCellFormat &)> &write);
    bool takesInput(const SpreadCellFormat &format) const;
    Notes *notesFor(long row, bool create);

    void markChanged(long col1, long row1, long col2, long row2);

    std::vector<Row> rows_;        // 0 .. maxRows
    std::vector<Column> columns_;  // 0 .. maxCols
    std::vector<SpreadCellFormat> formats_;
    QHash<SpreadCellFormat, quint32> formatIds_;
    quint32 defaultFormat_ = 0;
    quint32 headerFormat_ = 0;

    int bulkDepth_ = 0;
    // Changed cells wait for the event loop as one rectangle: a fill of thousands of cells makes
    // one repaint, not one per cell.
    bool changePending_ = false;
    long pendingCol1_ = 0, pendingRow1_ = 0, pendingCol2_ = 0, pendingRow2_ = 0;
};

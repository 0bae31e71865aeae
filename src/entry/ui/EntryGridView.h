#pragma once

#include "entry/EntryGridDefinition.h"
#include "grid/ui/ClaSpread.h"

#include <QWidget>

class EntryGridRows;
class QPushButton;
class SpreadView;
class SqliteDatabase;

// A grid of an entry screen with its note and the buttons "行挿入" and "行削除", bound to the
// lines the screen model keeps: every cell the user changes goes to the lines at once, and the
// grid shows them again whenever their number changes.
class EntryGridView : public QWidget {
    Q_OBJECT
public:
    EntryGridView(const EntryGridDefinition &definition, QWidget *parent = nullptr);
    ~EntryGridView() override;

    SpreadView *Grid() const { return grid_; }
    ClaSpread &Spread() { return spread_; }
    QPushButton *InsertButton() const { return insertButton_; }
    QPushButton *DeleteButton() const { return deleteButton_; }

    void Bind(EntryGridRows *rows);
    // The drop-down items of master columns, from the open master database (null: none).
    void FillLists(SqliteDatabase *masterDb);
    // Shows every line of the bound lines.
    void ShowLines();
    // A value still being typed into a cell goes to the lines.
    void CommitEdit();
    // The cells the screen works out (computed and shown) of a line, of every line for 0.
    void ShowWorkedOutCells(int line);

signals:
    // The user changed a cell of the line.
    void LineEdited(int line);
    // Lines were inserted or deleted.
    void LinesChanged();
    // "行削除" of a grid whose lines take something with them: the screen asks and deletes.
    void DeleteLineRequested(int line);
    // A button cell of the line was clicked (grid columns count from 1).
    void ButtonClicked(int gridCol, int line);
    // The edit menu of a master cell: "マスタ表示(&M)" and "マスタへ逆登録" with the cell's text.
    void MasterRequested(int gridCol, int line);
    void RegisterRequested(int gridCol, int line, const QString &text);

private:
    void setUpLines(long firstRow);
    void showLine(int line);
    void showCell(int line, int col);
    void onCellChanged(long col, long row);
    void showAddedLines();
    void insertLine();
    void showEditMenu(const QPoint &at);
    void deleteLine();

    EntryGridDefinition definition_;
    EntryGridRows *rows_ = nullptr;
    SpreadView *grid_ = nullptr;
    ClaSpread spread_;
    QPushButton *insertButton_ = nullptr;
    QPushButton *deleteButton_ = nullptr;
    QStringList masterItems_;  // per grid column, "" for none
    bool showing_ = false;
};

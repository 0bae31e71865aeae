/*
 * Fills a snapshot either from a live grid with Take() or by hand with AddColumn() and AddRow().
 * Both ways keep two rules the renderer relies on: rows_ and heights_ grow together, and a row's
 * cells stand in the order of columns_, so a column's position in that list, not its grid number,
 * finds its cell.
 */
#include "grid/ui/GridPrintSnapshot.h"

#include "grid/ui/SpreadModel.h"
#include "grid/ui/SpreadView.h"

namespace {

// Buttons, pictures and check boxes say nothing on paper.
bool printable(SpreadCellType type) {
    return type != SpreadCellType::Button && type != SpreadCellType::Picture && type != SpreadCellType::CheckBox;
}

}  // namespace

GridPrintSnapshot GridPrintSnapshot::Take(const SpreadView &grid) {
    GridPrintSnapshot snapshot;
    const SpreadModel *model = grid.Model();
    QList<long> cols;
    for (long col = 1; col <= model->maxCols(); ++col) {
        if (model->isColHidden(col) || !printable(model->columnFormat(col).type)) continue;
        cols.append(col);
        // Grid columns count from 1 but the model's header sections from 0, hence col - 1.
        snapshot.columns_.append({model->headerData(int(col - 1), Qt::Horizontal).toString(),
                                  long(grid.ColWidthPixels(col)) * SpreadView::kTwipsPerPixel});
    }
    snapshot.titleHeight_ = long(grid.RowHeightPixels(0)) * SpreadView::kTwipsPerPixel;
    for (long row = 1; row <= model->maxRows(); ++row) {
        if (model->isRowHidden(row)) continue;
        QList<Cell> cells;
        cells.reserve(cols.size());
        for (long col : cols) {
            const SpreadCellFormat &format = model->format(col, row);
            // A cell of its own kind within a text column (a button in one row) prints empty.
            cells.append({printable(format.type) ? model->text(col, row) : QString(), format.align});
        }
        snapshot.rows_.append(cells);
        snapshot.heights_.append(long(grid.RowHeightPixels(row)) * SpreadView::kTwipsPerPixel);
    }
    snapshot.fontFamily_ = grid.font().family();
    // pointSizeF() is -1 for a font sized in pixels; the default size is used then.
    snapshot.pointSize_ = grid.font().pointSizeF() > 0 ? grid.font().pointSizeF() : kDefaultPointSize;
    return snapshot;
}

void GridPrintSnapshot::AddColumn(const QString &title, long width) { columns_.append({title, width}); }

void GridPrintSnapshot::AddRow(const QStringList &texts, const QList<int> &aligns, long height) {
    QList<Cell> cells;
    cells.reserve(columns_.size());
    // Walking the columns rather than the texts pads a short row and drops surplus texts, so the
    // columns have to be added before the rows.
    for (int col = 0; col < columns_.size(); ++col)
        cells.append({texts.value(col), aligns.value(col, SpreadAlignLeft)});
    rows_.append(cells);
    heights_.append(height);
}

void GridPrintSnapshot::SetFont(const QString &family, double pointSize) {
    fontFamily_ = family;
    pointSize_ = pointSize;
}

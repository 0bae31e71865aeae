#pragma once

#include "grid/SpreadCellFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

class SpreadView;

// What a grid prints, copied at one moment: the visible columns other than buttons, pictures and
// check boxes, with their titles, widths and alignment, and the visible rows with each cell's
// text as the grid shows it. A preview keeps its own copy, so it stays valid while the list is
// filled again or its screen closes. Widths and heights are in twips.
class GridPrintSnapshot {
public:
    struct Column {
        QString title;
        long width = 0;
    };
    struct Cell {
        QString text;
        int align = SpreadAlignLeft;
    };

    static constexpr long kDefaultRowHeight = 300;
    static constexpr double kDefaultPointSize = 9.0;

    GridPrintSnapshot() = default;
    static GridPrintSnapshot Take(const SpreadView &grid);

    // For lists built without a grid (tools, tests).
    void AddColumn(const QString &title, long width);
    // Texts for the columns in order (missing ones empty); alignments likewise (missing: left).
    void AddRow(const QStringList &texts, const QList<int> &aligns = {}, long height = kDefaultRowHeight);

    const QList<Column> &Columns() const { return columns_; }
    int RowCount() const { return int(rows_.size()); }
    const QList<Cell> &Row(int row) const { return rows_.at(row); }
    long RowHeight(int row) const { return heights_.at(row); }
    long TitleHeight() const { return titleHeight_; }
    void SetTitleHeight(long height) { titleHeight_ = height; }
    // The type the grid shows its cells in.
    QString FontFamily() const { return fontFamily_; }
    double PointSize() const { return pointSize_; }
    void SetFont(const QString &family, double pointSize);

private:
    QList<Column> columns_;
    QList<QList<Cell>> rows_;
    QList<long> heights_;
    long titleHeight_ = kDefaultRowHeight;
    QString fontFamily_;
    double pointSize_ = kDefaultPointSize;
};

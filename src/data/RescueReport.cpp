/*
 * Adds up the figures of a rescue over its tables and words them as lines for the user.
 */
#include "data/RescueReport.h"

#include "foundation/NumberFormat.h"

namespace {

// Zero is handled apart because the pattern #,### has no place that must show a digit.
QString count(qint64 n) { return n == 0 ? QStringLiteral("0") : FormatNumber(double(n), QStringLiteral("#,###")); }

}  // namespace

bool RescueReport::rowsLost() const {
    for (const TableRescue &table : tables)
        if (table.rowsLost()) return true;
    return false;
}

qint64 RescueReport::rowsSaved() const {
    qint64 saved = 0;
    for (const TableRescue &table : tables) saved += table.saved;
    return saved;
}

QString RescueReport::TableLines() const {
    QStringList lines;
    for (const TableRescue &table : tables) {
        QString line = QStringLiteral("%1: %2 行を読み出し").arg(table.table, count(table.saved));
        // Losses are mentioned only where there are some, so a fully read table shows just its
        // count.
        if (table.unreadable > 0) line += QStringLiteral("、%1 行は読めませんでした").arg(count(table.unreadable));
        if (table.unreadRanges > 0) line += QStringLiteral("、読めない範囲が %1 か所あります (行数不明)").arg(table.unreadRanges);
        lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}

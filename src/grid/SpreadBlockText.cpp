/*
 * Converts between rows of cells and tab-separated text. Joining quotes the cells that would
 * otherwise be misread, and splitting walks the text once, asking quotedEnd whether an opening
 * quote really starts a quoted cell.
 */
#include "grid/SpreadBlockText.h"

namespace {

// A quote further inside needs no quoting, since the reader looks for one only at a cell's start:
// 5"x stays as it is.
bool needsQuotes(const QString &cell) {
    return cell.startsWith(u'"') || cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r');
}

bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// The end of the quoted cell starting at `at` (one past its closing quote), or -1 when the quote
// does not close right before a tab, a line end or the end of the text.
qsizetype quotedEnd(const QString &text, qsizetype at) {
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text.at(i) != u'"') continue;
        // Two quotes in a row stand for one in the content, so both are skipped.
        if (i + 1 < text.size() && text.at(i + 1) == u'"') {
            ++i;
            continue;
        }
        const qsizetype next = i + 1;
        if (next == text.size() || text.at(next) == u'\t' || isLineEnd(text.at(next))) return next;
        return -1;
    }
    return -1;
}

}  // namespace

QString JoinSpreadBlock(const QList<QStringList> &rows) {
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList &row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString &cell : row) {
            if (needsQuotes(cell)) cells.append(u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"');
            else cells.append(cell);
        }
        lines.append(cells.join(u'\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

QList<QStringList> SplitSpreadBlock(const QString &text) {
    QList<QStringList> rows;
    if (text.isEmpty()) return rows;
    QStringList row;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        QString cell;
        const qsizetype end = i < n && text.at(i) == u'"' ? quotedEnd(text, i) : -1;
        if (end >= 0) {
            // end lies past the closing quote, so both quotes are taken off the length: for "ab"
            // at 0, end is 4 and 2 characters remain.
            cell = text.mid(i + 1, end - i - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            i = end;
        } else {
            qsizetype stop = i;
            while (stop < n && text.at(stop) != u'\t' && !isLineEnd(text.at(stop))) ++stop;
            cell = text.mid(i, stop - i);
            i = stop;
        }
        row.append(cell);
        if (i < n && text.at(i) == u'\t') {
            ++i;
            // Reading goes on even at the end of the text, so a trailing tab yields a last empty
            // cell.
            continue;
        }
        rows.append(row);
        row.clear();
        if (i >= n) break;
        // a line end: CR LF counts once
        if (text.at(i) == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        ++i;
        // Stops after a final line end, before an empty row is begun.
        if (i >= n) break;
    }
    return rows;
}

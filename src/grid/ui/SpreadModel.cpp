/*
 * Holds the cells, formats, notes, sizes and hidden flags of a grid and shows them to Qt as a
 * table. Inside, row 0 and column 0 are the headers, so Qt's index (0, 0) is cell (1, 1). Program
 * writes such as setText ignore the lock; the user's go through userWrite, which checks it and
 * emits cellEdited. Both end in markChanged, which gathers body cells into one rectangle for
 * flushChanges to report later. Structural changes flush first, as the rectangle holds old
 * positions. Inside a bulk update single notices stop and the closing reset stands for them.
 */
#include "grid/ui/SpreadModel.h"

#include "grid/SpreadBlockText.h"
#include "grid/SpreadCellText.h"
#include "grid/ui/VbColor.h"
#include "foundation/Cp932.h"
#include "foundation/NumberFormat.h"
#include "foundation/ValueHelpers.h"

#include <QBrush>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// NaN marks a cell without a number, which keeps 0 apart as a real value.
bool hasNumber(double number) { return !std::isnan(number); }

// NaN is not equal to itself, so without the first test userWrite would take two cells without a
// number for a change.
bool sameNumber(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// A number ticks the box unless it is 0; other text ticks it only as "true" in any case. So "2"
// ticks, while "0" and "yes" clear.
bool isTrueText(const QString &text) {
    double number = 0;
    if (ParseSpreadNumber(text, &number)) return number != 0;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A date field left blank still holds its separators, so only a digit shows that the user typed a
// date.
bool hasDigit(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

Qt::Alignment horizontalAlignment(int align) {
    switch (align) {
    case SpreadAlignRight: return Qt::AlignRight;
    case SpreadAlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// A new kind of cell, a new item list or a new date order: the content has to be read again.
bool contentAffected(const SpreadCellFormat &from, const SpreadCellFormat &to) {
    if (from.type != to.type) return true;
    if (to.type == SpreadCellType::ComboBox) return from.items != to.items || from.editable != to.editable;
    if (to.type == SpreadCellType::Date)
        return from.dateFormat != to.dateFormat || from.century != to.century || from.dateSeparator != to.dateSeparator;
    // Other changes leave the content as stored. A number cell, for example, keeps its number when
    // the decimals change, because its text is made from the format at each reading.
    return false;
}

const SpreadCellFormat &fallbackFormat() {
    // Static, so that the reference format() returns for a position outside the grid stays valid.
    static const SpreadCellFormat format;
    return format;
}

}  // namespace

// Row 0 and column 0 exist from the start, so an empty grid has headers but no rows or columns to
// count. The two formats are registered first because new columns and header cells refer to them
// by id.
SpreadModel::SpreadModel(QObject *parent) : QAbstractTableModel(parent) {
    defaultFormat_ = formatId(SpreadCellFormat());
    SpreadCellFormat header;
    header.type = SpreadCellType::StaticText;
    header.align = SpreadAlignCenter;
    header.lock = true;
    headerFormat_ = formatId(header);
    rows_.resize(1);
    columns_.resize(1);
    columns_[0].format = headerFormat_;
}

SpreadModel::~SpreadModel() = default;

// --- Qt's side

int SpreadModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(maxRows()); }

// Cells of a table have no children, hence 0 below a valid parent. The headers are not counted; Qt
// gets them through headerData.
int SpreadModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(maxCols()); }

QVariant SpreadModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    const long col = index.column() + 1;
    const long row = index.row() + 1;
    const SpreadCellFormat &f = format(col, row);
    switch (role) {
    case Qt::DisplayRole:
        // These two kinds are drawn by SpreadDelegate, so a text here would only show up beside
        // the box or picture.
        if (f.type == SpreadCellType::CheckBox || f.type == SpreadCellType::Picture) return {};
        return text(col, row);
    case Qt::EditRole: return editText(col, row);
    case Qt::TextAlignmentRole: return int(horizontalAlignment(f.align) | Qt::AlignVCenter);
    // An empty QVariant leaves the view's own colour; -1 means that none is set.
    case Qt::ForegroundRole: return f.foreColor == -1 ? QVariant() : QVariant(QBrush(VbColorToQColor(f.foreColor)));
    case Qt::BackgroundRole: return f.backColor == -1 ? QVariant() : QVariant(QBrush(VbColorToQColor(f.backColor)));
    case Qt::ToolTipRole: {
        const QString tip = toolTip(col, row);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::CheckStateRole:
        if (f.type != SpreadCellType::CheckBox) return {};
        return value(col, row) != 0 ? Qt::Checked : Qt::Unchecked;
    default: return {};
    }
}

// Titles are ordinary cells: horizontal section 0 is cell (1, 0), and vertical section 2 is cell
// (0, 3).
QVariant SpreadModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const long col = orientation == Qt::Horizontal ? section + 1 : 0;
    const long row = orientation == Qt::Vertical ? section + 1 : 0;
    if (!isCell(col, row)) return QAbstractTableModel::headerData(section, orientation, role);
    const SpreadCellFormat &f = format(col, row);
    switch (role) {
    case Qt::DisplayRole: {
        const QString title = text(col, row);
        // Rows without a title show their number; a column without one stays blank.
        return title.isEmpty() && orientation == Qt::Vertical ? QString::number(row) : title;
    }
    case Qt::TextAlignmentRole: return int(horizontalAlignment(f.align) | Qt::AlignVCenter);
    case Qt::ForegroundRole: return f.foreColor == -1 ? QVariant() : QVariant(QBrush(VbColorToQColor(f.foreColor)));
    case Qt::BackgroundRole: return f.backColor == -1 ? QVariant() : QVariant(QBrush(VbColorToQColor(f.backColor)));
    case Qt::ToolTipRole: {
        const QString tip = toolTip(col, row);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default: return {};
    }
}

// A locked cell can still be selected and copied, but gets neither of the flags that let the user
// change it.
Qt::ItemFlags SpreadModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const SpreadCellFormat &f = format(index.column() + 1, index.row() + 1);
    if (f.lock) return result;
    switch (f.type) {
    case SpreadCellType::Edit:
    case SpreadCellType::Float:
    case SpreadCellType::Date:
    case SpreadCellType::ComboBox: return result | Qt::ItemIsEditable;
    case SpreadCellType::CheckBox: return result | Qt::ItemIsUserCheckable;
    default: return result;
    }
}

// The entry for edits from the view. Its roles end in userWrite, so locks and cell rules hold for
// each; the result is true only if the content changed.
bool SpreadModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid()) return false;
    const long col = index.column() + 1;
    const long row = index.row() + 1;
    switch (role) {
    case Qt::CheckStateRole: {
        const bool checked = value.toInt() == Qt::Checked;
        // toggleCheck flips whatever is there, so a request for the state the box already has must
        // stop here.
        if (format(col, row).type != SpreadCellType::CheckBox || (this->value(col, row) != 0) == checked) return false;
        return toggleCheck(col, row);
    }
    case ComboIndexRole: {
        const int item = value.toInt();
        return userWrite(col, row, true, [&](Cell &cell, const SpreadCellFormat &f) {
            if (f.type != SpreadCellType::ComboBox || item < -1 || item >= f.items.size()) return false;
            // A drop-down cell keeps the item's text and its position as the number: item 2 is
            // stored with 2.0. Item -1 empties the cell.
            cell = item < 0 ? Cell() : Cell{f.items.at(item), double(item)};
            return true;
        });
    }
    case Qt::EditRole: return editCell(col, row, value.toString());
    default: return false;
    }
}

// --- size

void SpreadModel::setMaxRows(long rows) {
    if (rows < 0) return;
    // Rows come and go at the end: going from 5 rows to 3 calls removeRows(4, 2).
    if (rows > maxRows()) insertRows(maxRows() + 1, rows - maxRows());
    else if (rows < maxRows()) removeRows(rows + 1, maxRows() - rows);
}

void SpreadModel::setMaxCols(long cols) {
    if (cols < 0) return;
    if (cols > maxCols()) insertCols(maxCols() + 1, cols - maxCols());
    else if (cols < maxCols()) removeCols(cols + 1, maxCols() - cols);
}

// The new rows go before the given one; maxRows() + 1 appends. Qt wants first and last from 0: two
// rows before row 3 are announced as 2 to 3.
void SpreadModel::insertRows(long row, long count) {
    if (count < 1 || row < 1 || row > maxRows() + 1) return;
    // The waiting rectangle holds row numbers from before the insertion and has to be reported
    // while they still fit.
    flushChanges();
    const bool signal = !inBulkUpdate();
    if (signal) beginInsertRows(QModelIndex(), int(row - 1), int(row + count - 2));
    // A Row owns its notes through a unique pointer and cannot be copied, so the rows are built
    // apart and moved in. They have no cells until something is written.
    std::vector<Row> fresh(count);
    rows_.insert(rows_.begin() + row, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    if (signal) endInsertRows();
}

void SpreadModel::removeRows(long row, long count) {
    if (count < 1 || row < 1 || row > maxRows()) return;
    // A count past the end is cut: of 10 rows, removing 5 from row 8 removes 3.
    count = std::min(count, maxRows() - row + 1);
    flushChanges();
    const bool signal = !inBulkUpdate();
    if (signal) beginRemoveRows(QModelIndex(), int(row - 1), int(row + count - 2));
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    if (signal) endRemoveRows();
}

void SpreadModel::insertCols(long col, long count) {
    if (count < 1 || col < 1 || col > maxCols() + 1) return;
    flushChanges();
    const bool signal = !inBulkUpdate();
    if (signal) beginInsertColumns(QModelIndex(), int(col - 1), int(col + count - 2));
    // A new column has the default format, is visible and has -1 for its width, which means none
    // of its own.
    columns_.insert(columns_.begin() + col, count, Column{defaultFormat_, -1, false});
    for (Row &r : rows_) {
        // A row's cell list is either empty or exactly as long as columns_. cellForWrite sizes
        // only an empty list, so a filled one must grow here.
        if (!r.cells.empty()) r.cells.insert(r.cells.begin() + col, count, Cell());
        for (auto &entry : r.formats)
            if (entry.first >= col) entry.first += count;
        if (r.notes) {
            // The lists of tags and tips may be shorter than the row; one that ends before this
            // column has nothing to shift.
            for (std::vector<QString> *texts : {&r.notes->tags, &r.notes->tips})
                if (long(texts->size()) > col) texts->insert(texts->begin() + col, count, QString());
        }
    }
    if (signal) endInsertColumns();
}

void SpreadModel::removeCols(long col, long count) {
    if (count < 1 || col < 1 || col > maxCols()) return;
    count = std::min(count, maxCols() - col + 1);
    flushChanges();
    const bool signal = !inBulkUpdate();
    if (signal) beginRemoveColumns(QModelIndex(), int(col - 1), int(col + count - 2));
    columns_.erase(columns_.begin() + col, columns_.begin() + col + count);
    for (Row &r : rows_) {
        if (!r.cells.empty()) r.cells.erase(r.cells.begin() + col, r.cells.begin() + col + count);
        // The overrides of removed columns must go before the others move up. When columns 3 and 4
        // are removed, an override at 5 becomes 3 and would be dropped too if the order were
        // turned round.
        std::erase_if(r.formats, [&](const auto &entry) { return entry.first >= col && entry.first < col + count; });
        for (auto &entry : r.formats)
            if (entry.first >= col + count) entry.first -= count;
        if (r.notes) {
            for (std::vector<QString> *texts : {&r.notes->tags, &r.notes->tips}) {
                // A notes list may end inside the removed range, so the end is cut to its length.
                const long end = std::min<long>(long(texts->size()), col + count);
                if (long(texts->size()) > col) texts->erase(texts->begin() + col, texts->begin() + end);
            }
        }
    }
    if (signal) endRemoveColumns();
}

// --- content

const SpreadModel::Cell *SpreadModel::cellAt(long col, long row) const {
    // Null means that nothing was written in this row yet; callers read it as an empty Cell. The
    // position is not checked, so callers must do so.
    const Row &r = rows_[row];
    return r.cells.empty() ? nullptr : &r.cells[col];
}

SpreadModel::Cell &SpreadModel::cellForWrite(long col, long row) {
    Row &r = rows_[row];
    // The first write gives the row a cell for each column, header column included, which keeps
    // untouched rows small.
    if (r.cells.empty()) r.cells.resize(columns_.size());
    return r.cells[col];
}

// Only a Cell's raw content is stored; this makes its visible text. A check box without a number
// reads as "0", and a button without a text of its own shows the format's caption.
QString SpreadModel::shownText(const Cell &cell, const SpreadCellFormat &format) const {
    switch (format.type) {
    case SpreadCellType::Float: return hasNumber(cell.number) ? SpreadNumberText(cell.number, format) : QString();
    case SpreadCellType::CheckBox: return cell.number == 1 ? QStringLiteral("1") : QStringLiteral("0");
    case SpreadCellType::Button: return cell.text.isEmpty() ? format.caption : cell.text;
    default: return cell.text;
    }
}

// Turns text into content for a cell of the given format. When it returns false the cell is as it
// was passed in. With byUser set the rules for typed input apply; without it, text from the
// program or from a format change is taken more freely.
bool SpreadModel::assignText(Cell &cell, const SpreadCellFormat &format, const QString &text, bool byUser,
                             QString *refused, QString *numberRefusal) const {
    switch (format.type) {
    case SpreadCellType::Float: {
        // Blank text empties a number cell; it does not become 0.
        if (text.trimmed().isEmpty()) {
            cell = Cell();
            return true;
        }
        if (byUser) {
            // The user's number goes in exactly as written or not at all, and the user hears why:
            // rounding it to the cell's decimals or keeping the old value unsaid would both leave
            // another number in the cell than the one written.
            const QString why = SpreadNumberRefusal(text, format);
            if (!why.isEmpty()) {
                if (numberRefusal) *numberRefusal = why;
                return false;
            }
        }
        double number = 0;
        if (!ParseSpreadNumber(text, &number)) return false;
        cell = Cell{QString(), number};
        return true;
    }
    case SpreadCellType::CheckBox: cell = Cell{QString(), isTrueText(text) ? 1.0 : 0.0}; return true;
    case SpreadCellType::ComboBox: {
        QString typed = text;
        // Text the user types instead of choosing an item keeps to the rule of a text cell.
        const QString taken = byUser && format.editable ? Cp932::removeRefused(typed) : QString();
        // The search follows the removal of refused characters, so text that matches an item once
        // they are gone is stored as that item, with its position.
        const qsizetype item = format.items.indexOf(typed);
        if (item >= 0) {
            cell = Cell{format.items.at(item), double(item)};
        } else if (typed.isEmpty()) {
            cell = Cell();
        } else {
            // A plain drop-down list takes nothing outside its items. Free text is stored without
            // a number, which is how comboIndex knows it is no item.
            if (!format.editable) return false;
            cell = Cell{typed, kNoNumber};
        }
        if (refused) *refused = taken;
        return true;
    }
    case SpreadCellType::Date: {
        // The program empties a date with an empty text; from the user, separators without a digit
        // do so as well.
        if (text.isEmpty() || (byUser && !hasDigit(text))) {
            cell = Cell();
            return true;
        }
        // A valid date is rewritten in the cell's own format. An invalid one is refused from the
        // user but kept as plain text from the program.
        const QDate date = ParseSpreadDate(text, format);
        if (date.isValid()) cell = Cell{SpreadDateText(date, format), kNoNumber};
        else if (byUser) return false;
        else cell = Cell{text, kNoNumber};
        return true;
    }
    case SpreadCellType::Edit: {
        QString fitted = text;
        // Only the user's text is fitted to the cell; the program's is stored as given.
        if (byUser && !FitSpreadText(&fitted, format, refused)) return false;
        cell = Cell{fitted, kNoNumber};
        return true;
    }
    default:
        // The user cannot write to the remaining kinds. Text from the program is kept, and on a
        // button it replaces the caption.
        if (byUser) return false;
        cell = Cell{text, kNoNumber};
        return true;
    }
}

QString SpreadModel::text(long col, long row) const {
    if (!isCell(col, row)) return QString();
    const Cell *cell = cellAt(col, row);
    return shownText(cell ? *cell : Cell(), format(col, row));
}

QString SpreadModel::editText(long col, long row) const {
    if (!isCell(col, row)) return QString();
    const SpreadCellFormat &f = format(col, row);
    // Kinds other than numbers are edited as they are shown. For a number with 3 decimals the
    // pattern below is "0.###", whatever else the cell shows around it.
    if (f.type != SpreadCellType::Float) return text(col, row);
    const Cell *cell = cellAt(col, row);
    if (!cell || !hasNumber(cell->number)) return QString();
    // Digits only, to the decimals the cell takes, so the editor can commit what it starts with.
    return FormatNumber(cell->number, f.decimals > 0 ? QStringLiteral("0.") + QString(f.decimals, u'#') : QStringLiteral("0"));
}

double SpreadModel::value(long col, long row) const {
    if (!isCell(col, row)) return 0;
    const Cell *found = cellAt(col, row);
    const Cell cell = found ? *found : Cell();
    const SpreadCellFormat &f = format(col, row);
    switch (f.type) {
    case SpreadCellType::CheckBox: return cell.number == 1 ? 1 : 0;
    case SpreadCellType::Float: return hasNumber(cell.number) ? cell.number : 0;
    // Text counts by the number it starts with, so a drop-down item "2-X" has the value 2.
    default: return LeadingNumber(shownText(cell, f));
    }
}

// Looks at stored content, not at what is shown: a 0 in a number cell and a cleared check box are
// content, while a button showing only its caption is empty.
bool SpreadModel::isEmpty(long col, long row) const {
    if (!isCell(col, row)) return true;
    const Cell *cell = cellAt(col, row);
    return !cell || (cell->text.isEmpty() && !hasNumber(cell->number));
}

// The text is tried on a fresh Cell, so a refused one leaves the old content. No cellEdited is
// sent, as that signal tells of the user's edits only.
bool SpreadModel::setText(long col, long row, const QString &text) {
    if (!isCell(col, row)) return false;
    Cell updated;
    if (!assignText(updated, format(col, row), text, false)) return false;
    cellForWrite(col, row) = std::move(updated);
    markChanged(col, row, col, row);
    return true;
}

void SpreadModel::setValue(long col, long row, double value) {
    if (!isCell(col, row)) return;
    switch (format(col, row).type) {
    case SpreadCellType::CheckBox: cellForWrite(col, row) = Cell{QString(), value != 0 ? 1.0 : 0.0}; break;
    // An infinite value or NaN becomes 0; NaN stored as it is would read as an empty cell.
    case SpreadCellType::Float: cellForWrite(col, row) = Cell{QString(), std::isfinite(value) ? value : 0.0}; break;
    // Returns at once, because setText has already marked the change.
    default: setText(col, row, PlainNumberText(value)); return;
    }
    markChanged(col, row, col, row);
}

int SpreadModel::comboIndex(long col, long row) const {
    if (!isCell(col, row) || format(col, row).type != SpreadCellType::ComboBox) return -1;
    const Cell *cell = cellAt(col, row);
    // -1 covers both an empty cell and a typed text that is no item.
    return cell && hasNumber(cell->number) ? int(cell->number) : -1;
}

void SpreadModel::setComboIndex(long col, long row, int index) {
    if (!isCell(col, row)) return;
    const SpreadCellFormat &f = format(col, row);
    // An index past the list is ignored, and -1 empties the cell. The lock is not asked, since
    // this is the program's write.
    if (f.type != SpreadCellType::ComboBox || index < -1 || index >= f.items.size()) return;
    cellForWrite(col, row) = index < 0 ? Cell() : Cell{f.items.at(index), double(index)};
    markChanged(col, row, col, row);
}

void SpreadModel::clearCells(long col1, long row1, long col2, long row2) {
    // The limits start at 0, not 1, so a caller can clear header titles too. Formats, tags and
    // tips stay.
    col1 = std::max(col1, 0L);
    row1 = std::max(row1, 0L);
    col2 = std::min(col2, maxCols());
    row2 = std::min(row2, maxRows());
    if (col1 > col2 || row1 > row2) return;
    for (long row = row1; row <= row2; ++row) {
        Row &r = rows_[row];
        // A row without a cell list is empty already and need not be given one.
        if (r.cells.empty()) continue;
        std::fill(r.cells.begin() + col1, r.cells.begin() + col2 + 1, Cell());
    }
    markChanged(col1, row1, col2, row2);
}

void SpreadModel::copyValue(long srcCol, long srcRow, long dstCol, long dstRow) {
    if (!isCell(srcCol, srcRow) || !isCell(dstCol, dstRow)) return;
    const SpreadCellFormat &from = format(srcCol, srcRow);
    const SpreadCellFormat &to = format(dstCol, dstRow);
    // With the same kind and content settings the stored Cell is copied, so a number keeps all its
    // decimals even if the two cells show different ones. Otherwise the shown text is read anew by
    // the target's format.
    if (from.type == to.type && !contentAffected(from, to)) {
        const Cell *cell = cellAt(srcCol, srcRow);
        const Cell copy = cell ? *cell : Cell();
        cellForWrite(dstCol, dstRow) = copy;
        markChanged(dstCol, dstRow, dstCol, dstRow);
    } else {
        copyText(srcCol, srcRow, dstCol, dstRow);
    }
}

void SpreadModel::copyText(long srcCol, long srcRow, long dstCol, long dstRow) {
    if (!isCell(srcCol, srcRow) || !isCell(dstCol, dstRow)) return;
    setText(dstCol, dstRow, text(srcCol, srcRow));
}

void SpreadModel::copyColours(long srcCol, long srcRow, long dstCol, long dstRow) {
    if (!isCell(srcCol, srcRow) || !isCell(dstCol, dstRow)) return;
    // Both colours are copied out first, because changeCellFormat may add to formats_, where the
    // reference from format() points.
    const long fore = format(srcCol, srcRow).foreColor;
    const long back = format(srcCol, srcRow).backColor;
    changeCellFormat(dstCol, dstRow, [&](SpreadCellFormat &f) {
        f.foreColor = fore;
        f.backColor = back;
    });
}

// --- the user's writes

bool SpreadModel::takesInput(const SpreadCellFormat &format) const {
    // The lock goes before the kind. Buttons, pictures and static text take no content from the
    // user even when unlocked.
    if (format.lock) return false;
    switch (format.type) {
    case SpreadCellType::Edit:
    case SpreadCellType::Float:
    case SpreadCellType::Date:
    case SpreadCellType::ComboBox:
    case SpreadCellType::CheckBox: return true;
    default: return false;
    }
}

bool SpreadModel::userWrite(long col, long row, bool notify,
                            const std::function<bool(Cell &, const SpreadCellFormat &)> &write) {
    // The way in for the user's changes. Headers are excluded, so a position below 1 fails here
    // although isCell accepts 0.
    if (col < 1 || row < 1 || !isCell(col, row)) return false;
    const SpreadCellFormat &f = format(col, row);
    if (!takesInput(f)) return false;
    const Cell *old = cellAt(col, row);
    const Cell before = old ? *old : Cell();
    // The callback works on a copy, so a refusal halfway cannot leave a half-changed cell.
    Cell updated = before;
    if (!write(updated, f)) return false;
    // Writing what is already there counts as no change: it gives false and no cellEdited.
    if (updated.text == before.text && sameNumber(updated.number, before.number)) return false;
    cellForWrite(col, row) = std::move(updated);
    markChanged(col, row, col, row);
    // Sent after the cell is stored, so listeners read the new content. pasteBlock passes false
    // and sends its signals itself.
    if (notify) emit cellEdited(col, row);
    return true;
}

bool SpreadModel::editCell(long col, long row, const QString &text) {
    QString refused;
    QString numberRefusal;
    const bool changed = userWrite(col, row, true, [&](Cell &cell, const SpreadCellFormat &f) {
        return assignText(cell, f, text, true, &refused, &numberRefusal);
    });
    // Characters can be refused although the rest was taken, so this may follow a cellEdited for
    // the same cell. The signals wait until the write is over.
    if (!refused.isEmpty()) emit textRefused(col, row, refused);
    if (!numberRefusal.isEmpty()) emit numberRefused(col, row, numberRefusal);
    return changed;
}

bool SpreadModel::toggleCheck(long col, long row) {
    return userWrite(col, row, true, [](Cell &cell, const SpreadCellFormat &f) {
        if (f.type != SpreadCellType::CheckBox) return false;
        // Anything but 1 counts as cleared, so a box that was not written before becomes ticked.
        cell = Cell{QString(), cell.number == 1 ? 0.0 : 1.0};
        return true;
    });
}

bool SpreadModel::userClear(long col, long row) {
    return userWrite(col, row, true, [](Cell &cell, const SpreadCellFormat &f) {
        // A check box gets a real 0, other kinds lose their content altogether.
        cell = f.type == SpreadCellType::CheckBox ? Cell{QString(), 0.0} : Cell();
        return true;
    });
}

QString SpreadModel::blockText(long col1, long row1, long col2, long row2) const {
    col1 = std::max(col1, 1L);
    row1 = std::max(row1, 1L);
    col2 = std::min(col2, maxCols());
    row2 = std::min(row2, maxRows());
    QList<QStringList> block;
    for (long row = row1; row <= row2; ++row) {
        // Hidden rows and columns are left out, so the copy matches what is seen; pasteBlock skips
        // them in the same way.
        if (isRowHidden(row)) continue;
        QStringList cells;
        for (long col = col1; col <= col2; ++col)
            if (!isColHidden(col)) cells.append(text(col, row));
        block.append(cells);
    }
    return JoinSpreadBlock(block);
}

int SpreadModel::pasteBlock(long col1, long row1, long col2, long row2, const QString &text) {
    const QList<QStringList> block = SplitSpreadBlock(text);
    col1 = std::max(col1, 1L);
    row1 = std::max(row1, 1L);
    col2 = std::min(col2, maxCols());
    row2 = std::min(row2, maxRows());
    if (block.isEmpty() || col1 > col2 || row1 > row2) return 0;
    const bool oneCellSelected = col1 == col2 && row1 == row2;
    // Pasted on one cell, a block may spread to the edge of the grid; a larger selection limits
    // it. With one cell selected at column 2, row 4 and nothing hidden, 2 lines of 3 values reach
    // columns 2 to 4 and rows 4 to 5.
    const long lastCol = oneCellSelected ? maxCols() : col2;
    const long lastRow = oneCellSelected ? maxRows() : row2;
    // A single value pasted on a larger selection goes into every visible cell of it.
    const bool fill = !oneCellSelected && block.size() == 1 && block.first().size() == 1;

    std::vector<std::pair<long, long>> changed;
    // Only the first refusal of each kind is kept with its position, so a large paste ends in one
    // notice instead of one for each cell.
    QString firstRefused;
    long refusedCol = 0, refusedRow = 0;
    QString firstNumberRefusal;
    long numberCol = 0, numberRow = 0;
    auto paste = [&](long col, long row, const QString &value) {
        QString refused;
        QString numberRefusal;
        auto write = [&](Cell &cell, const SpreadCellFormat &f) {
            return assignText(cell, f, value, true, &refused, &numberRefusal);
        };
        // Locked cells and cells that already hold the value give false and are not counted.
        if (userWrite(col, row, false, write)) changed.emplace_back(col, row);
        if (!refused.isEmpty() && firstRefused.isEmpty()) {
            firstRefused = refused;
            refusedCol = col;
            refusedRow = row;
        }
        if (!numberRefusal.isEmpty() && firstNumberRefusal.isEmpty()) {
            firstNumberRefusal = numberRefusal;
            numberCol = col;
            numberRow = row;
        }
    };
    qsizetype line = 0;
    for (long row = row1; row <= lastRow && (fill || line < block.size()); ++row) {
        if (isRowHidden(row)) continue;
        // The line is taken only after the test for a hidden row, so a skipped row does not use
        // one up. Columns work likewise with the position in the line.
        const QStringList &cells = fill ? block.first() : block.at(line++);
        qsizetype at = 0;
        for (long col = col1; col <= lastCol && (fill || at < cells.size()); ++col) {
            if (isColHidden(col)) continue;
            paste(col, row, cells.at(fill ? 0 : at++));
        }
    }
    // Screens may change the grid when they hear of a change: they hear of them once all are in.
    for (const auto &[col, row] : changed) emit cellEdited(col, row);
    if (!firstRefused.isEmpty()) emit textRefused(refusedCol, refusedRow, firstRefused);
    if (!firstNumberRefusal.isEmpty()) emit numberRefused(numberCol, numberRow, firstNumberRefusal);
    return int(changed.size());
}

// --- formats

quint32 SpreadModel::formatId(const SpreadCellFormat &format) {
    // Equal formats share one entry, so a cell needs to store only a small id. The id is the
    // position in formats_, and nothing here removes entries, so ids stay valid.
    const auto found = formatIds_.constFind(format);
    if (found != formatIds_.constEnd()) return found.value();
    const quint32 id = quint32(formats_.size());
    formats_.push_back(format);
    formatIds_.insert(format, id);
    return id;
}

quint32 SpreadModel::defaultIdAt(long col, long row) const {
    // The whole top row and left column follow the header format; body cells follow their column.
    return row == 0 || col == 0 ? headerFormat_ : columns_[col].format;
}

quint32 SpreadModel::formatIdAt(long col, long row) const {
    // A row lists only the cells that differ from their default, in no order, so the list is
    // searched from the start and the default answers when nothing is found.
    for (const auto &[at, id] : rows_[row].formats)
        if (at == col) return id;
    return defaultIdAt(col, row);
}

const SpreadCellFormat &SpreadModel::format(long col, long row) const {
    if (!isCell(col, row)) return fallbackFormat();
    return formats_[formatIdAt(col, row)];
}

const SpreadCellFormat &SpreadModel::columnFormat(long col) const {
    if (col < 0 || col > maxCols()) return fallbackFormat();
    return formats_[columns_[col].format];
}

void SpreadModel::setCellFormatId(long col, long row, quint32 id) {
    auto &overrides = rows_[row].formats;
    auto found = std::find_if(overrides.begin(), overrides.end(), [&](const auto &entry) { return entry.first == col; });
    // A format equal to the default is not kept as an override. The list stays short, and the cell
    // follows later changes of its column again.
    if (id == defaultIdAt(col, row)) {
        if (found != overrides.end()) overrides.erase(found);
    } else if (found != overrides.end()) {
        found->second = id;
    } else {
        overrides.emplace_back(col, id);
    }
}

void SpreadModel::convertContent(long col, long row, const SpreadCellFormat &from, const SpreadCellFormat &to) {
    const Cell *cell = cellAt(col, row);
    // An empty cell is empty in every kind, and skipping it avoids giving the row a cell list.
    if (!cell || (cell->text.isEmpty() && !hasNumber(cell->number))) return;
    const QString shown = shownText(*cell, from);
    Cell converted;
    // The content travels as the text shown under the old format. What the new kind cannot read is
    // dropped: "abc" in a cell that becomes a number cell leaves it empty.
    if (!assignText(converted, to, shown, false)) converted = Cell();
    cellForWrite(col, row) = std::move(converted);
}

void SpreadModel::changeCellFormat(long col, long row, const std::function<void(SpreadCellFormat &)> &change) {
    // A copy, not a reference, because formatId may add to formats_ while both formats are still
    // needed.
    const SpreadCellFormat before = formats_[formatIdAt(col, row)];
    SpreadCellFormat after = before;
    change(after);
    if (after == before) return;
    setCellFormatId(col, row, formatId(after));
    if (contentAffected(before, after)) convertContent(col, row, before, after);
    markChanged(col, row, col, row);
}

void SpreadModel::changeColumnFormat(long col, const std::function<void(SpreadCellFormat &)> &change) {
    const SpreadCellFormat before = formats_[columns_[col].format];
    SpreadCellFormat after = before;
    change(after);
    // The column's id must change before the loop: setCellFormatId compares with it, so an
    // override that now equals the new column format disappears.
    columns_[col].format = formatId(after);
    const bool affected = contentAffected(before, after);
    for (long row = 1; row <= maxRows(); ++row) {
        const auto &overrides = rows_[row].formats;
        const bool own = std::any_of(overrides.begin(), overrides.end(), [&](const auto &e) { return e.first == col; });
        // A cell with its own format gets the same change on top of it and keeps its other
        // settings. The rest follow the column and need only their content converted.
        if (own) changeCellFormat(col, row, change);
        else if (affected) convertContent(col, row, before, after);
    }
    markChanged(col, 1, col, maxRows());
}

void SpreadModel::changeFormat(long col, long row, const std::function<void(SpreadCellFormat &)> &change) {
    // -1 stands for all body columns or rows, headers excluded. With both at -1 each column is
    // changed as a whole; with row 0 only the column titles change.
    if (col == -1) {
        for (long c = 1; c <= maxCols(); ++c) changeFormat(c, row, change);
        return;
    }
    if (col < 0 || col > maxCols()) return;
    if (row == -1) {
        if (col > 0) changeColumnFormat(col, change);
        else
            for (long r = 1; r <= maxRows(); ++r) changeCellFormat(0, r, change);
        return;
    }
    if (row < 0 || row > maxRows()) return;
    changeCellFormat(col, row, change);
}

// --- tags and tool tips

SpreadModel::Notes *SpreadModel::notesFor(long row, bool create) {
    Row &r = rows_[row];
    // Notes are made only when there is a text to keep. Null tells the caller that the row has
    // none.
    if (!r.notes && create) r.notes = std::make_unique<Notes>();
    return r.notes.get();
}

QString SpreadModel::tag(long col, long row) const {
    if (!isCell(col, row)) return QString();
    const Notes *notes = rows_[row].notes.get();
    // The list reaches only as far as the last column that was given a tag, so a column beyond it
    // has none.
    return notes && long(notes->tags.size()) > col ? notes->tags[col] : QString();
}

void SpreadModel::setTag(long col, long row, const QString &text) {
    if (!isCell(col, row)) return;
    // Removing a tag from a row without notes needs no work, so an empty text does not create
    // them.
    Notes *notes = notesFor(row, !text.isEmpty());
    if (!notes) return;
    if (long(notes->tags.size()) <= col) notes->tags.resize(col + 1);
    notes->tags[col] = text;
}

QString SpreadModel::toolTip(long col, long row) const {
    if (!isCell(col, row)) return QString();
    const Notes *notes = rows_[row].notes.get();
    return notes && long(notes->tips.size()) > col ? notes->tips[col] : QString();
}

void SpreadModel::setToolTip(long col, long row, const QString &text) {
    if (!isCell(col, row)) return;
    // As with tags, but data and headerData show these texts. No change is marked; a tip is
    // fetched when a view asks for it.
    Notes *notes = notesFor(row, !text.isEmpty());
    if (!notes) return;
    if (long(notes->tips.size()) <= col) notes->tips.resize(col + 1);
    notes->tips[col] = text;
}

void SpreadModel::clearNotes() {
    // The loop starts at row 0, so the tags and tips of the column titles go too.
    for (Row &r : rows_) r.notes.reset();
}

// --- hidden state and sizes

bool SpreadModel::isColHidden(long col) const { return col >= 0 && col <= maxCols() && columns_[col].hidden; }

void SpreadModel::setColHidden(long col, bool hidden) {
    // Setting the state a column already has sends no signal, which also stops a listener that
    // sets it back from going round in circles.
    if (col < 0 || col > maxCols() || columns_[col].hidden == hidden) return;
    columns_[col].hidden = hidden;
    if (!inBulkUpdate()) emit colStateChanged(col);
}

bool SpreadModel::isRowHidden(long row) const { return row >= 0 && row <= maxRows() && rows_[row].hidden; }

void SpreadModel::setRowHidden(long row, bool hidden) {
    if (row < 0 || row > maxRows() || rows_[row].hidden == hidden) return;
    rows_[row].hidden = hidden;
    if (!inBulkUpdate()) emit rowStateChanged(row);
}

// -1 means a column outside the grid or one without a width of its own.
double SpreadModel::colWidth(long col) const { return col >= 0 && col <= maxCols() ? columns_[col].width : -1; }

void SpreadModel::setColWidth(long col, double width) {
    if (col < 0 || col > maxCols() || columns_[col].width == width) return;
    columns_[col].width = width;
    if (!inBulkUpdate()) emit colStateChanged(col);
}

double SpreadModel::rowHeight(long row) const { return row >= 0 && row <= maxRows() ? rows_[row].height : -1; }

void SpreadModel::setRowHeight(long row, double height) {
    // Row 0 is allowed, so the height of the title row is kept in the same way.
    if (row < 0 || row > maxRows() || rows_[row].height == height) return;
    rows_[row].height = height;
    if (!inBulkUpdate()) emit rowStateChanged(row);
}

// --- rows

bool SpreadModel::isDataRow(long row) const {
    if (row < 1 || row > maxRows()) return false;
    const Row &r = rows_[row];
    // A row in which nothing was written holds no data, even if its buttons show captions.
    if (r.cells.empty()) return false;
    for (long col = 1; col <= maxCols(); ++col) {
        const Cell &cell = r.cells[col];
        const SpreadCellFormat &f = format(col, row);
        switch (f.type) {
        case SpreadCellType::Edit:
            // In a text cell any text counts, "0" included, unlike in number and drop-down cells.
            if (!cell.text.isEmpty()) return true;
            break;
        case SpreadCellType::Date: {
            // A date's value is the date as a number (yyyymmdd), never 0: "00/01/05" is 2000/01/05.
            if (cell.text.isEmpty()) break;
            if (ParseSpreadDate(cell.text, f).isValid() || LeadingNumber(cell.text) != 0) return true;
            break;
        }
        case SpreadCellType::ComboBox:
            // The value of a drop-down cell is the number its text starts with: an item chosen as
            // "0-昇順", or "和", or a text typed without a code holds no data.
            if (LeadingNumber(cell.text) != 0) return true;
            break;
        case SpreadCellType::Float:
            // 0 counts as no data, though isEmpty calls such a cell filled.
            if (hasNumber(cell.number) && cell.number != 0) return true;
            break;
        case SpreadCellType::CheckBox:
            if (cell.number == 1) return true;
            break;
        default: break;
        }
    }
    return false;
}

long SpreadModel::lastDataRow() const {
    // Searching from the bottom finds the last such row first. Hidden rows count as well, and 0
    // means that there is none.
    for (long row = maxRows(); row >= 1; --row)
        if (isDataRow(row)) return row;
    return 0;
}

void SpreadModel::sortRows(long row1, long row2, const QList<SpreadSortKey> &keys) {
    // The range starts at row 1 at the lowest, so the titles stay in place.
    row1 = std::max(row1, 1L);
    row2 = std::min(row2, maxRows());
    if (keys.isEmpty() || row2 <= row1) return;
    const std::vector<int> order = SpreadSortOrder(int(row2 - row1 + 1), keys, [&](int at, int key) {
        const long row = row1 + at;
        const long col = keys.at(key).column;
        // A key outside the grid gives the same empty value for each row and so cannot tell rows
        // apart.
        if (col < 1 || col > maxCols()) return SpreadSortValue();
        const SpreadCellFormat &f = format(col, row);
        if (f.type == SpreadCellType::CheckBox) return SpreadSortValue::ofNumber(value(col, row));
        if (f.type == SpreadCellType::Float)
            return isEmpty(col, row) ? SpreadSortValue() : SpreadSortValue::ofNumber(value(col, row));
        // Other kinds sort by their shown text. An empty number cell has an empty sort value, not
        // 0, so it is not mixed up with real zeros.
        return SpreadSortValue::ofText(text(col, row));
    });
    flushChanges();
    const bool signal = !inBulkUpdate();
    if (signal) beginResetModel();
    std::vector<Row> sorted;
    sorted.reserve(order.size());
    // Whole rows move, with their formats, notes, height and hidden flag. They are gathered apart
    // first, since writing straight back would overwrite rows still to be read. An order of 2, 0,
    // 1 puts the third row of the range first.
    for (int at : order) sorted.push_back(std::move(rows_[row1 + at]));
    std::move(sorted.begin(), sorted.end(), rows_.begin() + row1);
    if (signal) endResetModel();
}

// --- change notices

void SpreadModel::beginBulkUpdate() {
    // Calls may nest; only the outermost one starts the reset. Changes still waiting are reported
    // before it, while the views' state is valid.
    if (bulkDepth_++ > 0) return;
    flushChanges();
    beginResetModel();
}

void SpreadModel::endBulkUpdate() {
    // Inner calls only count down, and an end without a begin does nothing.
    if (bulkDepth_ == 0 || --bulkDepth_ > 0) return;
    endResetModel();
}

void SpreadModel::markChanged(long col1, long row1, long col2, long row2) {
    if (inBulkUpdate()) return;
    // Titles are reported at once by Qt's header signals, counted from 0: row 0 with columns 0 to
    // 3 becomes sections 0 to 2. What is left after the cut to 1 is body cells.
    if (row1 == 0 && col2 >= 1) emit headerDataChanged(Qt::Horizontal, int(std::max(col1, 1L) - 1), int(col2 - 1));
    if (col1 == 0 && row2 >= 1) emit headerDataChanged(Qt::Vertical, int(std::max(row1, 1L) - 1), int(row2 - 1));
    col1 = std::max(col1, 1L);
    row1 = std::max(row1, 1L);
    if (col1 > col2 || row1 > row2) return;
    if (changePending_) {
        // The rectangle grows to hold both changes: cells (1, 1) and (5, 9) make columns 1 to 5
        // and rows 1 to 9. Unchanged cells inside are reported too, which costs only a redraw.
        pendingCol1_ = std::min(pendingCol1_, col1);
        pendingRow1_ = std::min(pendingRow1_, row1);
        pendingCol2_ = std::max(pendingCol2_, col2);
        pendingRow2_ = std::max(pendingRow2_, row2);
        return;
    }
    changePending_ = true;
    pendingCol1_ = col1;
    pendingRow1_ = row1;
    pendingCol2_ = col2;
    pendingRow2_ = row2;
    // Queued, so that a loop writing thousands of cells leads to one signal once control is back
    // in the event loop. If something flushes earlier, the queued call finds nothing waiting and
    // returns.
    QMetaObject::invokeMethod(this, [this] { flushChanges(); }, Qt::QueuedConnection);
}

void SpreadModel::flushChanges() {
    if (!changePending_) return;
    // Cleared before the signal, so that a listener writing to the grid starts a new batch instead
    // of widening this one unseen.
    changePending_ = false;
    // The rectangle is cut to the present size, and nothing is sent if none of it is left; the
    // indexes below have to exist.
    const long col2 = std::min(pendingCol2_, maxCols());
    const long row2 = std::min(pendingRow2_, maxRows());
    if (pendingCol1_ > col2 || pendingRow1_ > row2) return;
    emit dataChanged(index(int(pendingRow1_ - 1), int(pendingCol1_ - 1)), index(int(row2 - 1), int(col2 - 1)));
}

/*
 * Splits and joins the tab-separated item lists of drop-down cells and takes single items apart at
 * their first "-".
 */
#include "grid/SpreadComboItems.h"

#include "foundation/ValueHelpers.h"

#include <limits>

QStringList SplitSpreadItems(const QString &list) {
    // Splitting "" would give one empty item instead of none.
    if (list.isEmpty()) return {};
    return list.split(u'\t');
}

QString JoinSpreadItems(const QStringList &items) { return items.join(u'\t'); }

bool SpreadItemHasCode(const QString &item) { return item.contains(u'-'); }

qint32 SpreadItemCode(const QString &item) {
    const qsizetype dash = item.indexOf(u'-');
    const double number = RoundHalfEven(LeadingNumber(dash < 0 ? item : item.left(dash)));
    // Clamped before the cast, because converting an out-of-range double to an integer is
    // undefined.
    if (number >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    if (number <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    return qint32(number);
}

QString SpreadItemText(const QString &item) {
    const qsizetype dash = item.indexOf(u'-');
    return dash < 0 ? item : item.mid(dash + 1);
}

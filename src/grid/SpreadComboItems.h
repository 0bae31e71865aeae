#pragma once

#include <QString>
#include <QStringList>

// Drop-down cells carry their items as one text, the items separated by tab characters. An item
// is usually a code, "-" and a text ("0-昇順", or "3-所在" for a column); its code is the number
// before the first "-".

// "" gives no items; empty items between tabs are kept.
QStringList SplitSpreadItems(const QString &list);
QString JoinSpreadItems(const QStringList &items);

bool SpreadItemHasCode(const QString &item);
// The leading number of the text before the first "-", rounded to a 32-bit integer (half to even,
// out of range values at the nearest bound); 0 when there is no number there.
qint32 SpreadItemCode(const QString &item);
// The text after the first "-"; the whole item when it has none.
QString SpreadItemText(const QString &item);

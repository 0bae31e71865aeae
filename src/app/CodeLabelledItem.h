#pragma once

#include <QString>

// List items of the form code "-" label, such as "0-四捨五入". A "-" at the very start is the
// code's minus sign, so "-2-ラベル" has the code -2.

// The code, or -1 when the text is empty or has no separating "-".
long CodeOfItem(const QString &text);
// The text after the code's "-"; the whole text when there is none; "" for "".
QString LabelOfItem(const QString &text);
// The item text for a code and label.
QString MakeCodeLabelledItem(long code, const QString &label);

/*
 * Splits and builds list items; both readers use the same separator position, so code and label
 * always fit together.
 */
#include "app/CodeLabelledItem.h"

#include "foundation/ValueHelpers.h"

namespace {

// Where the separating "-" stands: after a leading minus sign, the next one.
qsizetype separatorOf(const QString &text) {
    return text.indexOf(u'-', text.startsWith(u'-') ? 1 : 0);
}

}  // namespace

long CodeOfItem(const QString &text) {
    const qsizetype separator = separatorOf(text);
    // In "-2-ラベル" the search starts at 1 and finds the "-" at 2, leaving "-2" as the code.
    if (text.isEmpty() || separator < 0) return -1;
    return static_cast<long>(LeadingNumber(text.left(separator)));
}

QString LabelOfItem(const QString &text) {
    const qsizetype separator = separatorOf(text);
    return separator < 0 ? text : text.mid(separator + 1);
}

QString MakeCodeLabelledItem(long code, const QString &label) { return QString::number(code) + u'-' + label; }

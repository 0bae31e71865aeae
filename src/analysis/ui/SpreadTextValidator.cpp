/*
 * Checks each edit of a text cell with FitSpreadText, working on a copy so that a refused input
 * stays as it was.
 */
#include "analysis/ui/SpreadTextValidator.h"

#include "analysis/SpreadCellText.h"

SpreadTextValidator::SpreadTextValidator(const SpreadCellFormat &format, QObject *parent)
    : QValidator(parent), format_(format) {}

QValidator::State SpreadTextValidator::validate(QString &input, int &pos) const {
    Q_UNUSED(pos);
    QString fitted = input;
    if (!FitSpreadText(&fitted, format_)) return Invalid;
    input = fitted;
    return Acceptable;
}

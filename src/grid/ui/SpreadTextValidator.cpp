#include "grid/ui/SpreadTextValidator.h"

#include "grid/SpreadCellText.h"
#include "foundation/Cp932.h"

SpreadTextValidator::SpreadTextValidator(const SpreadCellFormat &format, QObject *parent)
    : QValidator(parent), format_(format) {}

QValidator::State SpreadTextValidator::validate(QString &input, int &pos) const {
    QString fitted = input;
    int cursor = pos;
    // Taken out here first so that the cursor stays where it was in the rest of the text.
    const QString refused = Cp932::removeRefused(fitted, &cursor);
    if (!FitSpreadText(&fitted, format_)) return Invalid;
    input = fitted;
    pos = cursor;
    // The editor says why the character did not arrive; validating changes no state of its own.
    if (!refused.isEmpty()) emit const_cast<SpreadTextValidator *>(this)->characterRefused(refused);
    return Acceptable;
}

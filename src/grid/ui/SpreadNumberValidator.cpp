/*
 * Judges an editor's text against one cell format's number rules while it is being typed, and
 * signals when that text is refused.
 */
#include "grid/ui/SpreadNumberValidator.h"

#include "grid/SpreadCellText.h"

SpreadNumberValidator::SpreadNumberValidator(const SpreadCellFormat &format, QObject *parent)
    : QValidator(parent), format_(format) {}

QValidator::State SpreadNumberValidator::validate(QString &input, int &pos) const {
    Q_UNUSED(pos);
    switch (SpreadNumberInputState(input, format_)) {
    case SpreadInputState::Acceptable: return Acceptable;
    case SpreadInputState::Intermediate: return Intermediate;
    // validate() is const in QValidator, so emitting the non-const signal needs the cast.
    default:
        // The editor says why the key did not arrive.
        emit const_cast<SpreadNumberValidator *>(this)->keyRefused();
        // On Invalid a QLineEdit undoes the keystroke, keeping its earlier text.
        return Invalid;
    }
}

#include "app/ui/ByteLengthValidator.h"

#include "foundation/Cp932.h"

ByteLengthValidator::ByteLengthValidator(int maxBytes, QObject *parent) : QValidator(parent), maxBytes_(maxBytes) {}

// Typed or committed text that does not fit is cut back from the cursor, as far as needed, and
// characters CP932 cannot hold are dropped; what was there before stays.
QValidator::State ByteLengthValidator::validate(QString &input, int &pos) const {
    const QString refused = Cp932::removeRefused(input, &pos);
    // The field says why the character did not arrive; validating changes no state of its own.
    if (!refused.isEmpty()) emit const_cast<ByteLengthValidator *>(this)->characterRefused(refused);
    while (maxBytes_ > 0 && Cp932::byteLength(input) > maxBytes_ && pos > 0) {
        input.remove(pos - 1, 1);
        --pos;
    }
    return maxBytes_ > 0 && Cp932::byteLength(input) > maxBytes_ ? Invalid : Acceptable;
}

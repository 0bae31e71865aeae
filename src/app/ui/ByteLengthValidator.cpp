#include "app/ui/ByteLengthValidator.h"

#include "foundation/Cp932.h"

ByteLengthValidator::ByteLengthValidator(int maxBytes, QObject *parent) : QValidator(parent), maxBytes_(maxBytes) {}

// Typed or committed text that does not fit is cut back from the cursor, as far as needed, and
// characters CP932 cannot hold are dropped; what was there before stays.
QValidator::State ByteLengthValidator::validate(QString &input, int &pos) const {
    for (qsizetype i = 0; i < input.size();) {
        const qsizetype width = input.at(i).isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
        if (Cp932::encode(input.mid(i, width)).ok) {
            i += width;
            continue;
        }
        input.remove(i, width);
        if (pos > i) pos -= static_cast<int>(width);
    }
    while (maxBytes_ > 0 && Cp932::byteLength(input) > maxBytes_ && pos > 0) {
        input.remove(pos - 1, 1);
        --pos;
    }
    return maxBytes_ > 0 && Cp932::byteLength(input) > maxBytes_ ? Invalid : Acceptable;
}

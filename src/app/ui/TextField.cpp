/*
 * Typed text passes through a ByteLengthValidator that the field owns; a refused character raises
 * a tip, and the byte limit is stored in that validator alone.
 */
#include "app/ui/TextField.h"

#include "app/ui/ByteLengthValidator.h"
#include "app/ui/RefusedCharacterTip.h"

TextField::TextField(QWidget *parent) : QLineEdit(parent) {
    auto *validator = new ByteLengthValidator(0, this);
    setValidator(validator);
    connect(validator, &ByteLengthValidator::characterRefused, this,
            [this](const QString &character) { ShowRefusedCharacterTip(this, character); });
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

// The cast relies on the constructor's validator still being installed, so setValidator must not
// replace it.
int TextField::maxBytes() const { return static_cast<const ByteLengthValidator *>(validator())->maxBytes(); }

void TextField::setMaxBytes(int maxBytes) {
    const_cast<ByteLengthValidator *>(static_cast<const ByteLengthValidator *>(validator()))->setMaxBytes(maxBytes);
}

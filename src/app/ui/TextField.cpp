#include "app/ui/TextField.h"

#include "app/ui/ByteLengthValidator.h"

TextField::TextField(QWidget *parent) : QLineEdit(parent) {
    setValidator(new ByteLengthValidator(0, this));
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

int TextField::maxBytes() const { return static_cast<const ByteLengthValidator *>(validator())->maxBytes(); }

void TextField::setMaxBytes(int maxBytes) {
    const_cast<ByteLengthValidator *>(static_cast<const ByteLengthValidator *>(validator()))->setMaxBytes(maxBytes);
}

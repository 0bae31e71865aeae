#include "app/ui/MultiLineTextField.h"

#include "foundation/Cp932.h"

MultiLineTextField::MultiLineTextField(QWidget *parent) : QPlainTextEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextField::enforceLimit);
}

// Typing or pasting beyond the limit, or text CP932 cannot hold, is undone.
void MultiLineTextField::enforceLimit() {
    const QString now = toPlainText();
    const bool fits = Cp932::encode(now).ok && (maxBytes_ <= 0 || Cp932::byteLength(now) <= maxBytes_);
    if (fits) {
        lastAccepted_ = now;
        return;
    }
    QSignalBlocker block(this);
    const int cursor = qMax(0, textCursor().position() - int(now.size() - lastAccepted_.size()));
    setPlainText(lastAccepted_);
    QTextCursor restored = textCursor();
    restored.setPosition(qMin(cursor, int(lastAccepted_.size())));
    setTextCursor(restored);
}

/*
 * Checks the whole text after each change and either accepts it or puts back the last accepted
 * text. Since setText also raises textChanged, text set by the program passes the same check.
 */
#include "app/ui/MultiLineTextField.h"

#include "app/ui/RefusedCharacterTip.h"
#include "foundation/Cp932.h"

MultiLineTextField::MultiLineTextField(QWidget *parent) : QPlainTextEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // Tab leaves the field instead of inserting a tab character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineTextField::enforceLimit);
}

// Characters CP932 cannot hold are taken out of what was typed or pasted, the rest stays; typing
// or pasting beyond the limit is undone.
void MultiLineTextField::enforceLimit() {
    QString now = toPlainText();
    int cursor = textCursor().position();
    const QString refused = Cp932::removeRefused(now, &cursor);
    if (!refused.isEmpty()) {
        // setPlainText would otherwise raise textChanged and enter this method again.
        const QSignalBlocker block(this);
        setPlainText(now);
        QTextCursor kept = textCursor();
        kept.setPosition(qMin(cursor, int(now.size())));
        setTextCursor(kept);
        ShowRefusedCharacterTip(this, refused);
    }
    const bool fits = maxBytes_ <= 0 || Cp932::byteLength(now) <= maxBytes_;
    if (fits) {
        lastAccepted_ = now;
        return;
    }
    const QSignalBlocker block(this);
    // Moves the cursor back by the growth in length: 3 characters pasted at position 4 of 10 give
    // cursor 7 and length 13, so 7 - 3 = 4.
    const int back = qMax(0, textCursor().position() - int(now.size() - lastAccepted_.size()));
    setPlainText(lastAccepted_);
    QTextCursor restored = textCursor();
    restored.setPosition(qMin(back, int(lastAccepted_.size())));
    setTextCursor(restored);
}

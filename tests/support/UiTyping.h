#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// Types text as a user does: ASCII through key presses, everything else as the input method
// commits it (Japanese is never typed key by key).
inline void TypeText(QWidget *widget, const QString &text) {
    QString ascii;
    auto flushAscii = [&] {
        if (!ascii.isEmpty()) QTest::keyClicks(widget, ascii);
        ascii.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            ascii += c;
            continue;
        }
        flushAscii();
        qsizetype end = i;
        while (end < text.size() && text.at(end).unicode() >= 0x80) ++end;
        QInputMethodEvent commit;
        commit.setCommitString(text.mid(i, end - i));
        QApplication::sendEvent(widget, &commit);
        i = end - 1;
    }
    flushAscii();
}

// The line edit of that name under parent focused as a click would, then typed into.
inline void TypeIntoField(QWidget *parent, const char *name, const QString &text) {
    auto *field = parent->findChild<QLineEdit *>(QString::fromLatin1(name));
    QVERIFY(field);
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    TypeText(field, text);
}

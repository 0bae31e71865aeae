#pragma once

#include <QPlainTextEdit>

// A multi-line text input box with a CP932 byte limit (0: no limit). Characters CP932 cannot hold
// are not taken, and the field says so. Enter inserts a line break.
class MultiLineTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextField(QWidget *parent = nullptr);

    int maxBytes() const { return maxBytes_; }
    void setMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }
    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }

private:
    void enforceLimit();

    int maxBytes_ = 0;
    QString lastAccepted_;
};

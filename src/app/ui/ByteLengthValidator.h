#pragma once

#include <QValidator>

// Accepts text of at most maxBytes bytes in CP932 (a full-width character counts 2), and only
// text that CP932 can hold, so nothing typed is lost when it is stored.
class ByteLengthValidator : public QValidator {
    Q_OBJECT
public:
    explicit ByteLengthValidator(int maxBytes, QObject *parent = nullptr);

    int maxBytes() const { return maxBytes_; }
    void setMaxBytes(int maxBytes) { maxBytes_ = maxBytes; }
    State validate(QString &input, int &pos) const override;

signals:
    // Typed, pasted or set text held a character CP932 cannot hold; it was taken out.
    void characterRefused(const QString &character);

private:
    int maxBytes_;
};

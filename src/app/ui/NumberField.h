#pragma once

#include <QLineEdit>

// A numeric input box: holds its exact value, shows it in a display format ("###,###,##0.00")
// while it does not have the focus, and keeps it between a minimum and a maximum. An empty box
// reads as 0. A typed number outside the bounds is refused with a message that names them.
class NumberField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
public:
    explicit NumberField(QWidget *parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);

    QString displayFormat() const { return format_; }
    void setDisplayFormat(const QString &format);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setRange(double minimum, double maximum);

    // Takes the typed text as the value. A number the box does not take is refused with a message,
    // the text stays for correcting and false comes back (Enter then stays in the box).
    bool acceptTypedText();

signals:
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The typed text as a number, or why the box does not take it ("" when it does).
    QString refusal(double *number) const;
    void refuseLater(const QString &why);
    // Holds the number, telling listeners when it changed.
    void take(double number);
    void showValue();

    double value_ = 0;
    double minimum_ = -999999999999.0;
    double maximum_ = 999999999999.0;
    QString format_ = QStringLiteral("###,###,##0");
    bool keepTypedText_ = false;
};

// Takes what is typed in the window's focused number box before its values are read; false when
// the box refused it (the message is shown and the focus stays there).
bool CommitFocusedNumber(QWidget *window);

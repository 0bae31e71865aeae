#pragma once

#include <QLineEdit>

// A numeric input box: holds its exact value, shows it in a display format ("###,###,##0.00")
// while it does not have the focus, and keeps it between a minimum and a maximum. An empty box
// reads as 0.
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

signals:
    void valueChanged(double value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void commitText();
    void showValue();

    double value_ = 0;
    double minimum_ = -999999999999.0;
    double maximum_ = 999999999999.0;
    QString format_ = QStringLiteral("###,###,##0");
};

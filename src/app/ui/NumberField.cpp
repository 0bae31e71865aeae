#include "app/ui/NumberField.h"

#include "foundation/ColumnValue.h"
#include "foundation/NumberFormat.h"

#include <QRegularExpressionValidator>

NumberField::NumberField(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9,]*\\.?[0-9]*")), this));
    // While it has the focus the box holds raw digits; after it has left, the display text.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (hasFocus()) commitText();
    });
    showValue();
}

void NumberField::setValue(double value) {
    const bool changed = value != value_;
    value_ = value;
    showValue();
    if (changed) emit valueChanged(value_);
}

void NumberField::setDisplayFormat(const QString &format) {
    format_ = format;
    showValue();
}

void NumberField::setRange(double minimum, double maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

// A typed value outside the range is refused: the box goes back to the value it held.
void NumberField::commitText() {
    QString typed = text();
    typed.remove(u',');
    double number = 0;
    bool ok = true;
    if (!typed.trimmed().isEmpty() && typed != QLatin1String("-") && typed != QLatin1String("+"))
        number = typed.toDouble(&ok);
    if (ok && number >= minimum_ && number <= maximum_) {
        const bool changed = number != value_;
        value_ = number;
        if (changed) emit valueChanged(value_);
    }
    if (!hasFocus()) showValue();
}

void NumberField::showValue() {
    QSignalBlocker block(this);
    setText(hasFocus() ? (value_ == 0 ? QString() : ColumnValue::formatNumber(value_)) : FormatNumber(value_, format_));
}

void NumberField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    showValue();
    selectAll();
}

void NumberField::focusOutEvent(QFocusEvent *event) {
    commitText();
    QLineEdit::focusOutEvent(event);
    showValue();
}

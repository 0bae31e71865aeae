/*
 * Turns typed text into a held number and back into display text as the focus comes and goes.
 * refusal() parses and judges the text, take() stores the result and announces a change, and
 * showValue() writes raw digits with the focus or formatted text without it. Enter goes through
 * acceptTypedText(), leaving the box through focusOutEvent(), and CommitFocusedNumber() lets a
 * caller take the text while the box still has the focus.
 */
#include "app/ui/NumberField.h"

#include "foundation/ColumnValue.h"
#include "foundation/NumberFormat.h"

#include "app/ui/MessageBoxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <utility>

NumberField::NumberField(QWidget *parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9,]*\\.?[0-9]*")), this));
    // While it has the focus the box holds raw digits; after it has left, the display text.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // A focus loss raises this signal too, but focusOutEvent() has already judged the text by
        // then; without the test a refused number would warn twice.
        if (hasFocus()) acceptTypedText();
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

QString NumberField::refusal(double *number) const {
    QString typed = text();
    typed.remove(u',');
    typed = typed.trimmed();
    *number = 0;
    bool ok = true;
    // An empty box or a lone sign counts as 0, which must still lie within the bounds; "1,234.5"
    // has lost its comma above and parses as 1234.5.
    if (!typed.isEmpty() && typed != QLatin1String("-") && typed != QLatin1String("+")) *number = typed.toDouble(&ok);
    if (ok && *number >= minimum_ && *number <= maximum_) return QString();
    return QStringLiteral("「%1」はこの欄に入力できません。\n入力できるのは %2 から %3 までの数値です。")
        .arg(text().trimmed(), QString::number(minimum_, 'f', QLocale::FloatingPointShortest),
             QString::number(maximum_, 'f', QLocale::FloatingPointShortest));
}

bool NumberField::acceptTypedText() {
    double number = 0;
    const QString why = refusal(&number);
    if (!why.isEmpty()) {
        ShowWarning(window(), why);
        setFocus();
        selectAll();
        return false;
    }
    take(number);
    if (!hasFocus()) showValue();
    return true;
}

void NumberField::take(double number) {
    const bool changed = number != value_;
    value_ = number;
    if (changed) emit valueChanged(value_);
}

// Leaving the box with a number it does not take keeps the old value; the message comes once the
// focus change is over, and brings the user back to the box.
void NumberField::refuseLater(const QString &why) {
    // The box is the timer's context, so the message is dropped if the box is destroyed first.
    QTimer::singleShot(0, this, [this, why] {
        if (!isVisible() || !window()->isVisible()) return;
        ShowWarning(window(), why);
        window()->activateWindow();
        setFocus();
        selectAll();
    });
}

void NumberField::showValue() {
    // Listeners to textChanged hear of typing, not of this rewriting.
    QSignalBlocker block(this);
    // With the focus, 0 is shown as an empty box, which refusal() reads back as 0.
    setText(hasFocus() ? (value_ == 0 ? QString() : ColumnValue::formatNumber(value_)) : FormatNumber(value_, format_));
}

void NumberField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    // The flag is spent on one return of the focus, so the next entry shows the value again.
    if (std::exchange(keepTypedText_, false)) return;
    showValue();
    selectAll();
}

bool CommitFocusedNumber(QWidget *window) {
    auto *number = qobject_cast<NumberField *>(QApplication::focusWidget());
    if (!number || !window->isAncestorOf(number)) return true;
    return number->acceptTypedText();
}

void NumberField::focusOutEvent(QFocusEvent *event) {
    double number = 0;
    const QString why = refusal(&number);
    if (why.isEmpty()) {
        // Taken before the base class runs, so a listener to editingFinished already reads the new
        // value.
        take(number);
    } else if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        // Another window or a menu only borrows the focus: the typed text waits for the user.
        keepTypedText_ = true;
        QLineEdit::focusOutEvent(event);
        return;
    } else {
        refuseLater(why);
    }
    QLineEdit::focusOutEvent(event);
    // After a refusal this puts the old value back in place of the typed text.
    showValue();
}

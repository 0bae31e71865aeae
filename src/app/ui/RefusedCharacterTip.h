#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Tells the person typing in the field, beside it, that a character was not taken because CP932
// cannot hold it. Only a field with the focus speaks: values shown from a record stay quiet. A
// field of many parts (a grid) names the part that took the text, in the field's coordinates.
void ShowRefusedCharacterTip(QWidget *field, const QString &character, const QRect &part = QRect());

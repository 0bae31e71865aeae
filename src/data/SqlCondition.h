#pragma once

#include <QString>
#include <QVariantList>

// A WHERE condition built by the program: SQL text with "?" marks, and the values bound to them
// in order. What a user typed only ever travels in values.
struct SqlCondition {
    QString text;
    QVariantList values;

    bool isEmpty() const { return text.isEmpty(); }
};

#pragma once

#include <QString>
#include <QVariantList>

// A WHERE condition built by the program: SQL text with "?" marks, and the values bound to them
// in order. What a user typed only ever travels in values.
struct SqlCondition {
    QString text;
    QVariantList values;

    bool isEmpty() const { return text.isEmpty(); }
    // Joins another condition with AND (an empty side adds nothing).
    void andWith(const SqlCondition &other);
    // The text with each mark replaced by its value (texts quoted, quotes doubled), for reading a
    // condition in a log or a test; never for running it.
    QString inlined() const;
};

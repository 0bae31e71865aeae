#pragma once

#include <QString>

// An error as the screens report it: a number (0 for none) and a description.
struct ErrorInfo {
    long number = 0;
    QString description;

    bool isError() const { return number != 0; }
};

// The application's name, used as the default title of windows and message boxes.
inline QString ApplicationTitle() { return QStringLiteral("Quorvel"); }

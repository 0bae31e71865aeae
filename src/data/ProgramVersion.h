#pragma once

#include <QString>

// The running program's version, as stamped into every database file it writes.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;

    static ProgramVersion Running();
    // The executable's base name, written beside the version.
    static QString ApplicationName();
    // Twelve digits: major, minor and revision with four digits each; keys compare as text.
    QString key() const;
};

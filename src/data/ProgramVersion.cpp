/*
 * Supplies the version numbers built into the program, the executable's name and a sortable key.
 */
#include "data/ProgramVersion.h"

#include "QuorvelVersion.h"

#include <QCoreApplication>
#include <QFileInfo>

ProgramVersion ProgramVersion::Running() {
    return {QUORVEL_VERSION_MAJOR, QUORVEL_VERSION_MINOR, QUORVEL_VERSION_PATCH};
}

QString ProgramVersion::ApplicationName() {
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QStringLiteral("quorvel") : QFileInfo(path).completeBaseName();
}

QString ProgramVersion::key() const {
    // Padding makes text order follow number order: 1.0.9 gives 000100000009, which sorts before
    // 000100000026.
    return QStringLiteral("%1%2%3").arg(major, 4, 10, QLatin1Char('0')).arg(minor, 4, 10, QLatin1Char('0')).arg(revision, 4, 10, QLatin1Char('0'));
}

#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// The shared folder of Access files: QUORVEL_ACCESS_FIXTURES, else shared/fixtures/access beside
// the project or beside a folder above it (a clone made elsewhere); "" when there is none.
inline QString AccessFixtureFolder() {
    static const QString folder = [] {
        const QString given = qEnvironmentVariable("QUORVEL_ACCESS_FIXTURES");
        if (!given.isEmpty()) return given;
        for (QDir dir(QStringLiteral(QUORVEL_SOURCE_DIR)); dir.cdUp();) {
            const QString candidate = dir.filePath(QStringLiteral("shared/fixtures/access"));
            if (QFile::exists(candidate + QStringLiteral("/testV1997.mdb"))) return candidate;
        }
        return QString();
    }();
    return folder;
}

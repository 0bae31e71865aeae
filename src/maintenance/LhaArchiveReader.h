#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

// A member of an LHA archive as stored: its relative path (decoded from CP932, "/" between its
// folders) and its unpacked size.
struct LhaMember {
    QString name;
    qint64 size = 0;
};

// Reads LHA archives (every header level, -lh0- to -lh7-) without trusting them: a member's path
// is refused when it is absolute, names a drive, holds ".." or NUL, ends in no file name, or the
// member is a directory or link entry; every file's CRC is checked; nothing is written outside the
// folder given.
class LhaArchiveReader {
public:
    // The members in archive order. False for a file that is no LHA archive or is cut short.
    static bool List(const QString &archivePath, std::vector<LhaMember> *members, ErrorInfo *error = nullptr);
    // Every member into folder (which must exist), under its path, its folders made as needed.
    // All or nothing: on a refused name, a bad CRC or a cut-off archive the files and folders made
    // so far are removed again. written: the paths of the files made.
    static bool ExtractAll(const QString &archivePath, const QString &folder, QStringList *written = nullptr, ErrorInfo *error = nullptr);
    // The one member whose name (last component) equals memberName without regard to case, written
    // to targetPath (replaced only when the member was read whole and its CRC is right).
    static bool ExtractMember(const QString &archivePath, const QString &memberName, const QString &targetPath,
                              ErrorInfo *error = nullptr);
};

#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

#include <vector>

// One file to pack: the name it gets in the archive and where it is read. The name is a file name
// or a relative path with "/" between its folders ("sub/file.txt"); the folders go into the
// header's folder field.
struct LhaEntry {
    QString name;
    QString sourcePath;
};

// Writes LHA archives that any LHA reader unpacks: level-2 headers, names in CP932, each file
// compressed with -lh6- (32 KiB window) or stored with -lh0- when that is not smaller, CRC-16 of
// every file, modification times kept.
class LhaArchiveWriter {
public:
    // Packs the files, in order, into the archive at archivePath, which appears only when complete
    // (written under a temporary name). False, leaving no archive, with the reason: a name CP932
    // cannot hold or with an empty, "." or ".." part, a file that cannot be read, a full disk.
    static bool Write(const QString &archivePath, const std::vector<LhaEntry> &entries, ErrorInfo *error = nullptr);
};

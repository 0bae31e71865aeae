#pragma once

#include <QString>

// The local copy of the version file the maker's server sent. Its text comes from outside and is
// read as INI values only: each at most 254 bytes, CP932, never markup. A copy without the
// product's section or key gives empty values.
class VersionFile {
public:
    static constexpr auto kFileName = "QvSorvatDAVer.Ini";

    VersionFile(QString path, QString productId);
    static QString LocalCopyPath(const QString &appFolder);

    // Mode 0 is the check at start-up (keys "1", "Msg", "DownloadUrl"); any other mode the check
    // on demand (keys "2", "Msg2", "DownloadUrl2").
    QString LatestVersion(int mode) const;
    // Each two-character "\n" becomes a line break.
    QString Message(int mode) const;
    QString DownloadUrl(int mode) const;

private:
    QString value(const QString &key) const;

    QString path_;
    QString productId_;
};

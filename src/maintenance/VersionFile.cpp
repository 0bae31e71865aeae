/*
 * Looks up one product's section in the local copy, with the mode choosing between two sets of
 * keys. Constructing the object reads nothing; each getter asks for its value when called.
 */
#include "maintenance/VersionFile.h"

#include "foundation/IniRoutines.h"

#include <utility>

VersionFile::VersionFile(QString path, QString productId) : path_(std::move(path)), productId_(std::move(productId)) {}

// Plain concatenation: appFolder has to end with a separator.
QString VersionFile::LocalCopyPath(const QString &appFolder) { return appFolder + QLatin1String(kFileName); }

QString VersionFile::value(const QString &key) const { return ReadIniValue(productId_, key, path_, QString()); }

QString VersionFile::LatestVersion(int mode) const { return value(mode == 0 ? QStringLiteral("1") : QStringLiteral("2")); }

QString VersionFile::Message(int mode) const {
    QString text = value(mode == 0 ? QStringLiteral("Msg") : QStringLiteral("Msg2"));
    // The pattern is a backslash and an "n", so a message held in one INI value can span several
    // lines.
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QString VersionFile::DownloadUrl(int mode) const {
    return value(mode == 0 ? QStringLiteral("DownloadUrl") : QStringLiteral("DownloadUrl2")).trimmed();
}

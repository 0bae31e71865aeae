/*
 * Reads and writes files below a temporary folder and redirects user-scope INI settings.
 */
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

TestAppFolder::TestAppFolder() = default;

void TestAppFolder::writeFile(const QString &relative, const QByteArray &content) const {
    QString full = file(relative);
    // QFile creates no folders, so the parents must exist before the open.
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly)) f.write(content);
}

QByteArray TestAppFolder::readFile(const QString &relative) const {
    QFile f(file(relative));
    // A file that cannot be opened reads like an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void RedirectUserSettings(const QString &folder) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

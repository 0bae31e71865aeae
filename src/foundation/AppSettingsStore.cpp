/*
 * Reads and writes single text values in a per-user INI file chosen by application name. The two
 * functions without an explicit name pass the executable's base name on to the other two, so both
 * pairs reach the same entry when given that name. A QSettings object lives for one call only.
 */
#include "foundation/AppSettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

QString executableBaseName() {
    QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QStringLiteral("quorvel") : QFileInfo(path).completeBaseName();
}

QString groupKey(const QString &section, const QString &key) { return section + u'/' + key; }

}  // namespace

void SaveSettingFor(const QString &applicationName, const QString &section, const QString &key,
                    const QString &value) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvel"), applicationName);
    settings.setValue(groupKey(section, key), value);
    // Writes the value out at once and takes in changes made by other processes to the same file.
    settings.sync();
}

QString GetSettingFor(const QString &applicationName, const QString &section, const QString &key,
                      const QString &defaultValue) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvel"), applicationName);
    return settings.value(groupKey(section, key), defaultValue).toString();
}

QString GetAppSetting(const QString &section, const QString &key, const QString &defaultValue) {
    return GetSettingFor(executableBaseName(), section, key, defaultValue);
}

void SaveAppSetting(const QString &section, const QString &key, const QString &value) {
    SaveSettingFor(executableBaseName(), section, key, value);
}

#pragma once

#include <QString>

// The per-user settings store (an INI file per application name under the user's configuration
// folder, organisation "Quorvel").

// Under the application name = the executable's base name.
QString GetAppSetting(const QString &section, const QString &key, const QString &defaultValue);
void SaveAppSetting(const QString &section, const QString &key, const QString &value);

// Under an explicit application name, for the entry that other programs of the suite read.
void SaveSettingFor(const QString &applicationName, const QString &section, const QString &key,
                    const QString &value);
QString GetSettingFor(const QString &applicationName, const QString &section, const QString &key,
                      const QString &defaultValue);

/*
 * Reads and writes one screen's settings, asking the shared folder settings for the ini file's
 * path on every call.
 */
#include "app/FormSettings.h"

#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"

QString ReadFormSetting(const QString &screenName, const QString &key, const QString &defaultValue) {
    return ReadIniValue(screenName, key, Folders().defStyleIni(), defaultValue);
}

void WriteFormSetting(const QString &screenName, const QString &key, const QString &value) {
    WriteIniValue(screenName, key, Folders().defStyleIni(), value);
}

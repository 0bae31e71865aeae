#pragma once

#include <QString>

// Per-screen settings in DefStyle.ini of the application folder: section = the screen's name.
QString ReadFormSetting(const QString &screenName, const QString &key, const QString &defaultValue);
void WriteFormSetting(const QString &screenName, const QString &key, const QString &value);

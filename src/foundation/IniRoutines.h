#pragma once

#include <QString>

// Reading and writing single keys of named INI files. Names compare without regard to case; a
// missing file, section or key gives the default; writing creates what is missing.

constexpr int kIniValueMaxBytes = 254;

// The key's value, at most 254 bytes (cut before a half double-byte character), or the default
// when the key is missing. A key that is present with an empty value gives "".
QString ReadIniValue(const QString &section, const QString &key, const QString &file,
                     const QString &defaultValue);

// Nonzero on success; 0, changing nothing, when the file cannot be written, the text cannot be
// stored in CP932 or holds a line break, or a name could not be read back (see IniDocument).
long WriteIniValue(const QString &section, const QString &key, const QString &file, const QString &value);

// ReadIniValue with an empty default, for a file named relative to the application folder.
QString ReadAppIniValue(const QString &fileName, const QString &section, const QString &key);

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// An object bound to one INI file. Beyond single keys it keeps multi-line values (a line break is
// stored as "$CrLf$"), whole sections and most-recently-used lists.
class clsIniFile {
public:
    static constexpr int kValueMaxBytes = 32764;

    void Initialize(const QString &iniFilePath);
    QString FilePath() const { return path_; }

    QString GetIniString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // False, changing nothing, when the file cannot be written, the text cannot be stored in CP932
    // or a name could not be read back (see IniDocument).
    bool SetIniString(const QString &section, const QString &key, const QVariant &value);

    long GetIniLong(const QString &section, const QString &key) const;
    int GetIniInteger(const QString &section, const QString &key) const;
    double GetIniDouble(const QString &section, const QString &key) const;

    // The section's lines in file order followed by one empty element; the index of the last
    // element, or -1 when the section is missing or empty.
    long GetIniSectionList(const QString &section, QStringList &list) const;
    long GetIniSectionNameList(QStringList &list) const;
    // Replaces the whole section; the body's lines are separated by CR LF and need no "=". False,
    // changing nothing, for a line that would read as a section header or holds a CR or LF alone.
    bool SetIniSection(const QString &section, const QString &text);
    // Every copy of the key goes. False when the file cannot be written.
    bool DeleteIniKey(const QString &section, const QString &key);
    bool DeleteIniSection(const QString &section);
    // Puts value first in the list key1, key2, ..., dropping a later copy of it; writes at most
    // maxCount entries (0: all).
    void AddIniString(const QString &section, const QString &key, const QString &value, int maxCount);

private:
    QString path_;
};

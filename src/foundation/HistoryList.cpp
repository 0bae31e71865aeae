/*
 * Keeps a recently-used list as numbered INI keys. Adding an entry reads the section, reorders it
 * in memory and writes the entries back one key at a time, each with its own load and save of the
 * file.
 */
#include "foundation/HistoryList.h"

#include "foundation/IniDocument.h"
#include "foundation/IniRoutines.h"

QStringList ReadHistory(const QString &section, const QString &file, bool withKeys) {
    QStringList result;
    for (const QString &key : IniDocument::load(file).keyNames(section)) {
        QString value = ReadIniValue(section, key, file, QString());
        result.append(withKeys ? key + u',' + value : value);
    }
    return result;
}

void AddToHistory(const QString &file, const QString &section, const QString &keyPrefix,
                  const QString &value, int count) {
    QStringList entries = ReadHistory(section, file, false);
    entries.prepend(value);
    // The search starts at 1 to skip the entry just put in front: adding B to A, B, C gives B, A,
    // C.
    qsizetype later = entries.indexOf(value, 1);
    if (later > 0) entries.removeAt(later);
    qsizetype total = count == 0 ? entries.size() : qMin<qsizetype>(count, entries.size());
    for (qsizetype i = 0; i < total; ++i)
        WriteIniValue(section, keyPrefix + QString::number(i + 1), file, entries.at(i));
}

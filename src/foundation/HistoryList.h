#pragma once

#include <QString>
#include <QStringList>

// The wizards' lists of recently used files and folders (WizFileHistory.ini, sections "Folder0"
// and "Folder1", keys "File1", "File2", ...).

// The section's values in key order; each prefixed with its key name and "," when withKeys is set.
QStringList ReadHistory(const QString &section, const QString &file, bool withKeys);

// Puts value first, drops a later entry equal to it and writes keyPrefix + "1", "2", ...;
// count 0 writes every entry.
void AddToHistory(const QString &file, const QString &section, const QString &keyPrefix,
                  const QString &value, int count);

#include "exchange/WizardFileHistory.h"

#include "foundation/Cp932.h"
#include "foundation/IniDocument.h"

#include <algorithm>
#include <map>

namespace {

const QString kKeyPrefix = QStringLiteral("File");

// The stored values in key-number order, as bytes, so that an entry that is no CP932 survives
// a rewrite unchanged.
QList<QByteArray> storedEntries(const IniDocument &doc, const QString &section) {
    std::multimap<long, QByteArray> numbered;
    long unnumbered = 1L << 30;  // keys without a number keep their file order, after the others
    for (const QString &key : doc.keyNames(section)) {
        bool ok = false;
        long number = key.startsWith(kKeyPrefix, Qt::CaseInsensitive) ? key.mid(kKeyPrefix.size()).toLong(&ok) : 0;
        std::optional<QByteArray> value = doc.value(section, key);
        if (value) numbered.emplace(ok ? number : unnumbered++, *value);
    }
    QList<QByteArray> entries;
    for (const auto &[number, value] : numbered)
        if (!value.isEmpty() && !entries.contains(value)) entries.append(value);
    return entries;
}

}  // namespace

const QString WizardFileHistory::kFileName = QStringLiteral("WizFileHistory.ini");

WizardFileHistory::WizardFileHistory(const QString &appFolder) : path_(appFolder + kFileName) {}

QString WizardFileHistory::SectionOf(WizardFolderRole role) {
    return role == WizardFolderRole::Source ? QStringLiteral("Folder0") : QStringLiteral("Folder1");
}

QStringList WizardFileHistory::Entries(WizardFolderRole role) const {
    QStringList result;
    for (const QByteArray &entry : storedEntries(IniDocument::load(path_), SectionOf(role)))
        result.append(Cp932::decode(entry));
    return result;
}

bool WizardFileHistory::Add(WizardFolderRole role, const QString &folder) {
    if (folder.trimmed().isEmpty()) return true;
    const Cp932::Encoded encoded = Cp932::encode(folder);
    if (!encoded.ok) return false;
    const QString section = SectionOf(role);
    IniDocument doc = IniDocument::load(path_);
    QList<QByteArray> entries = storedEntries(doc, section);
    entries.removeAll(encoded.bytes);
    entries.prepend(encoded.bytes);
    entries = entries.mid(0, kCapacity);
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < entries.size(); ++i)
        lines.append((kKeyPrefix + QString::number(i + 1)).toLatin1() + '=' + entries.at(i));
    // The whole list is rewritten in one save, so no reader ever sees it half renumbered.
    doc.removeSection(section);
    return doc.appendSection(section, lines) && doc.save(path_);
}

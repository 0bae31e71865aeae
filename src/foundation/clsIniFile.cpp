/*
 * Reads and writes an INI file as single values, numbers, whole sections and recent-entry lists,
 * converting between QString and CP932 bytes on the way. No contents are kept between calls:
 * readers load the file again through IniDocument, and writers load it, change that copy and save
 * it, so a refusal before the save leaves the file as it was. The numeric getters build on
 * GetIniString. Initialize has to set the path first.
 */
#include "foundation/clsIniFile.h"

#include "foundation/Cp932.h"
#include "foundation/IniDocument.h"
#include "foundation/ValueHelpers.h"

#include <cmath>
#include <limits>

namespace {

const QString kCrLfToken = QStringLiteral("$CrLf$");
const QString kCrLf = QStringLiteral("\r\n");

// Rounds first and checks the range afterwards, since converting an out-of-range double to an
// integer is undefined. As qint16, 2.5 gives 2, while 32767.5 rounds to 32768, which no longer
// fits, so the result is 0.
template <typename Int>
Int roundedInteger(double value) {
    double rounded = RoundHalfEven(value);
    if (rounded < double(std::numeric_limits<Int>::min()) || rounded > double(std::numeric_limits<Int>::max()))
        return 0;
    return static_cast<Int>(rounded);
}

}  // namespace

void clsIniFile::Initialize(const QString &iniFilePath) { path_ = iniFilePath; }

QString clsIniFile::GetIniString(const QString &section, const QString &key, const QString &defaultValue) const {
    std::optional<QByteArray> value = IniDocument::load(path_).value(section, key);
    if (!value) return defaultValue;
    // The byte limit applies to the stored form, where a line break still counts as the six bytes
    // of its token; expanding comes last.
    return Cp932::decode(Cp932::truncateAtCharBoundary(*value, kValueMaxBytes)).replace(kCrLfToken, kCrLf);
}

bool clsIniFile::SetIniString(const QString &section, const QString &key, const QVariant &value) {
    // QVariant would turn a bool into lower-case "true" or "false".
    QString text = value.typeId() == QMetaType::Bool ? (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                                    : value.toString();
    text.replace(kCrLf, kCrLfToken);
    Cp932::Encoded encoded = Cp932::encode(text);
    if (!encoded.ok) return false;
    IniDocument doc = IniDocument::load(path_);
    return doc.setValue(section, key, encoded.bytes) && doc.save(path_);
}

long clsIniFile::GetIniLong(const QString &section, const QString &key) const {
    return roundedInteger<qint32>(LeadingNumber(GetIniString(section, key)));
}

int clsIniFile::GetIniInteger(const QString &section, const QString &key) const {
    return roundedInteger<qint16>(LeadingNumber(GetIniString(section, key)));
}

double clsIniFile::GetIniDouble(const QString &section, const QString &key) const {
    return LeadingNumber(GetIniString(section, key));
}

long clsIniFile::GetIniSectionList(const QString &section, QStringList &list) const {
    list.clear();
    const QList<QByteArray> lines = IniDocument::load(path_).sectionLines(section);
    if (lines.isEmpty()) return -1;
    for (const QByteArray &line : lines) list.append(Cp932::decode(line).replace(kCrLfToken, kCrLf));
    // Two lines give three elements and the result 2, which is therefore also the number of real
    // lines.
    list.append(QString());
    return static_cast<long>(list.size()) - 1;
}

long clsIniFile::GetIniSectionNameList(QStringList &list) const {
    list = IniDocument::load(path_).sectionNames();
    return static_cast<long>(list.size()) - 1;
}

bool clsIniFile::SetIniSection(const QString &section, const QString &text) {
    QList<QByteArray> lines;
    // Splitting an empty text would yield one empty line, so that case is kept apart and leaves
    // the section without lines.
    if (!text.isEmpty()) {
        for (const QString &line : text.split(kCrLf)) {
            Cp932::Encoded encoded = Cp932::encode(line);
            if (!encoded.ok) return false;
            lines.append(encoded.bytes);
        }
    }
    IniDocument doc = IniDocument::load(path_);
    doc.removeSection(section);
    return doc.appendSection(section, lines) && doc.save(path_);
}

bool clsIniFile::DeleteIniKey(const QString &section, const QString &key) {
    if (key.isEmpty()) return false;
    IniDocument doc = IniDocument::load(path_);
    doc.removeKey(section, key);
    return doc.save(path_);
}

bool clsIniFile::DeleteIniSection(const QString &section) {
    IniDocument doc = IniDocument::load(path_);
    doc.removeSection(section);
    return doc.save(path_);
}

// Entries are taken from the section's lines whatever their keys, and are numbered anew from 1.
// With A, B, C stored, adding C gives C, A, B, C and then C, A, B under key1 to key3.
void clsIniFile::AddIniString(const QString &section, const QString &key, const QString &value, int maxCount) {
    QStringList lines;
    QStringList entries{value};
    if (GetIniSectionList(section, lines) >= 0) {
        lines.removeLast();  // the empty element that ends the list
        for (const QString &line : lines) {
            qsizetype eq = line.indexOf(u'=');
            const QString entry = eq < 0 ? QString() : line.mid(eq + 1);
            // An entry that could not be written back (a damaged line: a lone CR, bytes that are
            // no CP932) is dropped, so that it never stops the list from taking the new one.
            const QString stored = QString(entry).replace(kCrLf, kCrLfToken);
            if (stored.contains(u'\r') || stored.contains(u'\n') || !Cp932::encode(stored).ok) continue;
            entries.append(entry);
        }
    }
    // The search starts at 1 because index 0 is the new value itself.
    qsizetype later = entries.indexOf(value, 1);
    if (later > 0) entries.removeAt(later);
    if (maxCount == 0) maxCount = static_cast<int>(entries.size());
    IniDocument doc = IniDocument::load(path_);
    for (int i = 0; i < maxCount && i < entries.size(); ++i) {
        Cp932::Encoded encoded = Cp932::encode(QString(entries.at(i)).replace(kCrLf, kCrLfToken));
        // Leaving here skips the save, so a refused entry does not put half a list into the file.
        if (!encoded.ok || !doc.setValue(section, key + QString::number(i + 1), encoded.bytes)) return;
    }
    doc.save(path_);
}

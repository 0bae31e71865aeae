// INI files as the settings files, the master defaults and the version file are read: the
// document itself, the single-key routines and the file object with its lists and sections.
#include "FuzzSupport.h"

#include "foundation/Cp932.h"
#include "foundation/IniDocument.h"
#include "foundation/IniRoutines.h"
#include "foundation/clsIniFile.h"

#include <QFile>

namespace {

QByteArray ReadBack(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    const QString path = FuzzSupport::WriteScratchFile(QStringLiteral("fuzz.ini"), bytes);
    IniDocument doc = IniDocument::load(path);

    // A document saved untouched is the file it was read from, byte for byte.
    const QString copy = FuzzSupport::ScratchFolder() + QStringLiteral("copy.ini");
    FUZZ_CHECK(doc.save(copy), "an untouched document could not be saved");
    FUZZ_CHECK(ReadBack(copy) == bytes, "saving an untouched document changed the file");

    clsIniFile ini;
    ini.Initialize(path);
    QStringList names;
    const long lastName = ini.GetIniSectionNameList(names);
    FUZZ_CHECK(lastName == names.size() - 1, "section name list and its last index disagree");
    FUZZ_CHECK(names == doc.sectionNames(), "the file object lists other sections than the document");
    // A few sections and keys each: every read loads the whole file again.
    for (const QString &section : std::as_const(names).mid(0, 4)) {
        QStringList lines;
        const long last = ini.GetIniSectionList(section, lines);
        FUZZ_CHECK(last == -1 ? lines.isEmpty() : last == lines.size() - 1 && lines.last().isEmpty(),
                   "section list of [" + section + "] ends wrongly");
        const QStringList keys = doc.keyNames(section);
        for (const QString &key : keys.mid(0, 4)) {
            const std::optional<QByteArray> raw = doc.value(section, key);
            FUZZ_CHECK(raw.has_value(), "listed key [" + section + "] " + key + " has no value");
            const QString value = ReadIniValue(section, key, path, QStringLiteral("\x01"));
            FUZZ_CHECK(Cp932::decode(*raw).startsWith(value) || value.contains(QChar(0xFFFD)),
                       "the single-key value is no start of the stored one");
            FUZZ_CHECK(value.size() <= kIniValueMaxBytes, "a value longer than its limit was read");
            if (key == keys.first()) {
                ini.GetIniLong(section, key);
                ini.GetIniInteger(section, key);
                ini.GetIniDouble(section, key);
            }
        }
    }

    // A key set in the first writable section is read back as set, and a removed one is gone;
    // the lines before it stay as they were.
    for (const QString &section : std::as_const(names)) {
        if (!IniDocument::isWritableSectionName(section)) continue;
        QStringList keys = doc.keyNames(section);
        keys.append(QStringLiteral("FuzzKey"));
        for (const QString &key : std::as_const(keys)) {
            if (!IniDocument::isWritableKeyName(key)) continue;
            IniDocument changed = doc;
            FUZZ_CHECK(changed.setValue(section, key, "Fuzz value"), "a writable key could not be set");
            FUZZ_CHECK(changed.value(section, key) == QByteArray("Fuzz value"), "a set key reads back otherwise");
            FUZZ_CHECK(changed.save(copy), "a changed document could not be saved");
            const IniDocument reread = IniDocument::load(copy);
            FUZZ_CHECK(reread.value(section, key) == QByteArray("Fuzz value"), "a set key is lost in the file");
            FUZZ_CHECK(reread.sectionNames() == changed.sectionNames(), "setting a key changed the sections");
            changed.removeKey(section, key);
            FUZZ_CHECK(!changed.value(section, key).has_value(), "a removed key is still read");
            break;
        }
        break;
    }

    // The list and section writers keep the file readable: what they wrote is read back.
    {
        clsIniFile target;
        target.Initialize(copy);
        FUZZ_CHECK(doc.save(copy), "an untouched document could not be saved");
        target.AddIniString(QStringLiteral("History"), QStringLiteral("File"), QStringLiteral("最近のファイル"), 4);
        FUZZ_CHECK(target.GetIniString(QStringLiteral("History"), QStringLiteral("File1")) == QStringLiteral("最近のファイル"),
                   "the newest list entry is not first");
        if (target.SetIniSection(QStringLiteral("Body"), QStringLiteral("a=1\r\nb=2"))) {
            QStringList lines;
            target.GetIniSectionList(QStringLiteral("Body"), lines);
            FUZZ_CHECK(lines == (QStringList{QStringLiteral("a=1"), QStringLiteral("b=2"), QString()}), "a written section reads back otherwise");
        }
    }
    return 0;
}

/*
 * Connects text with the raw bytes of IniDocument by way of Cp932. Each call loads the file afresh
 * and a write saves it at once, so nothing is kept between calls.
 */
#include "foundation/IniRoutines.h"

#include "foundation/Cp932.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniDocument.h"

QString ReadIniValue(const QString &section, const QString &key, const QString &file,
                     const QString &defaultValue) {
    std::optional<QByteArray> value = IniDocument::load(file).value(section, key);
    if (!value) return defaultValue;
    // The cut is made on the bytes, ahead of decoding, because the limit counts bytes and not
    // characters.
    return Cp932::decode(Cp932::truncateAtCharBoundary(*value, kIniValueMaxBytes));
}

long WriteIniValue(const QString &section, const QString &key, const QString &file, const QString &value) {
    // Encoding comes first, so a refused text ends the call before the file is even read.
    Cp932::Encoded encoded = Cp932::encode(value);
    if (!encoded.ok) return 0;
    IniDocument doc = IniDocument::load(file);
    if (!doc.setValue(section, key, encoded.bytes)) return 0;
    return doc.save(file) ? 1 : 0;
}

QString ReadAppIniValue(const QString &fileName, const QString &section, const QString &key) {
    return ReadIniValue(section, key, Folders().appFolder + fileName, QString());
}

/*
 * Keeps a wizard's source and destination folders in an ini file. The direction picks the section,
 * and the constructor fixes the path used by both Read and Write. Text passes through Cp932 in
 * both directions, so the file holds Cp932 bytes while callers see QString. Each call loads the
 * document afresh, and nothing read is kept in the object.
 */
#include "exchange/WizardTemplateFile.h"

#include "data/ProgramVersion.h"
#include "foundation/Cp932.h"
#include "foundation/ErrorInfo.h"
#include "foundation/IniDocument.h"

#include <optional>

namespace {

const QString kHeader = QStringLiteral("Header");
const QString kFileType = QStringLiteral("FileType");
const QString kSourceKey = QStringLiteral("CSVFileName");
const QString kDestinationKey = QStringLiteral("FolderName");

QString sectionOf(WizardDirection direction) {
    return direction == WizardDirection::Import ? QStringLiteral("Import") : QStringLiteral("Export");
}

// The leading space separates the text from the path that Read puts before it.
QString refusalOf(WizardDirection direction) {
    return direction == WizardDirection::Import ? QStringLiteral(" このファイルはインポートのテンプレートファイルではありません。")
                                                : QStringLiteral(" このファイルはエクスポートのテンプレートファイルではありません。");
}

QString versionText() {
    const ProgramVersion version = ProgramVersion::Running();
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision);
}

}  // namespace

// The parts are joined as they are, so appFolder must end with a separator: "C:/App/" and "frmX"
// give "C:/App/frmX.ini".
WizardTemplateFile::WizardTemplateFile(const QString &appFolder, const QString &formName, WizardDirection direction)
    : path_(appFolder + formName + QStringLiteral(".ini")), formName_(formName), direction_(direction) {}

WizardTemplateFile::Reading WizardTemplateFile::Read() const {
    const IniDocument doc = IniDocument::load(path_);
    auto text = [&doc](const QString &section, const QString &key) -> std::optional<QString> {
        std::optional<QByteArray> value = doc.value(section, key);
        if (!value) return std::nullopt;
        return Cp932::decode(*value);
    };
    Reading reading;
    // A file without a FileType key is accepted; only a key that is present and differs from the
    // form name, case included, is refused.
    if (std::optional<QString> fileType = text(kHeader, kFileType); fileType && *fileType != formName_) {
        reading.refusal = path_ + refusalOf(direction_);
        return reading;
    }
    const QString section = sectionOf(direction_);
    reading.folders.source = text(section, kSourceKey).value_or(QString());
    reading.folders.destination = text(section, kDestinationKey).value_or(QString());
    return reading;
}

bool WizardTemplateFile::Write(const WizardFolders &folders) const {
    const QString section = sectionOf(direction_);
    const struct {
        // A reference, so the string it is bound to must outlive the array; kHeader and the local
        // section both do.
        const QString &section;
        QString key;
        QString value;
    } entries[] = {
        {kHeader, QStringLiteral("Application"), ApplicationTitle()},
        {kHeader, QStringLiteral("Version"), versionText()},
        {kHeader, kFileType, formName_},
        {section, kSourceKey, folders.source},
        {section, kDestinationKey, folders.destination},
    };
    IniDocument doc = IniDocument::load(path_);
    for (const auto &entry : entries) {
        // Values change only in memory here, so returning before save leaves the file as it was,
        // even when earlier entries were already set.
        const Cp932::Encoded encoded = Cp932::encode(entry.value);
        if (!encoded.ok || !doc.setValue(entry.section, entry.key, encoded.bytes)) return false;
    }
    return doc.save(path_);
}

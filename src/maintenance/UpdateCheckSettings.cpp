/*
 * Loads the server address and product of the update check and builds the addresses derived from
 * them. The base is normalised on loading because the paths are appended to it as plain text.
 */
#include "maintenance/UpdateCheckSettings.h"

#include "foundation/IniRoutines.h"
#include "maintenance/BrowsableAddress.h"

namespace {

const QString kSection = QStringLiteral("VerCheck");

}  // namespace

UpdateCheckSettings UpdateCheckSettings::Load(const QString &defStyleIni) {
    UpdateCheckSettings settings;
    settings.baseUrl = NormalisedBase(ReadIniValue(kSection, QStringLiteral("BaseUrl"), defStyleIni, QString()));
    const QString product = ReadIniValue(kSection, QStringLiteral("ProductId"), defStyleIni, QString()).trimmed();
    // A missing or blank entry keeps the member's default.
    if (!product.isEmpty()) settings.productId = product;
    return settings;
}

QString UpdateCheckSettings::NormalisedBase(const QString &text) {
    QString base = text.trimmed();
    // Empty must stay empty: a lone "/" would make enabled() true.
    if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
    return base;
}

QUrl UpdateCheckSettings::versionFileUrl() const {
    return BrowsableAddress(baseUrl + QStringLiteral("VerCheck/QvSorvatDAVerCheck/QvSorvatDAVer.Ini"));
}

QUrl UpdateCheckSettings::makerPageUrl() const { return BrowsableAddress(baseUrl + QStringLiteral("downloadnew/")); }

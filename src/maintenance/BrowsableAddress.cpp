/*
 * Parses the trimmed text strictly and lets through only a valid http or https URL with a host.
 */
#include "maintenance/BrowsableAddress.h"

QUrl BrowsableAddress(const QString &text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return url;
}

#pragma once

#include <QString>
#include <QUrl>

// Where the update check asks: kept by the office in DefStyle.ini, section "VerCheck":
//   BaseUrl    the maker's web server, e.g. http://www.example.jp/ (empty: no check at all)
//   ProductId  the section of the version file that names this installation (default "QvSorvatDA")
struct UpdateCheckSettings {
    QString baseUrl;  // ends with "/" when set
    QString productId = QStringLiteral("QvSorvatDA");

    static UpdateCheckSettings Load(const QString &defStyleIni);

    bool enabled() const { return !baseUrl.isEmpty(); }
    // The version file under the base; invalid when the base is no http or https address.
    QUrl versionFileUrl() const;
    // The maker's download page; invalid when the base is no http or https address.
    QUrl makerPageUrl() const;

    // Trimmed, with "/" appended when missing; empty stays empty.
    static QString NormalisedBase(const QString &text);
};

#pragma once

#include <QString>
#include <QUrl>

// An address from the version file or the settings may be opened in the browser only when it is
// a web page: a file, script or mail address in a downloaded file must not run anything here.
// The parsed address when the text is http or https with a host, else an invalid QUrl.
QUrl BrowsableAddress(const QString &text);

/*
 * Takes the application folder from the first of three sources that gives a text that is not
 * empty, and brings it into one form.
 */
#include "app/AppFolderLocator.h"

#include "foundation/PathRoutines.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString commandLineFolder(const QStringList &arguments) {
    const QString option = QStringLiteral("--app-folder");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The option as the last word has no value and is passed over, so the next source decides.
        if (argument == option && i + 1 < arguments.size()) return arguments.at(i + 1);
        if (argument.startsWith(option + u'=')) return argument.mid(option.size() + 1);
    }
    return QString();
}

}  // namespace

QString LocateAppFolder(const QStringList &arguments) {
    QString folder = commandLineFolder(arguments);
    if (folder.isEmpty()) folder = qEnvironmentVariable("QUORVEL_HOME");
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return AddPathSeparator(QDir::cleanPath(QDir(folder).absolutePath()));
}

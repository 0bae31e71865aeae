#pragma once

#include "app/QuorvelCli.h"
#include "support/TestAppFolder.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// One quorvel-cli run on the folder, with the commands given, and what it printed.
struct CliRun {
    int code;
    QString out, err;
};

inline CliRun RunCli(const TestAppFolder &folder, const QStringList &words, const CliCommands &commands) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = RunQuorvelCli(QStringList{QStringLiteral("quorvel-cli"), QStringLiteral("--app-folder"), folder.path()} + words,
                                   outStream, errStream, commands);
    return {code, out, err};
}

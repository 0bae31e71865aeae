#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>

// quorvel-cli: the maintenance steps of the application without its windows, for offices that
// script them. Every command takes --app-folder DIR (else QUORVEL_HOME, else the user's folder).
//   init               the start-up folder steps: folders, default master file, master database
//   create-folder N    data folder N with its case and title databases and its catalogue row
//   check FOLDER       opens each database of FOLDER (a path or a data folder number) by its
//                      kind, checks its integrity, prints its version row and row counts
//   compact FOLDER     compacts every database file of FOLDER
// Returns the exit code: 0 on success, 1 on failure, 2 on a usage error.
//
// Further commands (such as the data generator of the benchmarks) are passed in: each gets the
// words after its name, runs after the start-up folder steps, and returns the exit code.
struct CliCommand {
    QString usage;  // one line for the usage text
    std::function<int(const QStringList &words, QTextStream &out, QTextStream &err)> run;
};
using CliCommands = std::map<QString, CliCommand>;

int RunQuorvelCli(const QStringList &arguments, QTextStream &out, QTextStream &err,
                  const CliCommands &extraCommands = {});

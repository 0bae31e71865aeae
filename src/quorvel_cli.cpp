/*
 * Starts the command-line program: it pairs each command word with the object that carries it out
 * and leaves the choice to RunQuorvelCli, whose result becomes the exit status.
 */
#include "app/QuorvelCli.h"

#include "GenerateCommand.h"
#include "analysis/AnalysisListCommand.h"
#include "exchange/ExchangeCommands.h"
#include "exchange/ImportAppraisalCommand.h"
#include "exchange/MigrationCommands.h"
#include "maintenance/BackupCommands.h"
#include "maintenance/UpdateCheckCommand.h"
#include "masters/MasterCommands.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    // Has to exist before arguments() is called below, which reads the list from it.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    // Both streams buffer their text and flush it when they are destroyed at the end of main,
    // after the exit status is worked out.
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A command is reachable only through its entry in this list, so a new one needs its word and
    // handler here.
    return RunQuorvelCli(application.arguments(), out, err, {{QStringLiteral("generate"), GenerateCommand()}, {QStringLiteral("list"), AnalysisListCommand()},
                                                    {QStringLiteral("import-appraisal"), ImportAppraisalCommand()},
                                                    {QStringLiteral("export"), ExportCasesCommand()}, {QStringLiteral("import"), ImportCasesCommand()},
                                                    {QStringLiteral("merge"), MergeCasesCommand()},
                                                    {QStringLiteral("backup"), BackupCommand()}, {QStringLiteral("restore"), RestoreCommand()},
                                                    {QStringLiteral("check-update"), CheckUpdateCommand()},
                                                    {QStringLiteral("migrate"), MigrateCommand()}, {QStringLiteral("migrate-masters"), MigrateMastersCommand()},
                                                    {QStringLiteral("export-masters"), ExportMastersCommand()},
                                                    {QStringLiteral("import-masters"), ImportMastersCommand()}});
}

/*
 * Brings data folders and masters of the old system over from the command line. Both commands take
 * the same path: check the words, stop if CheckBeforeRun has a warning, work out the source
 * folder, migrate, and let Finish print the result and choose the exit code. The masters command
 * can also end earlier, when existing data would need overwriting and --yes was not given.
 */
#include "exchange/MigrationCommands.h"

#include "exchange/OldSystemMigration.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"
#include "maintenance/FolderList.h"

#include <QDir>

namespace {

const QString kMigrateUsage = QStringLiteral("migrate OLD_APP_FOLDER OLD_NUMBER FOLDER");
const QString kMastersUsage = QStringLiteral("migrate-masters OLD_APP_FOLDER [--yes]");

int Finish(const QString &source, bool succeeded, const QString &error, QTextStream &out, QTextStream &err) {
    // The report line goes to out whether or not the run succeeded; only the closing message moves
    // to err on failure.
    out << OldSystemMigration::ReportLine(source, succeeded);
    if (succeeded) {
        out << OldSystemMigration::ClosingMessage(true, QString()) << Qt::endl;
        return 0;
    }
    err << OldSystemMigration::ClosingMessage(false, error) << Qt::endl;
    return 1;
}

int RunMigrate(const QStringList &words, QTextStream &out, QTextStream &err) {
    bool numbered = false;
    // The number is read only when there are exactly three words. Otherwise numbered stays false,
    // so the one test below covers a wrong count, a word that is no number and a number under 1.
    const int oldRow = words.size() == 3 ? words.at(1).toInt(&numbered) : 0;
    if (!numbered || oldRow < 1) {
        err << "usage: " << kMigrateUsage << Qt::endl;
        return 2;
    }
    const QString field = QDir(words.at(0)).absolutePath();
    const QString target = DataFolders::FromArgument(words.at(2));
    const OldSystemMigration::Check check = OldSystemMigration::CheckBeforeRun(OldSystemMigration::kReports, field, oldRow, target);
    if (!check.warning.isEmpty()) {
        err << check.warning << Qt::endl;
        return 1;
    }
    const QString source = OldSystemMigration::SourceFolder(OldSystemMigration::kReports, field, oldRow);
    QString error;
    bool migrated = OldSystemMigration::MigrateReports(source, target, &error);
    // A numbered data folder's row in the list takes the title the old folder brought.
    bool listed = false;
    // The third word decides: 2 updates row 2 of the list, while a path leaves listed false and
    // the list alone. A failed update makes the whole command report failure, although the data
    // has been migrated by then.
    if (const int number = words.at(2).toInt(&listed); migrated && listed) migrated = FolderList::UpdateCatalogueRow(number, &error);
    return Finish(source, migrated, error, out, err);
}

int RunMigrateMasters(const QStringList &words, QTextStream &out, QTextStream &err) {
    QStringList folders;
    bool overwrite = false;
    for (const QString &word : words) {
        // --yes may stand before or after the folder. Any other word counts as a folder, so an
        // unknown option such as --force is refused by the test below, alone or beside a real
        // folder.
        if (word == QStringLiteral("--yes")) overwrite = true;
        else folders << word;
    }
    if (folders.size() != 1 || folders.first().startsWith(QStringLiteral("--"))) {
        err << "usage: " << kMastersUsage << Qt::endl;
        return 2;
    }
    const QString field = OldSystemMigration::InitialField(OldSystemMigration::kMasters, QDir(folders.first()).absolutePath());
    const OldSystemMigration::Check check = OldSystemMigration::CheckBeforeRun(OldSystemMigration::kMasters, field, 0, Folders().mstFolder);
    if (!check.warning.isEmpty()) {
        err << check.warning << Qt::endl;
        return 1;
    }
    const QString source = OldSystemMigration::SourceFolder(OldSystemMigration::kMasters, field, 0);
    QString refusal, error;
    // The flag answers the question that the migration asks, and the question's text is kept so
    // that it can be shown if the answer was no.
    const auto outcome = OldSystemMigration::MigrateMasters(source, Folders().mstFolder, [&](const QString &question) {
        refusal = question;
        return overwrite;
    }, &error);
    // A refusal is not reported as a failed migration: it skips Finish and shows the question with
    // the hint about --yes.
    if (outcome == OldSystemMigration::Outcome::Cancelled) {
        err << refusal << Qt::endl << "--yes で上書きします。" << Qt::endl;
        return 1;
    }
    return Finish(source, outcome == OldSystemMigration::Outcome::Done, error, out, err);
}

}  // namespace

CliCommand MigrateCommand() { return {kMigrateUsage, RunMigrate}; }
CliCommand MigrateMastersCommand() { return {kMastersUsage, RunMigrateMasters}; }

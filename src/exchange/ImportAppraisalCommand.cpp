/*
 * Imports the reports of an appraisal database into a data folder from the command line. Run reads
 * the options in pairs and then takes one AppraisalImportJob through its steps in order: open the
 * source, list its reports, and import those whose case number lies in the range. Unusable words
 * end with 2 before the source is opened, later failures with 1.
 */
#include "exchange/ImportAppraisalCommand.h"

#include "exchange/AppraisalImportJob.h"
#include "exchange/AppraisalTexts.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"

#include <QDir>

namespace {

int Run(const QStringList &words, QTextStream &out, QTextStream &err) {
    if (words.isEmpty() || words.first().startsWith(QStringLiteral("--"))) {
        err << "usage: import-appraisal SOURCE [--folder N|PATH] [--from NO] [--to NO]" << Qt::endl;
        return 2;
    }
    QString folder = DataFolders::FolderPath(1);
    QString from, to;
    for (qsizetype index = 1; index < words.size(); index += 2) {
        const QString option = words.at(index);
        const QString value = words.value(index + 1);
        // value() gives an empty text past the end, so this test keeps a last option without a
        // value from being taken as an empty one.
        if (index + 1 >= words.size()) {
            err << "cannot use: " << option << Qt::endl;
            return 2;
        }
        if (option == QLatin1String("--folder")) {
            folder = DataFolders::FromArgument(value);
        } else if (option == QLatin1String("--from")) {
            from = value;
        } else if (option == QLatin1String("--to")) {
            to = value;
        } else {
            err << "cannot use: " << option << ' ' << value << Qt::endl;
            return 2;
        }
    }
    AppraisalImportJob job;
    ErrorInfo error;
    QList<AppraisalReport> reports;
    // Reports are listed only from a source that opened; whichever step fails, error holds the
    // reason.
    if (!job.OpenSource(words.first(), &error) || !job.ListReports(&reports, &error)) {
        err << error.description << Qt::endl;
        return 1;
    }
    QList<AppraisalReport> chosen;
    // A choice that ends up empty is not treated as an error here: Import is still called, with an
    // empty list.
    for (const AppraisalReport &report : std::as_const(reports))
        if (AppraisalTexts::CaseNumberInRange(from, to, report.caseNo)) chosen.append(report);
    AppraisalImportJob::Outcome outcome;
    const bool done = job.Import(
        folder, chosen,
        [&out](int, const QString &text) {
            out << text << Qt::endl;
            return true;
        },
        &outcome, &error);
    if (!done) {
        err << error.description << Qt::endl;
        return 1;
    }
    out << outcome.imported << " cases imported into " << folder << Qt::endl;
    return 0;
}

}  // namespace

CliCommand ImportAppraisalCommand() {
    return {QStringLiteral("import-appraisal SOURCE [--folder N|PATH] [--from NO] [--to NO]"), Run};
}

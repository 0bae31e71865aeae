/*
 * Runs the version check as a console command: the INI settings are loaded first, options override
 * them, and the outcome picks the output stream and the exit code. The request leaves atStartup
 * false, so the mode is 1 and the on-demand keys of the version file are read.
 */
#include "maintenance/UpdateCheckCommand.h"

#include "foundation/FolderSettings.h"
#include "maintenance/UpdateCheck.h"

namespace {

const QString kUsage = QStringLiteral("check-update [--base URL] [--product ID]");

int RunCheckUpdate(const QStringList &words, QTextStream &out, QTextStream &err) {
    UpdateCheck::Request request;
    request.settings = UpdateCheckSettings::Load(Folders().defStyleIni());
    request.appFolder = Folders().appFolder;
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (word == QStringLiteral("--base") && i + 1 < words.size()) {
            // Stepping i takes the option's value along with it; an option that ends the list has
            // no value and falls through to the usage error.
            request.settings.baseUrl = UpdateCheckSettings::NormalisedBase(words.at(++i));
        } else if (word == QStringLiteral("--product") && i + 1 < words.size() && !words.at(i + 1).trimmed().isEmpty()) {
            request.settings.productId = words.at(++i).trimmed();
        } else {
            err << "usage: " << kUsage << Qt::endl;
            return 2;
        }
    }
    // The check works on its own copy of the request, so request.runningVersion can still be
    // printed below.
    UpdateCheck check(request);
    switch (check.Run()) {
    case UpdateCheck::Outcome::Newer:
        out << "最新バージョン：" << check.latestVersion() << " （現在のバージョン：" << request.runningVersion << "）" << Qt::endl;
        out << check.versionFile().Message(check.mode()) << Qt::endl;
        if (const QString url = check.versionFile().DownloadUrl(check.mode()); !url.isEmpty()) out << url << Qt::endl;
        return 0;
    case UpdateCheck::Outcome::UpToDate:
        out << UpdateCheck::kUpToDateMessage << Qt::endl;
        return 0;
    case UpdateCheck::Outcome::NotChecked:
    case UpdateCheck::Outcome::FetchFailed: break;
    }
    err << UpdateCheck::kFailureMessage;
    // Tells the two causes apart: no address set, or the fetcher's own reason.
    if (!check.failure().isEmpty()) err << check.failure() << Qt::endl;
    return 1;
}

}  // namespace

CliCommand CheckUpdateCommand() { return {kUsage, RunCheckUpdate}; }

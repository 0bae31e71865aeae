// The version file the maker's server sends: read as INI values of the product's section, its
// versions compared by number and its download address opened only when it is a web page.
#include "FuzzSupport.h"

#include "maintenance/BrowsableAddress.h"
#include "maintenance/UpdateCheck.h"
#include "maintenance/VersionFile.h"
#include "maintenance/VersionNumber.h"

namespace {

void CheckVersionText(const QString &text) {
    const std::optional<VersionNumber> version = VersionNumber::Parse(text);
    const std::optional<VersionNumber> running = VersionNumber::Parse(UpdateCheck::RunningVersionText());
    FUZZ_CHECK(running.has_value(), "the running version does not parse");
    if (!version) {
        FUZZ_CHECK(!UpdateCheck::IsNewer(UpdateCheck::RunningVersionText(), text), "an unreadable version counts as newer");
        return;
    }
    FUZZ_CHECK(*version == *version, "a version differs from itself");
    // A version is newer than the running one exactly when it compares after it, never both ways.
    const bool newer = UpdateCheck::IsNewer(UpdateCheck::RunningVersionText(), text);
    FUZZ_CHECK(newer == (*running < *version), "IsNewer disagrees with the comparison");
    FUZZ_CHECK(!(newer && UpdateCheck::IsNewer(text, UpdateCheck::RunningVersionText())), "newer both ways");
    // Trailing ".0" parts and leading zeros change nothing.
    const std::optional<VersionNumber> padded = VersionNumber::Parse(text.trimmed() + QStringLiteral(".0"));
    if (padded) FUZZ_CHECK(*padded == *version, "a trailing .0 changed the version: " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = FuzzSupport::WriteScratchFile(QLatin1String(VersionFile::kFileName), FuzzSupport::Bytes(data, size));
    const VersionFile file(path, QStringLiteral("QvSorvatDA"));
    for (int mode : {0, 1}) {
        const QString latest = file.LatestVersion(mode);
        CheckVersionText(latest);
        const QString message = file.Message(mode);
        FUZZ_CHECK(!message.contains(QStringLiteral("\\n")), "a two-character line break was left in the message");
        const QUrl address = BrowsableAddress(file.DownloadUrl(mode));
        if (address.isValid()) {
            const QString scheme = address.scheme().toLower();
            FUZZ_CHECK(scheme == QLatin1String("http") || scheme == QLatin1String("https"), "a non-web address may be opened: " + address.toString());
            FUZZ_CHECK(!address.host().isEmpty(), "an address without host may be opened");
        }
    }
    // The raw text as a version too, as a hand-edited file might hold one.
    CheckVersionText(QString::fromLatin1(FuzzSupport::Bytes(data, qMin<size_t>(size, 64))));
    return 0;
}

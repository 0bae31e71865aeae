/*
 * Tests the update check from its parts to the command line: comparing versions, judging
 * addresses, choosing what to show, fetching the version file and reading it and the settings. The
 * fetch tests run against a local server and look at both the outcome and the copy of the version
 * file kept in the application folder. A good answer replaces that copy, while a failed fetch must
 * leave the earlier one as it was. Every test takes its files from a temporary folder, so none
 * depends on an installed program.
 */
#include "foundation/Cp932.h"
#include "foundation/FolderSettings.h"
#include "maintenance/BrowsableAddress.h"
#include "maintenance/MaintenanceTestFiles.h"
#include "maintenance/UpdateCheck.h"
#include "maintenance/UpdateCheckCommand.h"
#include "maintenance/VersionNumber.h"
#include "data/ProgramVersion.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace {

// Differs from every body the server sends, so a copy that was wrongly replaced or partly written
// is noticed.
const QByteArray kEarlierCopy = "[QvSorvatDA]\r\n2=0.00.01\r\nMsg2=earlier copy\r\n";

QByteArray VersionFileText(const QString &body) { return Cp932::encode(body).bytes; }

TEST(UpdateVersions, CompareNumberByNumber) {
    // Missing numbers count as zero and outer spaces are ignored, so "1.2" equals "1.2.00". If
    // either side is not a proper version, including one too large for a 64-bit number, the answer
    // is false: doubtful text never announces an update.
    const struct {
        const char *running, *latest;
        bool newer;
    } cases[] = {
        {"1.00.05", "1.00.12", true},
        {"1.00.05", "1.00.05", false},
        {"1.00.12", "1.00.05", false},
        {"1.9.00", "1.10.00", true},   // characters would say "1.9" follows "1.10"
        {"1.10.00", "1.9.00", false},
        {"9.99.99", "10.00.00", true},
        {"1.2", "1.2.00", false},
        {"1.00.05", " 1.00.06 ", true},
        {"1.00.05", "", false},
        {"1.00.05", "abc", false},
        {"1.00.05", "1.00.x", false},
        {"1.00.05", "1..06", false},
        {"1.00.05", "９.００.００", false},  // full-width digits are no version
        {"1.00.05", "99999999999999999999", false},
        {"", "1.00.06", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdateCheck::IsNewer(QString::fromUtf8(c.running), QString::fromUtf8(c.latest)), c.newer)
            << c.running << " -> " << c.latest;
    // The second and third numbers are padded to two digits, but longer ones are not cut: 5
    // becomes "05" and 123 stays "123".
    EXPECT_EQ(VersionNumber::Text({1, 0, 5}), QStringLiteral("1.00.05"));
    EXPECT_EQ(VersionNumber::Text({2026, 12, 123}), QStringLiteral("2026.12.123"));
}

TEST(UpdateAddresses, OnlyWebPagesOpen) {
    const struct {
        const char *text;
        bool opens;
    } cases[] = {
        {"http://www.example.jp/download/", true}, {"HTTPS://www.example.jp/", true},
        {"file:///etc/passwd", false},             {"javascript:alert(1)", false},
        {"mailto:a@example.jp", false},            {"ftp://www.example.jp/", false},
        {"/etc/passwd", false},                    {"", false},
        {"http://", false},
    };
    for (const auto &c : cases) EXPECT_EQ(BrowsableAddress(QString::fromUtf8(c.text)).isValid(), c.opens) << c.text;
}

// Start-up stays silent except for news the user still wants; on demand every outcome speaks.
TEST(UpdateActions, StartUpShowsOnlyNewsTheUserWants) {
    using O = UpdateCheck::Outcome;
    using A = UpdateCheck::Action;
    // An exeOpen of "1" silences a newer version at start-up only; asked on demand, the same news
    // is shown. Empty and "0" both count as not silenced. NotChecked is treated like a failed
    // fetch in both situations.
    const struct {
        O outcome;
        bool atStartup;
        const char *exeOpen;
        A action;
    } cases[] = {
        {O::Newer, true, "", A::ShowWindow},       {O::Newer, true, "0", A::ShowWindow},
        {O::Newer, true, "1", A::Nothing},         {O::UpToDate, true, "", A::Nothing},
        {O::FetchFailed, true, "", A::Nothing},    {O::NotChecked, true, "", A::Nothing},
        {O::Newer, false, "1", A::ShowWindow},     {O::UpToDate, false, "", A::ShowUpToDateMessage},
        {O::FetchFailed, false, "", A::ShowFailureMessage}, {O::NotChecked, false, "", A::ShowFailureMessage},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdateCheck::ActionFor(c.outcome, c.atStartup, QString::fromUtf8(c.exeOpen)), c.action)
            << int(c.outcome) << " " << c.atStartup << " " << c.exeOpen;
}

struct FetchCase {
    const char *what;
    int status;             // 0: the server never answers; -1: nothing listens
    QByteArray body;
    UpdateCheck::Outcome outcome;
};

// GoogleTest finds this by the argument's type and prints the short name instead of the raw bytes
// of the struct.
void PrintTo(const FetchCase &c, std::ostream *os) { *os << c.what; }

class UpdateFetch : public ::testing::TestWithParam<FetchCase> {};

// The local copy holds the whole answer after a good fetch and the earlier copy after any other.
TEST_P(UpdateFetch, DecidesAndKeepsTheLocalCopyWhole) {
    const FetchCase &c = GetParam();
    QTemporaryDir appFolder;
    LocalHttpServer server;
    UpdateCheck::Request request;
    request.appFolder = appFolder.path() + u'/';
    request.runningVersion = QStringLiteral("1.00.05");
    // Short, because the case of the silent server has to wait for the limit to run out.
    request.timeLimitMs = 300;
    request.settings.baseUrl = c.status < 0 ? LocalHttpServer::ClosedBaseUrl() : server.baseUrl();
    if (c.status == 0) server.neverAnswer();
    else server.answer(c.status, c.body);
    const QString copy = VersionFile::LocalCopyPath(request.appFolder);
    // Written before the check runs, so that each case shows whether the copy was replaced or
    // kept.
    WriteFile(copy, kEarlierCopy);

    UpdateCheck check(request);
    EXPECT_EQ(check.Run(), c.outcome);
    // UpToDate counts as fetched even for junk or an empty body: a 200 answer within the size
    // limit replaces the copy whatever it contains.
    const bool fetched = c.outcome == UpdateCheck::Outcome::Newer || c.outcome == UpdateCheck::Outcome::UpToDate;
    EXPECT_EQ(ReadFile(copy), fetched ? c.body : kEarlierCopy);
    if (c.status >= 0) {
        // Exactly one request is expected, also when the server stays silent or answers with an
        // error, so a retry would fail here.
        ASSERT_EQ(server.requests().size(), 1);
        const QByteArray &sent = server.requests().first();
        EXPECT_TRUE(sent.startsWith("GET /VerCheck/QvSorvatDAVerCheck/QvSorvatDAVer.Ini HTTP/1.1\r\n")) << sent.toStdString();
        EXPECT_TRUE(sent.contains("User-Agent: GetVerFile\r\n")) << sent.toStdString();
    }
}

QByteArray Oversized() {
    // The text starts with a valid, newer version and exceeds the limit by the length of this
    // opening. A fetcher that cut the body at the limit and read the rest would report Newer
    // instead of a failure.
    QByteArray body = "[QvSorvatDA]\r\n2=9.00.00\r\nMsg2=";
    body += QByteArray(VersionFileFetcher::kMaxBytes, 'x');
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateFetch,
    ::testing::Values(FetchCase{"newer", 200, "[QvSorvatDA]\r\n1=1.00.04\r\n2=1.00.12\r\nMsg2=new\r\n", UpdateCheck::Outcome::Newer},
                      FetchCase{"equal", 200, "[qvsorvatda]\r\n2=1.00.05\r\n", UpdateCheck::Outcome::UpToDate},
                      FetchCase{"older", 200, "[QvSorvatDA]\r\n2=1.00.04\r\n", UpdateCheck::Outcome::UpToDate},
                      FetchCase{"another product only", 200, "[Other]\r\n2=9.00.00\r\n", UpdateCheck::Outcome::UpToDate},
                      FetchCase{"no key 2", 200, "[QvSorvatDA]\r\n1=9.00.00\r\n", UpdateCheck::Outcome::UpToDate},
                      FetchCase{"binary junk", 200, RandomBytes(4096, 3), UpdateCheck::Outcome::UpToDate},
                      FetchCase{"empty", 200, QByteArray(), UpdateCheck::Outcome::UpToDate},
                      FetchCase{"not found", 404, "[QvSorvatDA]\r\n2=9.00.00\r\n", UpdateCheck::Outcome::FetchFailed},
                      FetchCase{"server error", 500, "[QvSorvatDA]\r\n2=9.00.00\r\n", UpdateCheck::Outcome::FetchFailed},
                      FetchCase{"oversized", 200, Oversized(), UpdateCheck::Outcome::FetchFailed},
                      FetchCase{"never answers", 0, QByteArray(), UpdateCheck::Outcome::FetchFailed},
                      FetchCase{"nothing listens", -1, QByteArray(), UpdateCheck::Outcome::FetchFailed}),
    [](const ::testing::TestParamInfo<FetchCase> &info) {
        // Test names may hold only letters, digits and underscores, so "no key 2" becomes
        // no_key_2. The results must also stay distinct, which new cases have to respect.
        std::string name = info.param.what;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(UpdateFetch, WithoutABaseAddressNothingIsAsked) {
    QTemporaryDir appFolder;
    // The settings keep their defaults, which hold no base address; the check then ends before it
    // creates a local copy.
    UpdateCheck::Request request;
    request.appFolder = appFolder.path() + u'/';
    UpdateCheck check(request);
    EXPECT_EQ(check.Run(), UpdateCheck::Outcome::NotChecked);
    EXPECT_FALSE(QFile::exists(VersionFile::LocalCopyPath(request.appFolder)));
}

TEST(UpdateVersionFile, ReadsTheModesKeysWithLineBreaks) {
    QTemporaryDir appFolder;
    const QString copy = VersionFile::LocalCopyPath(appFolder.path() + u'/');
    // The message holds a backslash and an n as two characters, which the reader turns into a line
    // break. The spaces around the last address are there to be trimmed.
    WriteFile(copy, VersionFileText(QStringLiteral("[QvSorvatDA]\r\n1=2.00.00\r\n2=2.00.01\r\nMsg=起動時の案内\\n二行目\r\n"
                                                   "Msg2=<b>確認</b>の案内\r\nDownloadUrl=http://a.example.jp/\r\n"
                                                   "DownloadUrl2= javascript:alert(1) \r\n")));
    const VersionFile file(copy, QStringLiteral("QvSorvatDA"));
    // Mode 0 reads the keys "1", Msg and DownloadUrl; mode 1 reads "2" and Msg2.
    EXPECT_EQ(file.LatestVersion(0), QStringLiteral("2.00.00"));
    EXPECT_EQ(file.LatestVersion(1), QStringLiteral("2.00.01"));
    EXPECT_EQ(file.Message(0), QStringLiteral("起動時の案内\n二行目"));
    EXPECT_EQ(file.Message(1), QStringLiteral("<b>確認</b>の案内"));
    EXPECT_EQ(file.DownloadUrl(0), QStringLiteral("http://a.example.jp/"));
    // The reader returns the address as plain text without judging its scheme; BrowsableAddress is
    // what refuses such a one.
    EXPECT_EQ(file.DownloadUrl(2), QStringLiteral("javascript:alert(1)"));
}

TEST(UpdateSettings, ComeFromDefStyleWithDefaults) {
    QTemporaryDir appFolder;
    const QString ini = appFolder.filePath(QStringLiteral("DefStyle.ini"));
    // The file does not exist yet, so this shows the defaults: checking is off, but a product is
    // already set.
    UpdateCheckSettings none = UpdateCheckSettings::Load(ini);
    EXPECT_FALSE(none.enabled());
    EXPECT_EQ(none.productId, QStringLiteral("QvSorvatDA"));
    WriteFile(ini, "[VerCheck]\r\nBaseUrl=http://www.example.jp\r\nProductId=QvOther\r\n");
    UpdateCheckSettings set = UpdateCheckSettings::Load(ini);
    // The path keeps QvSorvatDA although ProductId is QvOther: the product does not change which
    // file is fetched.
    EXPECT_EQ(set.versionFileUrl().toString(), QStringLiteral("http://www.example.jp/VerCheck/QvSorvatDAVerCheck/QvSorvatDAVer.Ini"));
    EXPECT_EQ(set.makerPageUrl().toString(), QStringLiteral("http://www.example.jp/downloadnew/"));
    EXPECT_EQ(set.productId, QStringLiteral("QvOther"));
    // A base address that is not a web address gives an invalid URL, so local files cannot be read
    // through this setting.
    WriteFile(ini, "[VerCheck]\r\nBaseUrl=file:///etc/\r\n");
    EXPECT_FALSE(UpdateCheckSettings::Load(ini).versionFileUrl().isValid());
}

TEST(UpdateCommand, PrintsNewsTheLatestOrTheFailure) {
    QTemporaryDir appFolder;
    // Folders() is shared by the whole process. It is reset first so that values set by another
    // test do not carry over.
    Folders() = FolderSettings();
    Folders().appFolder = appFolder.path() + u'/';
    LocalHttpServer server;
    // The equal-version case uses the program's real version, so it still holds after the version
    // is raised.
    const QString running = UpdateCheck::RunningVersionText();
    // The first two cases use a version far above the running one. The second finds its section
    // only through --product. The last gives no base address, so it must fail although the server
    // would answer 200.
    const struct {
        int status;
        QString body;
        QStringList words;
        int exitCode;
        QString shown;
    } cases[] = {
        {200, QStringLiteral("[QvSorvatDA]\r\n2=99999.00.00\r\nMsg2=新版\\nです\r\n"), {"--base", server.baseUrl()}, 0,
         QStringLiteral("最新バージョン：99999.00.00")},
        {200, QStringLiteral("[QvOther]\r\n2=99999.00.00\r\nMsg2=他製品\r\n"), {"--base", server.baseUrl(), "--product", "QvOther"}, 0,
         QStringLiteral("他製品")},
        {200, QStringLiteral("[QvSorvatDA]\r\n2=%1\r\n").arg(running), {"--base", server.baseUrl()}, 0,
         QStringLiteral("現在のバージョンは最新です。")},
        {404, QString(), {"--base", server.baseUrl()}, 1, QStringLiteral("確認がとれませんでした。")},
        {200, QString(), {}, 1, QStringLiteral("確認がとれませんでした。")},
    };
    for (const auto &c : cases) {
        server.answer(c.status, VersionFileText(c.body));
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        EXPECT_EQ(CheckUpdateCommand().run(c.words, out, err), c.exitCode) << c.words.join(u' ').toStdString();
        // Both streams are searched together: the test fixes the wording and the exit code, not
        // which stream carries the text.
        EXPECT_TRUE((outText + errText).contains(c.shown)) << (outText + errText).toStdString();
    }
}

}  // namespace

#include "HostileFolder.h"

#include "foundation/Cp932.h"
#include "maintenance/BackupJob.h"
#include "maintenance/BackupListFile.h"
#include "maintenance/BackupSet.h"
#include "maintenance/DataFolders.h"
#include "maintenance/RestoreJob.h"

#include "maintenance/HandMadeLha.h"

namespace {

// Folder and file names made of hostile text: what is made lies inside the folder named for it,
// and nothing else under the application folder changes.
class HostilePaths : public HostileFolder {
protected:
    void SetUp() override {
        HostileFolder::SetUp();
        CloseDatabase(db, false);  // the backups read the data folder's files whole
    }
    QString freshFolder(const QString &relative) {
        QDir(app.file(relative)).removeRecursively();
        QDir().mkpath(app.file(relative));
        return app.file(relative);
    }
    static QStringList Files(const QString &dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

// A set's base name names files inside the source and destination folders: a name that would
// reach into another folder is refused before anything is written; any other is backed up and
// restored under that name.
TEST_F(HostilePaths, BackupAndRestoreTakeOnlyPlainBaseNames) {
    QStringList names{QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("set.2024"), QStringLiteral("a/b")};
    for (const HostileText &input : HostileTexts()) names.append(input.text);
    const QStringList original = Files(folder);
    const auto originalFiles = Tree(folder);
    for (const QString &base : names) {
        SCOPED_TRACE(base.left(40).toStdString());
        const bool plain = !base.isEmpty() && base != QLatin1String(".") && base != QLatin1String("..") && !base.contains(u'/') &&
                           !base.contains(u'\\') && !base.contains(QChar(0));
        const QString dest = freshFolder(QStringLiteral("dest/"));
        const QString restored = freshFolder(QStringLiteral("restored/"));
        const QString work = RestoreJob::WorkFolder(app.path());
        const QStringList skipped{folder, dest, restored, work};
        const auto outside = Tree(app.path(), skipped);

        BackupRequest backup{folder, dest, base, 0, false};
        QString message;
        const BackupSet::Outcome backedUp = BackupJob::Run(backup, {}, &message);
        RestoreRequest restore{dest, restored, base, app.path()};
        QString restoreMessage;
        const BackupSet::Outcome restoredOutcome = RestoreJob::Run(restore, {}, &restoreMessage);
        // A name longer than the file system takes is refused by it, with its reason.
        const bool fits = QFile::encodeName(base + QStringLiteral(".lzh")).size() <= 255;
        if (plain && fits) {
            EXPECT_EQ(backedUp, BackupSet::Outcome::Done) << message.toStdString();
            const QStringList made = Files(dest);
            EXPECT_EQ(made.size(), 2) << made.join(u' ').toStdString();
            for (const QString &name : made) EXPECT_TRUE(name.startsWith(base + u'.')) << name.toStdString();
            EXPECT_EQ(restoredOutcome, BackupSet::Outcome::Done) << restoreMessage.toStdString();
            EXPECT_EQ(Files(restored), original);
        } else {
            EXPECT_EQ(backedUp, BackupSet::Outcome::Failed);
            EXPECT_FALSE(message.isEmpty());
            EXPECT_TRUE(Files(dest).isEmpty());
            EXPECT_EQ(restoredOutcome, BackupSet::Outcome::Failed);
            EXPECT_FALSE(restoreMessage.isEmpty());
            EXPECT_TRUE(Files(restored).isEmpty());
        }
        const auto after = Tree(app.path(), skipped);
        EXPECT_TRUE(after == outside) << Changed(outside, after);
        // The data folder keeps its files; only the set's own working copies lie beside them.
        const auto sourceAfter = Tree(folder);
        for (auto it = originalFiles.cbegin(); it != originalFiles.cend(); ++it)
            EXPECT_EQ(sourceAfter.value(it.key()), it.value()) << it.key().toStdString();
        for (const QString &name : Files(folder))
            EXPECT_TRUE(original.contains(name) || (plain && name.startsWith(base + u'.'))) << name.toStdString();
        for (const QString &name : Files(folder))
            if (!original.contains(name)) QFile::remove(folder + name);
    }
}

// A backup set whose archive names its member with hostile text, as another packer might: a name
// reaching out of the folder is refused and the target left as it was; any other is restored
// under its path inside the target (empty and "." folders left out).
TEST_F(HostilePaths, RestoreKeepsArchiveMembersInsideTheTarget) {
    QList<QByteArray> names{"../evil", "..\\evil", "/etc/passwd", "C:\\evil", "C:evil", "sub/../../evil", "sub/plain", ".", ""};
    for (const HostileText &input : HostileTexts()) {
        const Cp932::Encoded encoded = Cp932::encode(input.text);
        names.append(encoded.ok ? encoded.bytes : input.text.toUtf8());
    }
    names.append(QByteArray("a\0b", 3));
    for (const QByteArray &stored : names) {
        SCOPED_TRACE(stored.left(40).toStdString());
        const QString set = freshFolder(QStringLiteral("set/"));
        const QString target = freshFolder(QStringLiteral("target/"));
        HandMadeLha::Save(set + QStringLiteral("x.000"), HandMadeLha::Archive({{stored, "member"}}));
        ASSERT_TRUE(BackupListFile::Write(set + QStringLiteral("x.LST"), 1));
        const QString work = RestoreJob::WorkFolder(app.path());
        const auto outside = Tree(app.path(), {target, work});

        QString message;
        const BackupSet::Outcome outcome = RestoreJob::Run({set, target, QStringLiteral("x"), app.path()}, {}, &message);
        const QString path = Cp932::decode(stored).replace(u'\\', u'/');
        const QStringList parts = path.split(u'/');
        const bool escapes = path.startsWith(u'/') || parts.contains(QStringLiteral("..")) || path.contains(u':') ||
                             parts.last().isEmpty() || parts.last() == QLatin1String(".") || stored.contains('\0');
        QStringList kept = parts.mid(0, parts.size() - 1);
        kept.removeAll(QString());
        kept.removeAll(QStringLiteral("."));
        kept << parts.last();
        const bool tooLong = std::any_of(kept.cbegin(), kept.cend(), [](const QString &part) { return QFile::encodeName(part).size() > 255; });
        if (escapes || tooLong) {
            EXPECT_EQ(outcome, BackupSet::Outcome::Failed);
            EXPECT_FALSE(message.isEmpty());
            EXPECT_TRUE(Tree(target).isEmpty());
        } else {
            EXPECT_EQ(outcome, BackupSet::Outcome::Done) << message.toStdString();
            const auto restored = Tree(target);
            EXPECT_EQ(restored.value(target + kept.join(u'/')), QCryptographicHash::hash("member", QCryptographicHash::Sha1));
            EXPECT_EQ(restored.size(), kept.size()) << "the member's file and its folders, nothing else";
        }
        QDirIterator inside(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (inside.hasNext()) EXPECT_FALSE(inside.nextFileInfo().isSymLink());
        const auto after = Tree(app.path(), {target, work});
        EXPECT_TRUE(after == outside) << Changed(outside, after);
    }
}

// A data folder named on the command line by a number is one of the numbered folders; the
// folder-creating command takes nothing else.
TEST_F(HostilePaths, DataFolderNumbersNameOnlyNumberedFolders) {
    QStringList given{QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("10000"), QStringLiteral("1e3"), QStringLiteral("0x10"),
                      QStringLiteral("１"), QStringLiteral("2147483648"), QStringLiteral("1/../../x")};
    for (const HostileText &input : HostileTexts()) given.append(input.text);
    for (const QString &text : given) {
        SCOPED_TRACE(text.left(40).toStdString());
        const auto outside = Tree(app.path());
        QString error;
        bool isNumber = false;
        const int number = text.toInt(&isNumber);
        EXPECT_FALSE(isNumber && number >= 1 && number <= DataFolders::kLastFolderNumber) << "a hostile number that is valid";
        EXPECT_FALSE(DataFolders::Create(isNumber ? number : 0, &error));
        EXPECT_FALSE(error.isEmpty());
        const QString path = DataFolders::FromArgument(text);
        EXPECT_TRUE(path.endsWith(u'/'));
        if (isNumber) {
            EXPECT_TRUE(path.startsWith(DataFolders::DatRoot())) << path.toStdString();
        }
        const auto after = Tree(app.path());
        EXPECT_TRUE(after == outside) << Changed(outside, after);
    }
}

}  // namespace

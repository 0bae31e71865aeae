// LHA archives as a restore and the land-price import read them: listed, unpacked whole into a
// folder (files of subfolders into their subfolders), and one member taken out. Nothing may land
// outside the folder, and a refused archive leaves the folder as it was.
#include "FuzzSupport.h"

#include "maintenance/LhaArchiveReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

// Every entry below folder (files and folders), as relative paths.
QStringList EntriesBelow(const QString &folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) entries << QDir(folder).relativeFilePath(it.next());
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString archive = FuzzSupport::WriteScratchFile(QStringLiteral("fuzz.lzh"), FuzzSupport::Bytes(data, size));
    const QString folder = FuzzSupport::EmptyScratchFolder(QStringLiteral("out"));

    std::vector<LhaMember> members;
    ErrorInfo listError;
    const bool listed = LhaArchiveReader::List(archive, &members, &listError);
    if (!listed) FUZZ_CHECK(members.empty() && listError.isError(), "a refused archive listed members or gave no reason");

    QStringList written;
    ErrorInfo extractError;
    const bool extracted = LhaArchiveReader::ExtractAll(archive, folder, &written, &extractError);
    const QStringList present = EntriesBelow(folder);
    if (!extracted) {
        FUZZ_CHECK(extractError.isError(), "a refused archive gave no reason");
        FUZZ_CHECK(present.isEmpty(), "a refused archive left files or folders: " + present.join(u' '));
        FUZZ_CHECK(written.isEmpty(), "a refused archive reports files written");
    } else {
        // The same pass accepted it: the listing agrees member by member.
        FUZZ_CHECK(listed, "an archive unpacked whole but did not list");
        FUZZ_CHECK(written.size() == qsizetype(members.size()), "unpacked and listed members differ in number");
        // Every entry below the folder is a member's file or one of its folders.
        QSet<QString> expected;
        for (const LhaMember &member : members) {
            const QStringList parts = member.name.split(u'/');
            for (qsizetype n = 1; n <= parts.size(); ++n) expected.insert(parts.mid(0, n).join(u'/'));
        }
        FUZZ_CHECK(QSet<QString>(present.begin(), present.end()) == expected, "the folder holds other entries than the members' paths");
        const QString inside = QFileInfo(folder).canonicalFilePath() + u'/';
        for (qsizetype i = 0; i < written.size(); ++i) {
            const QFileInfo file(written.at(i));
            FUZZ_CHECK(file.isFile() && !file.isSymLink(), "a member became no plain file: " + written.at(i));
            FUZZ_CHECK(file.canonicalFilePath() == inside + members[size_t(i)].name,
                       "a member landed elsewhere than inside the folder under its listed path: " + written.at(i));
            FUZZ_CHECK(file.size() == members[size_t(i)].size, "unpacked size differs from the listed one");
        }
    }
    if (listed && !extracted) {
        // Only two members of one path (in any case), or a member whose folder is another's file,
        // may stop an archive that lists.
        bool clash = false;
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                clash = clash || members[i].name.compare(members[j].name, Qt::CaseInsensitive) == 0 ||
                        members[i].name.startsWith(members[j].name + u'/') || members[j].name.startsWith(members[i].name + u'/');
        FUZZ_CHECK(clash, "an archive that lists did not unpack: " + extractError.description);
    }

    // One member out, as the land-price import takes its text file.
    if (listed && !members.empty()) {
        const QString target = FuzzSupport::ScratchFolder() + QStringLiteral("member.bin");
        QFile::remove(target);
        const bool taken = LhaArchiveReader::ExtractMember(archive, members.front().name.section(u'/', -1), target);
        const QFileInfo out(target);
        FUZZ_CHECK(taken, "a listed member could not be taken out");
        FUZZ_CHECK(out.exists() && out.size() == members.front().size, "the member taken out has another size");
    }
    return 0;
}

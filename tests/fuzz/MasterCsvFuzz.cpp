// A master CSV file (as the master export writes them) imported into a master database made
// once per process. The first byte chooses the master. A file that imports is exported again,
// and that export imports and exports to the same bytes: what the masters hold survives the trip.
#include "FuzzSupport.h"

#include "masters/MasterCsvExport.h"
#include "masters/MasterCsvImport.h"
#include "masters/clsMstInfo.h"

#include <QDir>
#include <QFile>

namespace {

SqliteDatabase &MasterDatabase() {
    static DatabasePtr db = [] {
        const QString folder = FuzzSupport::ScratchFolder() + QStringLiteral("Mst/");
        DatabasePtr opened;
        if (!QDir().mkpath(folder) || !MasterCsvImport::OpenDestination(folder, opened))
            FuzzSupport::Fail(__FILE__, __LINE__, "OpenDestination", QStringLiteral("no scratch master database"));
        return opened;
    }();
    return *db;
}

QByteArray Exported(SqliteDatabase &db, int master) {
    const QString folder = FuzzSupport::ScratchFolder() + QStringLiteral("out/");
    static const bool made = QDir().mkpath(folder);
    FUZZ_CHECK(made, "no export folder");
    QString message;
    FUZZ_CHECK(MasterCsvExport::ExportMaster(db, master, folder, &message), "an imported master cannot be exported: " + message);
    QFile file(MasterCsvExport::FileOf(folder, master));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), "the exported file is missing");
    return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    SqliteDatabase &db = MasterDatabase();
    const int master = 1 + data[0] % MstInfo().Count();
    const QString key = MstInfo().Key(master);
    const MasterCsvImport::MasterFile file{master, FuzzSupport::WriteScratchFile(key + QStringLiteral(".csv"), FuzzSupport::Bytes(data + 1, size - 1))};
    QString message;
    if (!MasterCsvImport::ImportMaster(db, file, &message)) {
        FUZZ_CHECK(message.startsWith(key + QStringLiteral(": ")), "a failure that does not name its master: " + message);
        return 0;
    }
    // The export writes texts as the writer does (line breaks and trailing blanks taken out), so
    // the first file it writes may differ from the input; from then on nothing may change.
    QByteArray exported = Exported(db, master);
    for (int trip = 0; trip < 2; ++trip) {
        const MasterCsvImport::MasterFile again{master, FuzzSupport::WriteScratchFile(QStringLiteral("again.csv"), exported)};
        FUZZ_CHECK(MasterCsvImport::ImportMaster(db, again, &message), "an exported master does not import: " + message);
        const QByteArray next = Exported(db, master);
        FUZZ_CHECK(trip == 0 || next == exported, "a master changed on its way out and in: " + key);
        exported = next;
    }
    return 0;
}

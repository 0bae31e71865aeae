/*
 * Compacts a folder's database files one after another and builds the report as it goes. Run
 * writes a file's size, compacts it, writes the new size and appends the text that Outcome chooses
 * for the result.
 */
#include "data/RepairCompact.h"

#include "data/DatabaseCompaction.h"
#include "foundation/NumberFormat.h"
#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFileInfo>

namespace RepairCompact {

QString Question(const QString &folder) {
    return QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n%1\r\nにあるﾃﾞｰﾀに対して修復と最適化を実行します。\r\nよろしいですか？").arg(folder);
}

QString Outcome(const CompactionResult &result) {
    using O = CompactionResult::Outcome;
    switch (result.outcome) {
    case O::Compacted: return QString();
    case O::Busy: return QStringLiteral(" (使用中のため最適化していません)");
    case O::Rescued:
        // The rescue's table lines are indented by two spaces, so they stand under their file in
        // the report.
        return QStringLiteral("\r\n  壊れていたため、読み出せた行で作り直しました。元のファイルは %1 として残しています。\r\n  ")
                   .arg(FileNameOf(result.keptOriginal)) +
               result.rescue.TableLines().replace(QStringLiteral("\r\n"), QStringLiteral("\r\n  "));
    case O::RescueDeclined: return QStringLiteral(" (壊れています。修復していません)");
    case O::Failed: break;
    }
    // Reached by a failed compaction; the note gives the reason, or a general text when it is
    // empty.
    return QStringLiteral(" (%1)").arg(result.note.isEmpty() ? QStringLiteral("最適化できませんでした") : result.note);
}

QString Run(const QString &folder) {
    const QString directory = AddPathSeparator(folder);
    QString report;
    // The names are collected before the first compaction, so files that come and go during the
    // work do not disturb the loop.
    const QStringList files = QDir(directory).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) continue;
        const QString path = directory + file;
        report += QStringLiteral("\r\n[%1] %2Byte-->").arg(file, FormatNumber(double(QFileInfo(path).size()), QStringLiteral("#,###")));
        const CompactionResult result = CompactDatabaseFile(path, DamagedFiles::Replace);
        // A new QFileInfo is made because the size has to be read again after the compaction.
        report += FormatNumber(double(QFileInfo(path).size()), QStringLiteral("#,###")) + QStringLiteral("Byte");
        report += Outcome(result);
    }
    return folder + QStringLiteral("\r\n修復と最適を実行しました。\r\n") + report;
}

}  // namespace RepairCompact

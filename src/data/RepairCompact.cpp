#include "data/RepairCompact.h"

#include "data/MduDBCom.h"
#include "foundation/NumberFormat.h"
#include "foundation/PathRoutines.h"

#include <QDir>
#include <QFileInfo>

namespace RepairCompact {

QString Question(const QString &folder) {
    return QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n%1\r\nにあるﾃﾞｰﾀに対して修復と最適化を実行します。\r\nよろしいですか？").arg(folder);
}

QString Run(const QString &folder) {
    const QString directory = AddPathSeparator(folder);
    QString report;
    const QStringList files = QDir(directory).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) continue;
        const QString path = directory + file;
        report += QStringLiteral("\r\n[%1] %2Byte-->").arg(file, FormatNumber(double(QFileInfo(path).size()), QStringLiteral("#,###")));
        CompactDatabase(path);
        report += FormatNumber(double(QFileInfo(path).size()), QStringLiteral("#,###")) + QStringLiteral("Byte");
    }
    return folder + QStringLiteral("\r\n修復と最適を実行しました。\r\n") + report;
}

}  // namespace RepairCompact

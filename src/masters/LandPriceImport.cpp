/*
 * Turns the text file of one prefecture, packed in an LZH archive, into rows for a master grid.
 * Read copies the archive to a work folder, unpacks it and asks for confirmation, then hands the
 * bytes to ParseText, which picks the columns without touching the disk. The dialog number decides
 * the archive, the columns and whether a closing row is added. Failures come back as text in
 * refusal, while a user's no sets cancelled and leaves refusal empty.
 */
#include "masters/LandPriceImport.h"

#include "foundation/ClsTextFile.h"
#include "foundation/Cp932.h"
#include "foundation/PathRoutines.h"
#include "foundation/ValueHelpers.h"
#include "maintenance/LhaArchiveReader.h"

#include <QDir>
#include <QFile>

#include <cmath>

const QString LandPriceImport::kChooseFolderMessage = QStringLiteral("『参照』ﾎﾞﾀﾝを押下してﾃﾞｰﾀが入っている場所を指定してください。");
const QString LandPriceImport::kExtractFailedMessage = QStringLiteral("ﾌｧｲﾙの解凍に失敗しました。");
const QString LandPriceImport::kNoTextFileMessage = QStringLiteral("ﾌｧｲﾙがありません。処理を中断します。");
const QString LandPriceImport::kEmptyMessage = QStringLiteral("データがありません。");
const QString LandPriceImport::kOtherPrefectureMessage = QStringLiteral("このFD・CDには読込データが存在しないか、区分が違います！");

namespace {

// Blanks at the start are kept, unlike with trimmed().
QString RightTrimmed(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

// Rounds and prints the value as a plain integer, so leading zeros and decimals do not reach the
// code column.
QString WholeNumber(const QString &text) { return QString::number(qint64(std::llround(LeadingNumber(text)))); }

}  // namespace

// Numbers 3, 6 and 7 read the same file and differ only in the columns ParseText takes from it.
// The empty default makes Read refuse the number.
QString LandPriceImport::BaseName(int dialogNumber) {
    switch (dialogNumber) {
    case 3:
    case 6:
    case 7: return QStringLiteral("SIKUCHOU");
    case 4: return QStringLiteral("Hyoukain");
    case 5: return QStringLiteral("Bunkakai");
    default: return QString();
    }
}

// Whatever is not the municipality file gets the second wording, subcommittees included.
QString LandPriceImport::MissingArchiveMessage(const QString &folder, int dialogNumber) {
    return folder + (BaseName(dialogNumber) == QLatin1String("SIKUCHOU") ? QStringLiteral("に市区町村データが存在しません！")
                                                                         : QStringLiteral("に評価員データが存在しません！"));
}

QString LandPriceImport::ShortPrefectureName(int code, const QString &name) {
    switch (code) {
    case 1: return QStringLiteral("北海道");
    case 13: return QStringLiteral("東京");
    case 26: return QStringLiteral("京都");
    case 27: return QStringLiteral("大阪");
    // Takes out "県" wherever it stands, so "青森県" becomes "青森". The names above have no such ending
    // to remove and are given directly.
    default: return QString(name).remove(u'県');
    }
}

LandPriceImport::Rows LandPriceImport::ParseText(int dialogNumber, const QByteArray &text, int prefectureCode,
                                                 const QString &prefectureName) {
    Rows result;
    // Splitting at LF and then dropping a CR accepts both kinds of line end. Empty lines at the
    // end are removed, so a file of nothing but line ends counts as empty.
    QStringList lines = Cp932::decode(text).split(QStringLiteral("\n"));
    for (QString &line : lines)
        if (line.endsWith(u'\r')) line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) {
        result.refusal = kEmptyMessage;
        return result;
    }
    // Only the first line is compared, with its quotes removed: a first field of "13" in quotes
    // passes for prefecture 13 and is refused for 14.
    if (std::llround(LeadingNumber(RightTrimmed(lines.first().section(u',', 0, 0)).remove(u'"'))) != prefectureCode) {
        result.refusal = kOtherPrefectureMessage;
        return result;
    }
    const bool municipalities = BaseName(dialogNumber) == QLatin1String("SIKUCHOU");
    for (const QString &line : std::as_const(lines)) {
        if (municipalities) {
            // Quotes are decoration here: gone before the line is split.
            const QStringList fields = QString(line).remove(u'"').split(u',');
            // Field 7 is the highest one read below, so the size check covers each access. Lines
            // without a non-zero number in the second field are skipped.
            if (fields.size() < 8 || LeadingNumber(fields.at(1)) == 0) continue;
            // For number 3 the ward stands alone in the second column and behind its city in the
            // third: "札幌市" and "中央区" give "中央区" and "札幌市中央区". Without a ward both columns hold the
            // city.
            const QString city = RightTrimmed(fields.at(4)), ward = RightTrimmed(fields.at(5));
            if (dialogNumber == 3)
                result.rows.append({fields.at(1).trimmed(), ward.isEmpty() ? city : ward, city + ward, fields.at(7).trimmed(),
                                    fields.at(6).trimmed()});
            else
                result.rows.append({RightTrimmed(fields.at(dialogNumber == 6 ? 7 : 6))});
            continue;
        }
        const QStringList items = ClsTextFile::SplitLine(line);
        // The name lies further right than the code in both layouts, so the single size check on
        // nameItem covers both reads.
        const int codeItem = dialogNumber == 4 ? 0 : 1, nameItem = dialogNumber == 4 ? 4 : 3;
        if (items.size() <= nameItem) continue;
        result.rows.append({WholeNumber(items.at(codeItem)), RightTrimmed(items.at(nameItem))});
    }
    const QString shortName = ShortPrefectureName(prefectureCode, prefectureName);
    // The prefecture itself closes the list, even when no line gave a row. For code 13 and "東京都"
    // the row of number 3 is 900, "東京都", blank, "東京", "東京".
    if (dialogNumber == 3) result.rows.append({QStringLiteral("900"), prefectureName, QString(), shortName, shortName});
    else if (dialogNumber == 6 || dialogNumber == 7) result.rows.append({shortName});
    return result;
}

LandPriceImport::Rows LandPriceImport::Read(const QString &folder, const QString &workFolder, int dialogNumber, int prefectureCode,
                                            const QString &prefectureName, const std::function<bool(const QString &)> &confirm) {
    Rows result;
    if (folder.trimmed().isEmpty()) {
        result.refusal = kChooseFolderMessage;
        return result;
    }
    const QString base = BaseName(dialogNumber);
    // Names on a medium may come in any case.
    const QStringList found = QDir(folder).entryList({base + QStringLiteral(".LZH")}, QDir::Files);
    if (base.isEmpty() || found.isEmpty()) {
        result.refusal = MissingArchiveMessage(AddPathSeparator(folder), dialogNumber);
        return result;
    }
    const QString work = AddPathSeparator(workFolder);
    if (!FolderExists(work)) CreateFolderPath(work);
    const QString archive = work + base + QStringLiteral(".LZH"), textFile = work + base + QStringLiteral(".TXT");
    // QFile::copy does not overwrite, and a text file left by an earlier run would pass for the
    // result of this one.
    QFile::remove(archive);
    QFile::remove(textFile);
    ErrorInfo error;
    // A subcommittee set whose archive cannot be unpacked still goes on to look for its text.
    if ((!QFile::copy(AddPathSeparator(folder) + found.first(), archive) ||
         !LhaArchiveReader::ExtractMember(archive, base + QStringLiteral(".TXT"), textFile, &error)) &&
        dialogNumber != 5) {
        result.refusal = kExtractFailedMessage;
        return result;
    }
    QFile text(textFile);
    // Chiefly matters for number 5, which gets here even when copying or unpacking failed.
    if (!text.exists()) {
        result.refusal = kNoTextFileMessage;
        return result;
    }
    // An empty confirm means nobody is asked and the reading goes on.
    if (confirm && !confirm(QStringLiteral("読込を開始します。よろしいですか？"))) {
        result.cancelled = true;
        return result;
    }
    if (!text.open(QIODevice::ReadOnly)) {
        result.refusal = text.errorString();
        return result;
    }
    return ParseText(dialogNumber, text.readAll(), prefectureCode, prefectureName);
}

#pragma once

#include "foundation/ErrorInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The land-price data of one prefecture from the land agency's FD/CD ("DataXX" folders holding
// SIKUCHOU.LZH, Hyoukain.LZH and Bunkakai.LZH) turned into rows of a master grid: municipalities
// (dialog number 3), appraisers (4), subcommittees (5), standard-land (6) and benchmark-land
// number prefixes (7). Nothing is written to the master database here: the master screen's grid
// takes the rows and the user saves them there.
class LandPriceImport {
public:
    // Messages of the reading, as the dialog shows them.
    static const QString kChooseFolderMessage;
    static const QString kExtractFailedMessage;
    static const QString kNoTextFileMessage;
    static const QString kEmptyMessage;
    static const QString kOtherPrefectureMessage;

    // "SIKUCHOU", "Hyoukain" or "Bunkakai"; "" for a master without land-price data.
    static QString BaseName(int dialogNumber);
    // The folder followed by the not-found message of the master's archive.
    static QString MissingArchiveMessage(const QString &folder, int dialogNumber);
    // "北海道", "東京", "京都", "大阪" for codes 1, 13, 26, 27; otherwise the name without "県".
    static QString ShortPrefectureName(int code, const QString &name);

    struct Rows {
        QList<QStringList> rows;  // F_COL1 .. F_COL5 of each grid row, in file order
        QString refusal;          // the message when the file gives no rows
        bool cancelled = false;   // the user said no before the file was read
    };
    // The rows of a text file of the master: lines in CP932, the prefecture code first on the
    // first line; a file of another prefecture is refused. prefectureName is the prefecture's name
    // in the prefecture master (for the extra last row of 3, 6 and 7).
    static Rows ParseText(int dialogNumber, const QByteArray &text, int prefectureCode, const QString &prefectureName);

    // The whole reading from a medium's folder: the archive copied into workFolder (the "MST"
    // folder of the application folder), its text file extracted there and read. confirm is asked
    // "読込を開始します。よろしいですか？" once the file is there; false stops. The refusal says why
    // there are no rows.
    static Rows Read(const QString &folder, const QString &workFolder, int dialogNumber, int prefectureCode,
                     const QString &prefectureName, const std::function<bool(const QString &question)> &confirm);
};

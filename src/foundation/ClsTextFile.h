#pragma once

#include "foundation/TextRecordRow.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QFileDevice;

// Rows as comma-delimited CP932 text lines with CR LF: text columns in double quotes (empty
// text as an empty field; quotes inside doubled; line breaks removed), numbers without quotes.
class ClsTextFile {
public:
    static constexpr int kReadOk = 0;
    static constexpr int kReadEnd = -2;
    static constexpr int kReadError = -1;

    ClsTextFile();
    ~ClsTextFile();
    ClsTextFile(const ClsTextFile &) = delete;
    ClsTextFile &operator=(const ClsTextFile &) = delete;

    bool ReadOpenText(const QString &path);
    // overwrite: the file is replaced as a whole when it is closed; otherwise rows are appended.
    bool WriteOpenText(const QString &path, bool overwrite);
    bool EOFText() const;
    // False when written rows could not be stored.
    bool CloseText();

    // False, writing nothing, when a text cannot be stored in CP932 or the write fails
    // (LastError says why).
    bool FileWrite(const TextRecordRow &row);
    // Reads ItemCount fields, across line ends: kReadOk, kReadEnd, or kReadError for a record
    // that is cut off.
    int FileRead(TextRecordRow &row);
    // Reads one whole line; quoted fields may hold commas and doubled quotes. skip discards it.
    int FileReadEx(TextRecordRow &row, bool skip = false);
    QString FileReadGetLine();

    QString LastError() const { return lastError_; }

    // The fields of one line as FileReadEx splits them.
    static QStringList SplitLine(const QString &line);
    // The text of one record as FileWrite writes it, without the line end.
    static bool FormatRecord(const TextRecordRow &row, QByteArray *out, QString *error);

private:
    bool nextLine(QByteArray *line);
    bool readField(QByteArray *field);

    std::unique_ptr<QFileDevice> file_;
    bool forWriting_ = false;
    QByteArray pending_;       // the rest of the current line while FileRead walks it
    bool pendingValid_ = false;
    QString lastError_;
};

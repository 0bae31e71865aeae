/*
 * Writes table rows as comma-delimited CP932 lines and reads them back, over one file open either
 * for reading or for writing. FileWrite has FormatRecord finish a whole record before any byte
 * goes out. FileRead takes field after field and lets a record span lines, while FileReadEx and
 * FileReadGetLine take a line at a time. All three share pending_, the unread rest of a line, so
 * each goes on where the last one stopped.
 */
#include "foundation/ClsTextFile.h"

#include "foundation/ColumnValue.h"
#include "foundation/Cp932.h"
#include "foundation/DurableFiles.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray chopLineEnd(QByteArray line) {
    if (line.endsWith('\n')) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

// The row is cleared first, so a line with fewer fields than columns keeps nothing of the previous
// record. Surplus fields are ignored.
void assignFields(TextRecordRow &row, const QStringList &fields) {
    for (int column = 1; column <= row.ItemCount(); ++column)
        row.SetCOLDATA(column, ColumnValue::emptyValue(row.ColType(column)));
    for (int column = 1; column <= row.ItemCount() && column <= fields.size(); ++column)
        row.SetCOLDATA(column, ColumnValue::fromText(row.ColType(column), fields.at(column - 1)));
}

}  // namespace

ClsTextFile::ClsTextFile() = default;

ClsTextFile::~ClsTextFile() { CloseText(); }

bool ClsTextFile::ReadOpenText(const QString &path) {
    CloseText();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        lastError_ = file->errorString();
        return false;
    }
    file_ = std::move(file);
    forWriting_ = false;
    return true;
}

bool ClsTextFile::WriteOpenText(const QString &path, bool overwrite) {
    CloseText();
    std::unique_ptr<QFileDevice> file;
    bool opened = false;
    if (overwrite) {
        auto saveFile = std::make_unique<QSaveFile>(path);
        opened = saveFile->open(QIODevice::WriteOnly);
        file = std::move(saveFile);
    } else {
        auto plainFile = std::make_unique<QFile>(path);
        opened = plainFile->open(QIODevice::WriteOnly | QIODevice::Append);
        file = std::move(plainFile);
    }
    if (!opened) {
        lastError_ = file->errorString();
        return false;
    }
    file_ = std::move(file);
    forWriting_ = true;
    return true;
}

bool ClsTextFile::EOFText() const {
    if (!file_ || forWriting_) return true;
    // After the last line is loaded the file is at its end while pending_ still holds fields, so
    // both are asked.
    return !pendingValid_ && file_->atEnd();
}

bool ClsTextFile::CloseText() {
    bool ok = true;
    if (file_) {
        // A QSaveFile has to be committed: its close() aborts the program, and destroying it
        // uncommitted drops the written rows.
        if (auto *saveFile = dynamic_cast<QSaveFile *>(file_.get())) ok = DurableFiles::Commit(*saveFile);
        else file_->close();
    }
    file_.reset();
    pending_.clear();
    pendingValid_ = false;
    return ok;
}

// A text a"b, an empty text and the number 1.5 give "a""b",,1.5. out is set only when every text
// could be encoded.
bool ClsTextFile::FormatRecord(const TextRecordRow &row, QByteArray *out, QString *error) {
    QByteArray record;
    const int count = row.ItemCount();
    for (int column = 1; column <= count; ++column) {
        const QString type = row.ColType(column);
        const QVariant value = row.COLDATA(column);
        if (ColumnValue::isTextType(type)) {
            QString text = value.isNull() ? QString() : value.toString();
            // A lone line feed (a line break typed in a memo) would split the record as surely as
            // a pair; a quote is doubled so that a reader finds where the text ends.
            text.remove(u'\r');
            text.remove(u'\n');
            while (!text.isEmpty() && text.back() == u' ') text.chop(1);
            // Trailing blanks are gone by now, so a text of blanks alone also becomes an empty
            // field.
            if (!text.isEmpty()) {
                text.replace(u'"', QStringLiteral("\"\""));
                Cp932::Encoded encoded = Cp932::encode(text);
                if (!encoded.ok) {
                    if (error) *error = Cp932::refusalMessage(encoded.refusedCharacter);
                    return false;
                }
                record += '"' + encoded.bytes + '"';
            }
        } else {
            // 0.1 held as a Single is 0.10000000149011612 as a double; the flag lets it be written
            // in its short form.
            record += ColumnValue::formatNumber(ColumnValue::toNumber(value), type == QLatin1String("Single")).toLatin1();
        }
        if (column < count) record += ',';
    }
    *out = record;
    return true;
}

bool ClsTextFile::FileWrite(const TextRecordRow &row) {
    if (!file_ || !forWriting_) {
        lastError_ = QStringLiteral("ファイルが書き込み用に開かれていません。");
        return false;
    }
    QByteArray record;
    if (!FormatRecord(row, &record, &lastError_)) return false;
    record += "\r\n";
    if (file_->write(record) != record.size()) {
        lastError_ = file_->errorString();
        return false;
    }
    return true;
}

bool ClsTextFile::nextLine(QByteArray *line) {
    if (!file_ || forWriting_ || file_->atEnd()) return false;
    *line = chopLineEnd(file_->readLine());
    return true;
}

// One field of FileRead: a quoted field runs to its closing quote, across line ends; an
// unquoted one to the next "," or line end. Consumes the delimiter.
bool ClsTextFile::readField(QByteArray *field) {
    // The flag, not the length of pending_, tells whether a line is in hand: after the 1 of "1,"
    // the rest is empty but still counts as a field.
    if (!pendingValid_) {
        if (!nextLine(&pending_)) return false;
        pendingValid_ = true;
    }
    // Bytes can be searched before decoding because the second byte of a CP932 pair is 0x40 or
    // higher, never a quote, comma or blank.
    qsizetype pos = 0;
    while (pos < pending_.size() && isBlank(pending_.at(pos))) ++pos;
    field->clear();
    if (pos < pending_.size() && pending_.at(pos) == '"') {
        ++pos;
        for (;;) {
            qsizetype close = pending_.indexOf('"', pos);
            if (close >= 0) {
                *field += pending_.mid(pos, close - pos);
                pos = close + 1;
                // A doubled quote stands for one inside the text, as FileWrite writes it.
                if (pos < pending_.size() && pending_.at(pos) == '"') {
                    *field += '"';
                    ++pos;
                    continue;
                }
                break;
            }
            *field += pending_.mid(pos);
            *field += "\r\n";
            if (!nextLine(&pending_)) {  // cut off inside the quotes
                pendingValid_ = false;
                return false;
            }
            pos = 0;
        }
        // Anything between the closing quote and the comma is dropped. Without a comma the line is
        // used up and the next field comes from a new one.
        qsizetype comma = pending_.indexOf(',', pos);
        if (comma < 0) pendingValid_ = false;
        else pending_ = pending_.mid(comma + 1);
        return true;
    }
    qsizetype comma = pending_.indexOf(',', pos);
    if (comma < 0) {
        *field = pending_.mid(pos).trimmed();
        pendingValid_ = false;
    } else {
        *field = pending_.mid(pos, comma - pos).trimmed();
        pending_ = pending_.mid(comma + 1);
    }
    return true;
}

int ClsTextFile::FileRead(TextRecordRow &row) {
    if (EOFText()) return kReadEnd;
    const int count = row.ItemCount();
    for (int column = 1; column <= count; ++column) {
        QByteArray field;
        if (!readField(&field)) {
            lastError_ = QStringLiteral("レコードの途中でファイルが終わっています。");
            return kReadError;
        }
        row.SetCOLDATA(column, ColumnValue::fromText(row.ColType(column), Cp932::decode(field)));
    }
    return kReadOk;
}

// Unlike readField, this keeps blanks around a field and closes a quoted one only at a quote
// before a comma or the line end. So "5" pipe",x gives 5" pipe and x, where readField would stop
// at 5.
QStringList ClsTextFile::SplitLine(const QString &line) {
    QStringList fields;
    QString current;
    bool inside = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            if (!inside) {
                inside = true;
            } else if (i + 1 == n || line.at(i + 1) == u',') {
                inside = false;
            } else if (line.at(i + 1) == u'"') {
                current += u'"';  // a doubled quote inside a quoted field stands for one
                // Steps over the second quote of the pair, which before a comma would otherwise
                // close the field too early.
                ++i;
            } else {
                current += u'"';
            }
        } else if (c == u',' && !inside) {
            fields.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    fields.append(current);
    return fields;
}

// A quoted text does not run on into the next line here. A blank line counts as a record, and skip
// leaves the row as it was.
int ClsTextFile::FileReadEx(TextRecordRow &row, bool skip) {
    if (pendingValid_) {
        // A record that FileRead left half read: continue from there.
        pendingValid_ = false;
        if (!skip) assignFields(row, SplitLine(Cp932::decode(pending_)));
        return kReadOk;
    }
    QByteArray line;
    if (!nextLine(&line)) return kReadEnd;
    if (!skip) assignFields(row, SplitLine(Cp932::decode(line)));
    return kReadOk;
}

// An empty result can be a blank line or the end of the file; EOFText, asked beforehand, tells
// them apart.
QString ClsTextFile::FileReadGetLine() {
    if (pendingValid_) {
        pendingValid_ = false;
        return Cp932::decode(pending_);
    }
    QByteArray line;
    return nextLine(&line) ? Cp932::decode(line) : QString();
}

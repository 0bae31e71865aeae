// Text record files (the list files and the lines of every CSV the system reads): a record read
// field by field across line ends, a whole line split, and each written back.
#include "FuzzSupport.h"

#include "foundation/ClsTextFile.h"
#include "foundation/ColumnValue.h"
#include "foundation/TextRecordRow.h"

#include <QVariantList>

#include <vector>

namespace {

// One column of every type a table can hold, texts among the numbers as in a real table.
class EveryTypeRow : public TextRecordRow {
public:
    EveryTypeRow() {
        for (const QString &type : kTypes) values_.append(ColumnValue::emptyValue(type));
    }
    int ItemCount() const override { return int(kTypes.size()); }
    QString ColType(int column) const override { return kTypes.value(column - 1); }
    QVariant COLDATA(int column) const override { return values_.value(column - 1); }
    void SetCOLDATA(int column, const QVariant &value) override {
        if (column >= 1 && column <= values_.size()) values_[column - 1] = value;
    }

private:
    static inline const QStringList kTypes = {
        QStringLiteral("Long"),   QStringLiteral("String"),  QStringLiteral("Integer"), QStringLiteral("Memo"),
        QStringLiteral("Single"), QStringLiteral("Double"),  QStringLiteral("Date"),    QStringLiteral("Boolean"),
        QStringLiteral("Byte"),   QStringLiteral("Currency"), QStringLiteral("String")};
    QVariantList values_;
};

QString Shown(const QByteArray &record) { return QString::fromLatin1(record.toHex(' ')); }

// Records as written come back from the file as the same records: written again, each gives
// the same line. All records of a pass go into one file, as a list file holds them.
void CheckWrittenBack(const std::vector<EveryTypeRow> &rows, bool wholeLines) {
    std::vector<const EveryTypeRow *> storable;
    QList<QByteArray> records;
    for (const EveryTypeRow &row : rows) {
        QByteArray record;
        QString why;
        if (!ClsTextFile::FormatRecord(row, &record, &why)) continue;  // a text CP932 cannot hold
        storable.push_back(&row);
        records.append(record);
    }
    if (storable.empty()) return;
    const QString path = FuzzSupport::ScratchFolder() + QStringLiteral("written.txt");
    {
        ClsTextFile out;
        FUZZ_CHECK(out.WriteOpenText(path, true), "the record file could not be made");
        for (const EveryTypeRow *row : storable) FUZZ_CHECK(out.FileWrite(*row), "a formatted record could not be written: " + out.LastError());
        FUZZ_CHECK(out.CloseText(), "the record file could not be closed");
    }
    ClsTextFile in;
    FUZZ_CHECK(in.ReadOpenText(path), "the written record file cannot be read");
    for (const QByteArray &record : std::as_const(records)) {
        EveryTypeRow back;
        const int read = wholeLines ? in.FileReadEx(back) : in.FileRead(back);
        FUZZ_CHECK(read == ClsTextFile::kReadOk, "a written record does not read back: " + Shown(record));
        QByteArray again;
        QString why;
        FUZZ_CHECK(ClsTextFile::FormatRecord(back, &again, &why), "a record read back cannot be written");
        FUZZ_CHECK(again == record, "written " + Shown(record) + " read back as " + Shown(again));
    }
    FUZZ_CHECK(in.EOFText(), "the written records read as more records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = FuzzSupport::WriteScratchFile(QStringLiteral("records.txt"), FuzzSupport::Bytes(data, size));
    // Field by field, as the list files are read; then whole lines, as the CSV sets are.
    for (bool wholeLines : {false, true}) {
        ClsTextFile file;
        FUZZ_CHECK(file.ReadOpenText(path), "the record file cannot be opened");
        std::vector<EveryTypeRow> rows;
        for (int records = 0; records < 64 && !file.EOFText(); ++records) {
            EveryTypeRow row;
            const int read = wholeLines ? file.FileReadEx(row) : file.FileRead(row);
            FUZZ_CHECK(read == ClsTextFile::kReadOk || read == ClsTextFile::kReadEnd || read == ClsTextFile::kReadError,
                       "an unknown read result");
            if (read != ClsTextFile::kReadOk) break;
            rows.push_back(row);
            if (records % 2 == 1) file.FileReadGetLine();
        }
        CheckWrittenBack(rows, wholeLines);
    }
    return 0;
}

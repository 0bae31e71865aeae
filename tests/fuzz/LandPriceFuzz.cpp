// The text files of the land agency's land-price data (municipalities, appraisers,
// subcommittees), as the master screen's import reads them into grid rows.
#include "FuzzSupport.h"

#include "masters/LandPriceImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the master (dialog numbers 3 to 7) and one of two prefectures.
    static const int kDialogs[] = {3, 4, 5, 6, 7};
    const int dialog = kDialogs[data[0] % 5];
    const bool tokyo = (data[0] / 5) % 2 == 0;
    const int code = tokyo ? 13 : 14;
    const QString name = tokyo ? QStringLiteral("東京都") : QStringLiteral("神奈川県");
    const LandPriceImport::Rows read = LandPriceImport::ParseText(dialog, FuzzSupport::Bytes(data + 1, size - 1), code, name);

    FUZZ_CHECK(!read.cancelled, "parsing alone was cancelled");
    if (!read.refusal.isEmpty()) {
        FUZZ_CHECK(read.rows.isEmpty(), "a refused file still gave rows");
        FUZZ_CHECK(read.refusal == LandPriceImport::kEmptyMessage || read.refusal == LandPriceImport::kOtherPrefectureMessage,
                   "an unknown refusal: " + read.refusal);
        return 0;
    }
    // Every row has the columns of its master's grid; municipalities and number prefixes end in
    // the prefecture's own row.
    const qsizetype columns = dialog == 3 ? 5 : dialog == 4 || dialog == 5 ? 2 : 1;
    for (const QStringList &row : read.rows) FUZZ_CHECK(row.size() == columns, "a row with the wrong number of columns");
    const QString shortName = LandPriceImport::ShortPrefectureName(code, name);
    if (dialog == 3) FUZZ_CHECK(!read.rows.isEmpty() && read.rows.last() == (QStringList{"900", name, QString(), shortName, shortName}), "no prefecture row");
    if (dialog == 6 || dialog == 7) FUZZ_CHECK(!read.rows.isEmpty() && read.rows.last() == QStringList{shortName}, "no prefecture prefix row");
    if (dialog == 4 || dialog == 5)
        for (const QStringList &row : read.rows) {
            bool whole = false;
            row.first().toLongLong(&whole);
            FUZZ_CHECK(whole, "a code that is no whole number: " + row.first());
        }
    return 0;
}

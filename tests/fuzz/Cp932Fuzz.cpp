// The CP932 decoder and encoder on any bytes, and on any UTF-16 text.
#include "FuzzSupport.h"

#include "foundation/Cp932.h"

namespace {

QString Hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

// Lead bytes of the rows where one character has two codes (NEC row 13, the NEC-selected and the
// IBM extensions): a character read there may be written back under its other code.
bool InAliasedRow(unsigned char lead) { return lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA; }

bool HasAliasedLead(const QByteArray &bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if (!Cp932::isLeadByte(byte)) continue;
        if (InAliasedRow(byte)) return true;
        ++i;
    }
    return false;
}

void CheckBytes(const QByteArray &bytes) {
    const QString text = Cp932::decode(bytes);
    // What was read is stored again (without the marks of bytes that were no CP932), and that
    // second form is stable: reading and writing it changes nothing.
    QString readable = text;
    readable.remove(QChar(0xFFFD));
    readable.remove(QChar(0));
    const Cp932::Encoded again = Cp932::encode(readable);
    FUZZ_CHECK(again.ok, "decoded text not storable: " + Hex(bytes) + " refused " + again.refusedCharacter);
    FUZZ_CHECK(Cp932::decode(again.bytes) == readable, "decode(encode(decode)) differs for " + Hex(bytes));
    FUZZ_CHECK(Cp932::byteLength(readable) == again.bytes.size(), "byteLength differs for " + Hex(bytes));
    // Bytes that read without a mark and hold no aliased character come back as they were.
    if (!text.contains(QChar(0xFFFD)) && !bytes.contains('\0') && !HasAliasedLead(bytes))
        FUZZ_CHECK(again.bytes == bytes, "round trip gave " + Hex(again.bytes) + " for " + Hex(bytes));

    // A cut at a character boundary: never longer than asked, never half a character, at most
    // one byte short, and read as the start of the whole.
    for (int maxBytes : {0, 1, 2, 3, int(bytes.size() / 2), int(bytes.size()) - 1, 254}) {
        const QByteArray cut = Cp932::truncateAtCharBoundary(bytes, maxBytes);
        FUZZ_CHECK(bytes.startsWith(cut), "cut is no prefix of " + Hex(bytes));
        FUZZ_CHECK(cut.size() <= qMax(maxBytes, 0), "cut too long for " + Hex(bytes));
        if (bytes.size() <= maxBytes) FUZZ_CHECK(cut == bytes, "short text was cut: " + Hex(bytes));
        else if (maxBytes > 0) FUZZ_CHECK(cut.size() >= maxBytes - 1, "cut too short for " + Hex(bytes));
        // A text that fits is left whole, even when it ends in half a character.
        qsizetype pos = 0;
        while (pos < cut.size()) pos += Cp932::isLeadByte(static_cast<unsigned char>(cut.at(pos))) ? 2 : 1;
        FUZZ_CHECK(pos == cut.size() || cut == bytes, "cut in half a character: " + Hex(cut));
        // (Past a byte that is no CP932 the decoder resynchronises on the next byte, the cut on the
        // next character: only a cut that reads cleanly must read as the whole does.)
        const QString cutText = Cp932::decode(cut);
        FUZZ_CHECK(cutText.contains(QChar(0xFFFD)) || text.startsWith(cutText),
                   "cut reads differently: " + Hex(cut) + " of " + Hex(bytes));
    }
}

void CheckText(const QString &text) {
    const Cp932::Encoded encoded = Cp932::encode(text);
    const int length = Cp932::byteLength(text);
    FUZZ_CHECK(length >= 0, "negative byteLength");
    if (encoded.ok) {
        FUZZ_CHECK(encoded.refusedCharacter.isEmpty(), "a stored text names a refused character");
        FUZZ_CHECK(length == encoded.bytes.size(), "byteLength differs from the stored length");
        // Stored once, the text is stable: read and stored again it gives the same bytes.
        const QString read = Cp932::decode(encoded.bytes);
        FUZZ_CHECK(!read.contains(QChar(0xFFFD)) || text.contains(QChar(0xFFFD)), "stored bytes do not read back");
        const Cp932::Encoded again = Cp932::encode(read);
        FUZZ_CHECK(again.ok && again.bytes == encoded.bytes, "stored text is not stable: " + Hex(encoded.bytes));
        FUZZ_CHECK(read.size() == text.size(), "a stored character reads back as more or fewer");
    } else {
        FUZZ_CHECK(!encoded.refusedCharacter.isEmpty(), "a refused text names no character");
        FUZZ_CHECK(text.contains(encoded.refusedCharacter), "the named character is not in the text");
    }
    // Taking out what cannot be stored leaves a storable text and names the first character
    // taken out; the cursor moves with the text before it.
    QString cleaned = text;
    int cursor = int(text.size());
    const QString first = Cp932::removeRefused(cleaned, &cursor);
    FUZZ_CHECK(Cp932::encode(cleaned).ok, "text still refused after removeRefused");
    FUZZ_CHECK(first.isEmpty() == encoded.ok, "removeRefused disagrees with encode");
    FUZZ_CHECK(cursor == cleaned.size(), "cursor at the end did not stay at the end");
    if (encoded.ok) FUZZ_CHECK(cleaned == text, "removeRefused changed a storable text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The first byte chooses: bytes as read from a file, or the rest as UTF-16 text typed in.
    if (size == 0) return 0;
    const QByteArray rest = FuzzSupport::Bytes(data + 1, size - 1);
    if (data[0] & 1) CheckText(QString(reinterpret_cast<const QChar *>(rest.constData()), rest.size() / 2));
    else CheckBytes(rest);
    return 0;
}

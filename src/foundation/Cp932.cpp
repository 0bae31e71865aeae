#include "foundation/Cp932.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One converter pair for the process; iconv descriptors are reset before every use.
class Converter {
public:
    Converter()
        : toCp932_(iconv_open("CP932", "UTF-8")), fromCp932_(iconv_open("UTF-8", "CP932")) {}
    ~Converter() {
        if (toCp932_ != invalid()) iconv_close(toCp932_);
        if (fromCp932_ != invalid()) iconv_close(fromCp932_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool available() const { return toCp932_ != invalid() && fromCp932_ != invalid(); }
    iconv_t toCp932() const { return toCp932_; }
    iconv_t fromCp932() const { return fromCp932_; }

private:
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t toCp932_;
    iconv_t fromCp932_;
};

Converter &converter() {
    // Each thread gets its own pair on first use, because a descriptor holds conversion state that
    // two threads must not share.
    thread_local Converter instance;
    return instance;
}

bool isAscii(const QString &text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// NUL ends a text early for every reader of the file, and a surrogate without its partner is no
// character at all (UTF-8 would carry it as "?"): both are refused like characters CP932 lacks.
qsizetype firstUnstorable(const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull()) return i;
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
            else return i;
        } else if (c.isLowSurrogate()) {
            return i;
        }
    }
    return -1;
}

}  // namespace

namespace Cp932 {

Encoded encode(const QString &text) {
    Encoded result;
    if (const qsizetype bad = firstUnstorable(text); bad >= 0) {
        result.refusedCharacter = text.mid(bad, 1);
        return result;
    }
    if (isAscii(text)) {
        result.bytes = text.toLatin1();
        result.ok = true;
        return result;
    }
    Converter &conv = converter();
    if (!conv.available()) {
        result.refusedCharacter = text;
        return result;
    }
    QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() * 2 + 8, Qt::Uninitialized);
    char *in = utf8.data();
    size_t inLeft = static_cast<size_t>(utf8.size());
    char *outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    iconv(conv.toCp932(), nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(conv.toCp932(), &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                qsizetype used = outPtr - out.data();
                out.resize(out.size() * 2);
                outPtr = out.data() + used;
                outLeft = static_cast<size_t>(out.size() - used);
                continue;
            }
            // Name the character that stopped the conversion, found in the text itself: the rest
            // read back from UTF-8 would lose a byte-order mark standing first in it.
            const qsizetype at = QString::fromUtf8(utf8.constData(), in - utf8.data()).size();
            result.refusedCharacter = text.mid(at, at + 1 < text.size() && text.at(at).isHighSurrogate() ? 2 : 1);
            return result;
        }
    }
    out.truncate(outPtr - out.data());
    result.bytes = out;
    result.ok = true;
    return result;
}

// Edits the text in place and returns only the first character removed, or an empty string when
// all could be stored.
QString removeRefused(QString &text, int *cursor) {
    if (encode(text).ok) return QString();
    QString first;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, width);
        if (encode(character).ok) {
            i += width;
            continue;
        }
        if (first.isEmpty()) first = character;
        // The index stays where it is, as the next character has moved into this place. A cursor
        // beyond it moves back by no more than the removed units before it: with a pair removed at
        // 1, a cursor at 2 goes to 1 and one at 5 goes to 3.
        text.remove(i, width);
        if (cursor && *cursor > i) *cursor -= int(qMin<qsizetype>(width, *cursor - i));
    }
    return first;
}

QString decode(const QByteArray &bytes) {
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
    if (ascii) return QString::fromLatin1(bytes);

    Converter &conv = converter();
    // Without a converter each byte becomes one Latin-1 character, so the length is kept but
    // Japanese text is not readable.
    if (!conv.available()) return QString::fromLatin1(bytes);
    QByteArray input = bytes;
    QByteArray utf8;
    utf8.reserve(bytes.size() * 3 / 2 + 8);
    char buffer[4096];
    char *in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    iconv(conv.fromCp932(), nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(conv.fromCp932(), &in, &inLeft, &outPtr, &outLeft);
        utf8.append(buffer, outPtr - buffer);
        // A full buffer (E2BIG) is no error: its content has been appended and the next round
        // continues. Other failures take one byte as bad, so the letter A followed by a lone 0x81
        // gives A and one replacement character.
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: mark it and go on with the next byte.
            utf8.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
            iconv(conv.fromCp932(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return QString::fromUtf8(utf8);
}

// Measures the text as it would be stored, counting a character that CP932 refuses as 2 bytes. For
// a, あ and an emoji the sum is 1 + 2 + 2 = 5, the emoji's surrogate pair being counted once.
int byteLength(const QString &text) {
    if (isAscii(text)) return static_cast<int>(text.size());
    Encoded whole = encode(text);
    if (whole.ok) return static_cast<int>(whole.bytes.size());
    int total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype width = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        Encoded one = encode(text.mid(i, width));
        total += one.ok ? static_cast<int>(one.bytes.size()) : 2;
        i += width - 1;
    }
    return total;
}

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Walks from the start because a trail byte can have the same value as a lead byte, so the cut
// point alone does not show where a character begins. For A followed by the two bytes of あ and a
// limit of 2, only A is kept.
QByteArray truncateAtCharBoundary(const QByteArray &bytes, int maxBytes) {
    if (maxBytes <= 0) return QByteArray();
    if (bytes.size() <= maxBytes) return bytes;
    int pos = 0;
    while (pos < maxBytes) {
        int width = isLeadByte(static_cast<unsigned char>(bytes.at(pos))) ? 2 : 1;
        if (pos + width > maxBytes) break;
        pos += width;
    }
    return bytes.left(pos);
}

QString refusalMessage(const QString &refusedCharacter) {
    // NUL and lone surrogates cannot be shown: they are named by their code.
    QString shown = refusedCharacter;
    if (firstUnstorable(refusedCharacter) >= 0) {
        shown.clear();
        // The code is written with at least four hexadecimal digits, so NUL appears as U+0000.
        for (QChar c : refusedCharacter) shown += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QStringLiteral("「%1」はこのシステムの文字コード(Shift_JIS)で保存できない文字です。").arg(shown);
}

bool selfCheck() {
    if (!converter().available()) return false;
    // Windows' table: wave dash and full-width tilde both go to 0x8160, which reads back as
    // the full-width tilde; IBM extensions are written with their IBM codes.
    const Encoded tilde = encode(QStringLiteral("\u301C\uFF5E\u2170"));
    return tilde.ok && tilde.bytes == QByteArray("\x81\x60\x81\x60\xFA\x40")
           && decode(QByteArray("\x81\x60")) == QStringLiteral("\uFF5E");
}

}  // namespace Cp932

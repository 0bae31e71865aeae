#pragma once

#include <QByteArray>
#include <QString>

// The one place where text meets the Japanese code page. Every file the system writes is CP932
// (Windows' Shift_JIS) with CR LF; text that CP932 cannot hold is refused, never written as "?".
// Characters with two codes (NEC-selected and IBM extensions) are written with the IBM codes, as
// Windows writes them; both codes are read.
namespace Cp932 {

struct Encoded {
    QByteArray bytes;
    bool ok = false;
    QString refusedCharacter;  // the first character CP932 cannot hold, when !ok
};

Encoded encode(const QString &text);

// Takes out of the text every character CP932 cannot hold, moving *cursor back with the text in
// front of it; gives the first character taken out, "" when there is none.
QString removeRefused(QString &text, int *cursor = nullptr);

// Bytes that are no CP932 become U+FFFD; decoding never fails.
QString decode(const QByteArray &bytes);

// Length in CP932 bytes; a character CP932 cannot hold counts 2, as a full-width one would.
int byteLength(const QString &text);

bool isLeadByte(unsigned char byte);

// The largest prefix of at most maxBytes bytes that does not end in half a double-byte character.
QByteArray truncateAtCharBoundary(const QByteArray &bytes, int maxBytes);

// The message shown when a text cannot be stored: names the character.
QString refusalMessage(const QString &refusedCharacter);

// True when the converter is present and maps as Windows does (checked once at start-up).
bool selfCheck();

}  // namespace Cp932

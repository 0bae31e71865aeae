/*
 * Turns texts into CSV fields and finished lines into CP932 bytes; when a character is refused,
 * the caller's bytes stay untouched.
 */
#include "analysis/AnalysisCsv.h"

#include "foundation/Cp932.h"

namespace AnalysisCsv {

QString Quoted(QString text) {
    text.remove(u'\r').remove(u'\n');
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool Encode(const QStringList &lines, QByteArray *bytes, QString *refused) {
    // join puts CR LF only between lines, so the last one is added here.
    const Cp932::Encoded encoded = Cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!encoded.ok) {
        if (refused) *refused = encoded.refusedCharacter;
        return false;
    }
    *bytes = encoded.bytes;
    return true;
}

}  // namespace AnalysisCsv

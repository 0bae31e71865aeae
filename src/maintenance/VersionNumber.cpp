/*
 * Turns dotted version texts into lists of numbers and orders those lists from the first part on.
 * Parse is strict: one bad part rejects the whole text, so a parsed version holds only
 * non-negative numbers.
 */
#include "maintenance/VersionNumber.h"

#include "data/ProgramVersion.h"

namespace {

// Enough digits for any version part, few enough that a part always fits its number.
constexpr qsizetype kMaxDigits = 9;
constexpr qsizetype kMaxParts = 8;

}  // namespace

std::optional<VersionNumber> VersionNumber::Parse(const QString &text) {
    // Empty pieces are kept by the split, so a blank text, "1." and "1..2" each yield one and are
    // refused below.
    const QStringList pieces = text.trimmed().split(u'.');
    if (pieces.size() > kMaxParts) return std::nullopt;
    VersionNumber version;
    for (const QString &piece : pieces) {
        if (piece.isEmpty() || piece.size() > kMaxDigits) return std::nullopt;
        qint64 value = 0;
        for (QChar c : piece) {
            // Signs, letters and full-width digits are refused; only ASCII digits count.
            if (c < u'0' || c > u'9') return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        version.parts_.append(value);
    }
    return version;
}

QString VersionNumber::Text(const ProgramVersion &version) {
    return QStringLiteral("%1.%2.%3")
        .arg(version.major)
        .arg(version.minor, 2, 10, QLatin1Char('0'))
        .arg(version.revision, 2, 10, QLatin1Char('0'));
}

std::strong_ordering VersionNumber::operator<=>(const VersionNumber &other) const {
    const qsizetype count = std::max(parts_.size(), other.parts_.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Past the end of the shorter list value() gives 0: 1.2 against 1.2.01 compares 0 with 1
        // in the third place and comes out less.
        const qint64 mine = parts_.value(i, 0);
        const qint64 theirs = other.parts_.value(i, 0);
        if (mine != theirs) return mine <=> theirs;
    }
    return std::strong_ordering::equal;
}

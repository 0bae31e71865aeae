#pragma once

#include <QList>
#include <QString>

#include <compare>
#include <optional>

struct ProgramVersion;

// A version text such as "1.00.05", compared number by number: 1.10.00 follows 1.9.00, which a
// comparison of the characters would put the other way round.
class VersionNumber {
public:
    // Nothing when the text is blank or a part between the dots is no plain number.
    static std::optional<VersionNumber> Parse(const QString &text);
    // Major as a plain number, minor and revision with at least two digits: 1.0.5 gives "1.00.05".
    static QString Text(const ProgramVersion &version);

    // Missing trailing parts count as 0, so 1.2 equals 1.2.00.
    std::strong_ordering operator<=>(const VersionNumber &other) const;
    bool operator==(const VersionNumber &other) const { return (*this <=> other) == 0; }

private:
    QList<qint64> parts_;
};

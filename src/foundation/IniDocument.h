#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An INI file held as its raw lines, so that a rewrite keeps every line it does not touch byte
// for byte (even lines that are no CP932). Section and key names compare without regard to case;
// names and values are CP932 on disk.
class IniDocument {
public:
    // A missing or unreadable file gives an empty document.
    static IniDocument load(const QString &path);
    // Writes through a temporary file and a rename; false when the file cannot be written.
    bool save(const QString &path) const;

    // The value of the first matching key of the first matching section, blanks trimmed.
    std::optional<QByteArray> value(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;
    // The section's lines in file order, blank lines left out.
    QList<QByteArray> sectionLines(const QString &section) const;
    QStringList sectionNames() const;
    QStringList keyNames(const QString &section) const;

    // Creates the section and the key when missing.
    void setValue(const QString &section, const QString &key, const QByteArray &value);
    void removeKey(const QString &section, const QString &key);
    void removeSection(const QString &section);
    // Appends the section with the given body lines (the caller removes an old one first).
    void appendSection(const QString &section, const QList<QByteArray> &lines);

private:
    struct Range {
        qsizetype header = -1;  // index of the "[name]" line
        qsizetype end = -1;     // one past the section's last line
    };
    std::optional<Range> findSection(const QString &section) const;
    qsizetype findKey(const Range &range, const QString &key) const;

    QList<QByteArray> lines_;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// An INI file held as its raw lines with their own line ends, so that a rewrite keeps every line
// it does not touch byte for byte (even lines that are no CP932, or that end in LF alone).
// Section and key names compare without regard to case; names and values are CP932 on disk.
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

    // Names that could not be read back as written: a section name holding a line break or "]",
    // a key holding a line break or "=" or starting with "[", blanks at either end, or a
    // character CP932 cannot hold.
    static bool isWritableSectionName(const QString &section);
    static bool isWritableKeyName(const QString &key);

    // Creates the section and the key when missing. False, changing nothing, for a name that is
    // not writable or a value holding a line break.
    bool setValue(const QString &section, const QString &key, const QByteArray &value);
    // Removes every copy of the key in every section of that name.
    void removeKey(const QString &section, const QString &key);
    void removeSection(const QString &section);
    // Appends the section with the given body lines (the caller removes an old one first). False,
    // changing nothing, for a name that is not writable or a line holding a line break or
    // reading as a section header.
    bool appendSection(const QString &section, const QList<QByteArray> &lines);

private:
    struct Line {
        QByteArray text;
        QByteArray end;  // "\r\n", "\n", or "" for a last line without one
    };
    struct Range {
        qsizetype header = -1;  // index of the "[name]" line
        qsizetype end = -1;     // one past the section's last line
    };
    std::optional<Range> findSection(const QString &section, qsizetype from = 0) const;
    qsizetype findKey(const Range &range, const QString &key) const;
    void insertLine(qsizetype at, const QByteArray &text);

    QList<Line> lines_;
};

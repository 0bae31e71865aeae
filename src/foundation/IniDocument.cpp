#include "foundation/IniDocument.h"

#include "foundation/Cp932.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool sameName(const QByteArray &raw, const QString &name) {
    return Cp932::decode(raw).compare(name, Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line, or nothing when the line is no section header.
std::optional<QByteArray> headerName(const QByteArray &line) {
    QByteArray trimmed = line.trimmed();
    if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
    qsizetype close = trimmed.indexOf(']');
    if (close < 0) return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

std::optional<QByteArray> keyOf(const QByteArray &line) {
    qsizetype eq = line.indexOf('=');
    if (eq < 0) return std::nullopt;
    return line.left(eq).trimmed();
}

QByteArray encodedName(const QString &name) {
    // Names are compiled-in or chosen by the program; a name CP932 cannot hold is kept readable.
    Cp932::Encoded encoded = Cp932::encode(name);
    return encoded.ok ? encoded.bytes : name.toUtf8();
}

}  // namespace

IniDocument IniDocument::load(const QString &path) {
    IniDocument doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return doc;
    const QByteArray content = file.readAll();
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0) end = content.size();
        QByteArray line = content.mid(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        doc.lines_.append(line);
        start = end + 1;
    }
    return doc;
}

bool IniDocument::save(const QString &path) const {
    QByteArray content;
    for (const QByteArray &line : lines_) {
        content += line;
        content += "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<IniDocument::Range> IniDocument::findSection(const QString &section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        std::optional<QByteArray> name = headerName(lines_.at(i));
        if (!name || !sameName(*name, section)) continue;
        Range range;
        range.header = i;
        qsizetype j = i + 1;
        while (j < lines_.size() && !headerName(lines_.at(j))) ++j;
        range.end = j;
        return range;
    }
    return std::nullopt;
}

qsizetype IniDocument::findKey(const Range &range, const QString &key) const {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        std::optional<QByteArray> name = keyOf(lines_.at(i));
        if (name && sameName(*name, key)) return i;
    }
    return -1;
}

std::optional<QByteArray> IniDocument::value(const QString &section, const QString &key) const {
    std::optional<Range> range = findSection(section);
    if (!range) return std::nullopt;
    qsizetype line = findKey(*range, key);
    if (line < 0) return std::nullopt;
    const QByteArray &text = lines_.at(line);
    return text.mid(text.indexOf('=') + 1).trimmed();
}

bool IniDocument::hasSection(const QString &section) const { return findSection(section).has_value(); }

QList<QByteArray> IniDocument::sectionLines(const QString &section) const {
    QList<QByteArray> result;
    std::optional<Range> range = findSection(section);
    if (!range) return result;
    for (qsizetype i = range->header + 1; i < range->end; ++i)
        if (!lines_.at(i).trimmed().isEmpty()) result.append(lines_.at(i));
    return result;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const QByteArray &line : lines_)
        if (std::optional<QByteArray> name = headerName(line)) names.append(Cp932::decode(*name));
    return names;
}

QStringList IniDocument::keyNames(const QString &section) const {
    QStringList names;
    std::optional<Range> range = findSection(section);
    if (!range) return names;
    for (qsizetype i = range->header + 1; i < range->end; ++i)
        if (std::optional<QByteArray> name = keyOf(lines_.at(i)); name && !name->isEmpty())
            names.append(Cp932::decode(*name));
    return names;
}

void IniDocument::setValue(const QString &section, const QString &key, const QByteArray &value) {
    const QByteArray line = encodedName(key) + '=' + value;
    std::optional<Range> range = findSection(section);
    if (!range) {
        appendSection(section, {line});
        return;
    }
    qsizetype existing = findKey(*range, key);
    if (existing >= 0) {
        lines_[existing] = line;
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    qsizetype insertAt = range->end;
    while (insertAt > range->header + 1 && lines_.at(insertAt - 1).trimmed().isEmpty()) --insertAt;
    lines_.insert(insertAt, line);
}

void IniDocument::removeKey(const QString &section, const QString &key) {
    std::optional<Range> range = findSection(section);
    if (!range) return;
    qsizetype line = findKey(*range, key);
    if (line >= 0) lines_.removeAt(line);
}

void IniDocument::removeSection(const QString &section) {
    while (std::optional<Range> range = findSection(section))
        lines_.remove(range->header, range->end - range->header);
}

void IniDocument::appendSection(const QString &section, const QList<QByteArray> &lines) {
    lines_.append('[' + encodedName(section) + ']');
    lines_.append(lines);
}

/*
 * Splits an INI file into raw lines, answers lookups by scanning those lines, and joins them again
 * on saving. Nothing is indexed or cached: each lookup first finds a section's range of lines,
 * then searches for the key inside it, so edits have no second structure to keep in step. Names
 * are decoded only for comparing and listing, while the stored bytes stay as read. Edits change
 * memory alone until save is called. A range holds line indexes, so inserting or removing lines
 * makes it stale unless it is adjusted.
 */
#include "foundation/IniDocument.h"

#include "foundation/Cp932.h"
#include "foundation/DurableFiles.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Decoding comes before the case-insensitive compare because the second byte of a double-byte
// character can equal an ASCII letter, and folding raw bytes would confuse different characters.
bool sameName(const QByteArray &raw, const QString &name) {
    return Cp932::decode(raw).compare(name, Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line, or nothing when the line is no section header.
std::optional<QByteArray> headerName(const QByteArray &line) {
    QByteArray trimmed = line.trimmed();
    if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
    // The first "]" ends the name and whatever follows is ignored: " [ Main ] x" gives "Main", and
    // "[]" gives an empty name rather than none.
    qsizetype close = trimmed.indexOf(']');
    if (close < 0) return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// Splits at the first "=", so "a = b=c" has the key "a". There is no comment syntax here: ";a=1"
// has the key ";a", and "=1" has an empty key.
std::optional<QByteArray> keyOf(const QByteArray &line) {
    qsizetype eq = line.indexOf('=');
    if (eq < 0) return std::nullopt;
    return line.left(eq).trimmed();
}

// Reading trims these from names, so a name that begins or ends with one is never found again.
bool hasBlankEnds(const QString &name) {
    // CR and LF are trimmed on reading too, but both callers have already refused them through
    // holdsLineBreak.
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; };
    return !name.isEmpty() && (blank(name.front()) || blank(name.back()));
}

bool holdsLineBreak(const QString &text) { return text.contains(u'\r') || text.contains(u'\n'); }

bool holdsLineBreak(const QByteArray &text) { return text.contains('\r') || text.contains('\n'); }

const QByteArray kCrLf("\r\n");

}  // namespace

IniDocument IniDocument::load(const QString &path) {
    IniDocument doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return doc;
    const QByteArray content = file.readAll();
    qsizetype start = 0;
    // "a\r\nb" becomes "a" with CR LF and "b" with no line end. Content that ends in a line end
    // yields no extra empty line, because start then equals the size.
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        Line line;
        if (end < 0) {
            line.text = content.mid(start);
            end = content.size();
        } else {
            // The test end > start keeps an empty line from looking at the byte before it, which
            // belongs to the previous line or lies before the content.
            const bool crlf = end > start && content.at(end - 1) == '\r';
            line.text = content.mid(start, end - start - (crlf ? 1 : 0));
            line.end = crlf ? kCrLf : QByteArray("\n");
        }
        doc.lines_.append(line);
        start = end + 1;
    }
    return doc;
}

bool IniDocument::save(const QString &path) const {
    QByteArray content;
    for (const Line &line : lines_) {
        content += line.text;
        content += line.end;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A short write abandons the temporary file, so the file at path keeps its old content.
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return DurableFiles::Commit(file);
}

bool IniDocument::isWritableSectionName(const QString &section) {
    return !holdsLineBreak(section) && !section.contains(u']') && !hasBlankEnds(section) && Cp932::encode(section).ok;
}

bool IniDocument::isWritableKeyName(const QString &key) {
    // A key line that starts with "[" would read as a section header.
    return !holdsLineBreak(key) && !key.contains(u'=') && !key.startsWith(u'[') && !hasBlankEnds(key) &&
           Cp932::encode(key).ok;
}

// Searches from line index `from`, which lets removeKey go on to later sections of the same name.
// The range runs to the next header of whatever name, or to the end of the document.
std::optional<IniDocument::Range> IniDocument::findSection(const QString &section, qsizetype from) const {
    for (qsizetype i = from; i < lines_.size(); ++i) {
        std::optional<QByteArray> name = headerName(lines_.at(i).text);
        if (!name || !sameName(*name, section)) continue;
        Range range;
        range.header = i;
        qsizetype j = i + 1;
        while (j < lines_.size() && !headerName(lines_.at(j).text)) ++j;
        range.end = j;
        return range;
    }
    return std::nullopt;
}

qsizetype IniDocument::findKey(const Range &range, const QString &key) const {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        std::optional<QByteArray> name = keyOf(lines_.at(i).text);
        if (name && sameName(*name, key)) return i;
    }
    return -1;
}

void IniDocument::insertLine(qsizetype at, const QByteArray &text) {
    // A last line without a line end gets one before anything follows it.
    if (at > 0 && lines_.at(at - 1).end.isEmpty()) lines_[at - 1].end = kCrLf;
    lines_.insert(at, Line{text, kCrLf});
}

// Only the first section of that name is searched, so a key present only in a later duplicate is
// not found. A key with nothing after "=" gives an empty array, not nullopt.
std::optional<QByteArray> IniDocument::value(const QString &section, const QString &key) const {
    std::optional<Range> range = findSection(section);
    if (!range) return std::nullopt;
    qsizetype line = findKey(*range, key);
    if (line < 0) return std::nullopt;
    const QByteArray &text = lines_.at(line).text;
    return text.mid(text.indexOf('=') + 1).trimmed();
}

bool IniDocument::hasSection(const QString &section) const { return findSection(section).has_value(); }

QList<QByteArray> IniDocument::sectionLines(const QString &section) const {
    QList<QByteArray> result;
    std::optional<Range> range = findSection(section);
    if (!range) return result;
    for (qsizetype i = range->header + 1; i < range->end; ++i)
        if (!lines_.at(i).text.trimmed().isEmpty()) result.append(lines_.at(i).text);
    return result;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const Line &line : lines_)
        if (std::optional<QByteArray> name = headerName(line.text)) names.append(Cp932::decode(*name));
    return names;
}

QStringList IniDocument::keyNames(const QString &section) const {
    QStringList names;
    std::optional<Range> range = findSection(section);
    if (!range) return names;
    for (qsizetype i = range->header + 1; i < range->end; ++i)
        if (std::optional<QByteArray> name = keyOf(lines_.at(i).text); name && !name->isEmpty())
            names.append(Cp932::decode(*name));
    return names;
}

bool IniDocument::setValue(const QString &section, const QString &key, const QByteArray &value) {
    // Everything is checked before the first change, so a refusal leaves the document as it was.
    if (!isWritableSectionName(section) || !isWritableKeyName(key) || holdsLineBreak(value)) return false;
    const QByteArray line = Cp932::encode(key).bytes + '=' + value;
    std::optional<Range> range = findSection(section);
    if (!range) return appendSection(section, {line});
    qsizetype existing = findKey(*range, key);
    if (existing >= 0) {
        // Only the text is replaced: the line keeps its place and its own line end, but takes the
        // caller's spelling of the key and loses blanks around "=".
        lines_[existing].text = line;
        return true;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    qsizetype insertAt = range->end;
    while (insertAt > range->header + 1 && lines_.at(insertAt - 1).text.trimmed().isEmpty()) --insertAt;
    insertLine(insertAt, line);
    return true;
}

void IniDocument::removeKey(const QString &section, const QString &key) {
    // A copy left behind would be read in place of the deleted one.
    qsizetype from = 0;
    while (std::optional<Range> range = findSection(section, from)) {
        for (qsizetype line = findKey(*range, key); line >= 0; line = findKey(*range, key)) {
            lines_.removeAt(line);
            --range->end;
        }
        from = range->end;
    }
}

void IniDocument::removeSection(const QString &section) {
    // The search restarts from the top after each removal and ends because every pass takes out at
    // least one header. Blank lines before the next header belong to the range and go too.
    while (std::optional<Range> range = findSection(section))
        lines_.remove(range->header, range->end - range->header);
}

bool IniDocument::appendSection(const QString &section, const QList<QByteArray> &lines) {
    if (!isWritableSectionName(section)) return false;
    // All lines are checked before the header is inserted, so a bad one cannot leave half a
    // section behind. An existing section of the same name is not looked for, and it would hide
    // the new one from value.
    for (const QByteArray &line : lines)
        if (holdsLineBreak(line) || headerName(line)) return false;
    insertLine(lines_.size(), '[' + Cp932::encode(section).bytes + ']');
    for (const QByteArray &line : lines) insertLine(lines_.size(), line);
    return true;
}

#pragma once

#include <QString>
#include <QStringList>

// One field of an entry screen, as its table lists it. A field bound to a column has the
// column's name; the generic view builds its widget from this row and the screen model loads and
// saves its value.
enum class EntryFieldKind {
    Text,       // one line of text, limited to the column's length in CP932 bytes
    Number,     // a number shown in a format, kept exactly
    Notes,      // several lines of text
    YesNoView,  // "有り" / "無し" showing whether the column is not 0; never written back
    Hint,       // a caption only, no column
    Options,    // option buttons in a frame captioned by the label, stored as the number of the
                // chosen one (from 0); any other stored value shows the first
    Button,     // a push button acting on the screen; no column
};

// What a button field does.
enum class EntryFieldAction { None, DcfYears };

// How a field can be used at the moment; the screen's computation sets it.
enum class EntryFieldState {
    Typed,     // editable
    Disabled,  // greyed out and passed by
    Worked,    // filled by the computation: read-only, red, no border, passed by
};

struct EntryField {
    EntryFieldKind kind = EntryFieldKind::Text;
    QString column;     // empty for a hint
    int page = 1;       // pages are numbered from 1
    int line = 0;       // fields of the same line of a page stand side by side
    QString label;      // caption in front of the field (above it on a page of columns)
    QString lead;       // caption just in front of the field, after the line's caption
    QString unit;       // caption after the field
    QString master;     // catalogue key of the field's master, "" for none
    // Numeric code fields: the name column the code's master entry fills.
    QString nameColumn;
    // Divided masters: the numeric field whose value is the division (the prefecture code for
    // municipalities).
    QString divisionColumn;
    // Number fields: the digit-settings item giving format, minimum and maximum.
    QString optionItem;
    // Number fields without an option item: the display format.
    QString format;
    int width = 0;  // in characters of the field font; 0 takes the kind's default
    // Loading keeps the preset value when the stored one is 0 or "".
    bool keepPresetWhenEmpty = false;
    // Difference class of the breakdown dialog the field's button opens (-1: no button).
    int kobetuClass = -1;
    QString buttonCaption;
    // Option buttons: their captions, for 0, 1, ...; more than two stand one below the other.
    QStringList choices;
    // Fields of a named section are shown only while the screen model shows the section ("" for
    // fields always shown).
    QString section;
    // A number typed here does not run the screen's computation.
    bool recomputes = true;
    // A typed field the computation may also fill: shown again after each computation.
    bool computedToo = false;
    // Button fields: what a click does.
    EntryFieldAction action = EntryFieldAction::None;
    // Filled by the screen's computation, read-only. A field that is not stored is shown only: its
    // name is no column.
    bool computed = false;
    bool stored = true;
    // A read-only field showing the value of that column as it stands (a field has one widget: a
    // copy has a name of its own).
    QString copyOf;
    // A second column the value is written to on saving ("" for none).
    QString alsoStoredIn;

    // Chained settings for the screens' tables.
    EntryField Master(const QString &key) const { return with([&](EntryField &f) { f.master = key; }); }
    EntryField Lead(const QString &text) const { return with([&](EntryField &f) { f.lead = text; }); }
    EntryField Unit(const QString &text) const { return with([&](EntryField &f) { f.unit = text; }); }
    EntryField Names(const QString &column) const { return with([&](EntryField &f) { f.nameColumn = column; }); }
    EntryField DividedBy(const QString &column) const { return with([&](EntryField &f) { f.divisionColumn = column; }); }
    EntryField Option(const QString &item) const { return with([&](EntryField &f) { f.optionItem = item; }); }
    EntryField Format(const QString &text) const { return with([&](EntryField &f) { f.format = text; }); }
    EntryField Width(int characters) const { return with([&](EntryField &f) { f.width = characters; }); }
    EntryField KeepPreset() const { return with([](EntryField &f) { f.keepPresetWhenEmpty = true; }); }
    EntryField Breakdown(int kakusaKbn, const QString &caption) const {
        return with([&](EntryField &f) {
            f.kobetuClass = kakusaKbn;
            f.buttonCaption = caption;
        });
    }

    EntryField In(const QString &name) const { return with([&](EntryField &f) { f.section = name; }); }
    EntryField KeptAsTyped() const { return with([](EntryField &f) { f.recomputes = false; }); }
    EntryField ComputedToo() const { return with([](EntryField &f) { f.computedToo = true; }); }
    EntryField Computed() const { return with([](EntryField &f) { f.computed = true; }); }
    EntryField AlsoStoredIn(const QString &column) const { return with([&](EntryField &f) { f.alsoStoredIn = column; }); }
    EntryField ShownOnly() const {
        return with([](EntryField &f) {
            f.computed = true;
            f.stored = false;
        });
    }
    EntryField CopyOf(const QString &column) const {
        return with([&](EntryField &f) {
            f.computed = true;
            f.stored = false;
            f.copyOf = column;
        });
    }

private:
    template <typename Change>
    EntryField with(Change change) const {
        EntryField copy = *this;
        change(copy);
        return copy;
    }
};

// Rows of the screens' field tables.
namespace EntryFields {
inline EntryField Make(EntryFieldKind kind, int page, int line, const QString &label, const QString &column) {
    EntryField field;
    field.kind = kind;
    field.page = page;
    field.line = line;
    field.label = label;
    field.column = column;
    return field;
}
inline EntryField Text(int page, int line, const QString &label, const QString &column) {
    return Make(EntryFieldKind::Text, page, line, label, column);
}
inline EntryField Number(int page, int line, const QString &label, const QString &column) {
    return Make(EntryFieldKind::Number, page, line, label, column);
}
inline EntryField Notes(int page, int line, const QString &label, const QString &column) {
    return Make(EntryFieldKind::Notes, page, line, label, column);
}
inline EntryField YesNo(int page, int line, const QString &label, const QString &column) {
    return Make(EntryFieldKind::YesNoView, page, line, label, column);
}
inline EntryField Options(int page, int line, const QString &frame, const QString &column, const QStringList &choices) {
    EntryField field = Make(EntryFieldKind::Options, page, line, frame, column);
    field.choices = choices;
    return field;
}
inline EntryField OptionPair(int page, int line, const QString &frame, const QString &column, const QString &choice0,
                             const QString &choice1) {
    return Options(page, line, frame, column, {choice0, choice1});
}
// A button named name (its widget's name) with its caption.
inline EntryField Button(int page, int line, const QString &name, const QString &caption, EntryFieldAction action) {
    EntryField field = Make(EntryFieldKind::Button, page, line, caption, name);
    field.stored = false;
    field.action = action;
    return field;
}
inline EntryField Hint(int page, int line, const QString &text) { return Make(EntryFieldKind::Hint, page, line, text, QString()); }
}  // namespace EntryFields

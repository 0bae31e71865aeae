/*
 * Builds the panes of an entry screen from its definition and carries values between the widgets
 * and the screen model. The constructor makes one frame per page, laid out in lines or in columns,
 * and makeField files each field's widget under its column name, the key that the later calls look
 * widgets up by. What the user changes leaves as signals carrying a column name or a grid index;
 * field values reach the model only in StoreValues. ShowValues and ShowComputedValues go the other
 * way, and both end in ShowStates, which sets visibility and the look of number fields. Grids work
 * on the model's own lines once BindGrids has run.
 */
#include "entry/ui/EntryPageView.h"

#include "app/ui/MultiLineTextField.h"
#include "app/ui/NumberField.h"
#include "app/ui/TextField.h"
#include "data/TableClass.h"
#include "entry/EntryScreenModel.h"
#include "entry/ui/EntryGridView.h"
#include "foundation/ValueHelpers.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace {

QLabel *Caption(const QString &text, QWidget *parent, bool hint = false) {
    auto *label = new QLabel(text, parent);
    if (hint) label->setStyleSheet(QStringLiteral("color: #505A64;"));
    return label;
}

// Pixel width for `count` full-width characters in the widget's current font, plus 12 pixels for
// frame and margins. It is measured once, so a font set later does not change the field's width.
int WideCharacters(const QWidget *widget, int count) {
    return widget->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * count + 12;
}

int Digits(const QWidget *widget, int count) {
    return widget->fontMetrics().horizontalAdvance(QString(count, u'0')) + 16;
}

}  // namespace

// Pages are numbered from 1 in the fields and grids but stored from 0. The pointers collected per
// page point into the caller's definition and are used only while the page is being made.
EntryPageView::EntryPageView(const EntryScreenDefinition &definition, QWidget *parent) : QWidget(parent), definition_(definition) {
    setObjectName(QStringLiteral("picPages"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // One null entry per grid first, so that makePage can store a view at the grid's own index
    // whatever page it is on. A grid whose page number matches no page stays null, hence the null
    // checks in the loops over gridViews_.
    for (size_t index = 0; index < definition.grids.size(); ++index) gridViews_.append(nullptr);
    for (int number = 1; number <= int(definition.pages.size()); ++number) {
        std::vector<const EntryField *> fields;
        for (const EntryField &field : definition.fields)
            if (field.page == number) fields.push_back(&field);
        QFrame *page = makePage(definition.pages.at(size_t(number - 1)), number, fields);
        stack->addWidget(page);
        pages_.append(page);
    }
    stack->addStretch();
}

// Null for a number outside 1 to the number of pages.
QFrame *EntryPageView::Page(int number) const { return pages_.value(number - 1); }

// Makes the widget of one field, connects its change signal and registers it. The object name, the
// entry in widgets_ and, for grouped buttons, the names of the children all derive from the column
// name; ShowValue and WidgetValue depend on that naming.
QWidget *EntryPageView::makeField(const EntryField &field, QWidget *page) {
    QWidget *widget = nullptr;
    switch (field.kind) {
    case EntryFieldKind::Text: {
        auto *text = new TextField(page);
        const TableClass row(definition_.RecordTable());
        const int bytes = row.FieldLength(row.ColIndex(field.column));
        if (bytes > 0) text->setMaxBytes(bytes);
        // Without a width in the definition, half the byte length is taken as the number of wide
        // characters, held between 6 and 16: 20 bytes give 10, 8 bytes give 6 and 60 bytes give
        // 16.
        text->setFixedWidth(WideCharacters(text, field.width > 0 ? field.width : qBound(6, bytes / 2, 16)));
        // textEdited fires for typing but not for setText, so showing a model value in a text
        // field does not come back as a user change.
        connect(text, &QLineEdit::textEdited, this, [this, column = field.column] { emit ValueChanged(column); });
        widget = text;
        break;
    }
    case EntryFieldKind::Number: {
        auto *number = new NumberField(page);
        number->setFixedWidth(Digits(number, field.width > 0 ? field.width : 12));
        if (field.computed) {
            // Filled by the screen, never typed: Enter passes it by.
            number->setReadOnly(true);
            number->setFocusPolicy(Qt::ClickFocus);
            number->setStyleSheet(QStringLiteral("NumberField { background: #E8ECEF; }"));
        } else {
            // A whole-number column keeps a typed fraction as the nearest whole number, halves to the
            // even one: the box shows, and the screen computes with, what will be stored.
            const TableClass row(definition_.RecordTable());
            const QString type = row.ColType(row.ColIndex(field.column));
            if (type == QLatin1String("Byte") || type == QLatin1String("Integer") || type == QLatin1String("Long"))
                connect(number, &NumberField::valueChanged, number, [number](double value) {
                    // Must be connected before the handler below, because slots run in the order
                    // of connection. For a typed 2.5 this sets 2 first; the handler below then
                    // still receives 2.5 from the first signal.
                    if (const double whole = RoundHalfEven(value); whole != value) number->setValue(whole);
                });
            connect(number, &NumberField::valueChanged, this, [this, number, column = field.column](double value) {
                // Drops a signal whose value has been replaced by the rounding above: 2.5 no
                // longer equals the field's 2, so listeners are not told of a value the field does
                // not hold.
                if (value == number->value()) emit ValueChanged(column);
            });
        }
        widget = number;
        break;
    }
    case EntryFieldKind::Notes: {
        auto *notes = new MultiLineTextField(page);
        const TableClass row(definition_.RecordTable());
        const int bytes = row.FieldLength(row.ColIndex(field.column));
        if (bytes > 0) notes->setMaxBytes(bytes);
        notes->setMinimumSize(WideCharacters(notes, 30), notes->fontMetrics().lineSpacing() * 9);
        // No change signal is connected for notes; their text is picked up when StoreValues reads
        // the widget.
        widget = notes;
        break;
    }
    case EntryFieldKind::YesNoView: {
        auto *pair = new QWidget(page);
        auto *layout = new QHBoxLayout(pair);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *group = new QButtonGroup(pair);
        for (const char *caption : {"有り", "無し"}) {
            auto *button = new QRadioButton(QString::fromUtf8(caption), pair);
            // The first button made finds the group still empty and becomes "_Yes", the second
            // "_No". ShowValue finds them by these names, so the order of the captions matters.
            button->setObjectName(field.column + (group->buttons().isEmpty() ? QStringLiteral("_Yes") : QStringLiteral("_No")));
            group->addButton(button);
            layout->addWidget(button);
        }
        widget = pair;
        break;
    }
    case EntryFieldKind::Options: {
        auto *frame = new QGroupBox(field.label, page);
        // Two choices side by side; more, with their long captions, one below the other.
        const bool stacked = field.choices.size() > 2;
        QBoxLayout *layout = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(frame)) : new QHBoxLayout(frame);
        layout->setContentsMargins(12, 4, 12, 6);
        layout->setSpacing(stacked ? 2 : 24);
        auto *group = new QButtonGroup(frame);
        for (int value = 0; value < field.choices.size(); ++value) {
            auto *button = new QRadioButton(field.choices.at(value), frame);
            // The suffix is the stored value: the third choice of a column is named column + "_2".
            // ShowValue looks the button up by this name and WidgetValue reads the number back out
            // of it.
            button->setObjectName(field.column + QStringLiteral("_%1").arg(value));
            group->addButton(button, value);
            // Only the caption takes a click, as a user aims at it.
            layout->addWidget(button, 0, stacked ? Qt::AlignLeft : Qt::Alignment());
        }
        // One choice is always selected from the start, so the field needs at least one choice in
        // its definition.
        group->button(0)->setChecked(true);
        // idClicked comes from a click, not from setChecked, so ShowValue can select a button
        // without reporting a change.
        connect(group, &QButtonGroup::idClicked, this, [this, column = field.column] { emit ValueChanged(column); });
        layout->addStretch();
        frame->setMinimumWidth(WideCharacters(frame, 16));
        widget = frame;
        break;
    }
    case EntryFieldKind::Button: {
        auto *button = new QPushButton(field.label, page);
        // A button with nothing to do is shown, as the screen has it, but cannot be pressed.
        button->setEnabled(field.action != EntryFieldAction::None);
        connect(button, &QPushButton::clicked, this, [this, column = field.column] { emit FieldButtonClicked(column); });
        widget = button;
        break;
    }
    // A hint leaves here: it joins its section, but gets no object name and no entry in widgets_
    // or order_, since it holds no value.
    case EntryFieldKind::Hint: return inSection(field, Caption(field.label, page, true));
    }
    inSection(field, widget);
    widget->setObjectName(field.column);
    widgets_.insert(field.column, widget);
    // Keeps the order in which the fields were made. The layout methods make them line by line and
    // left to right within a line, so this follows the page as the user sees it.
    order_.append(widget);
    return widget;
}

// Files a widget under its field's section, so that ShowStates can show or hide the section as a
// whole. A widget without a section is not filed and its visibility is left alone. Returns the
// widget, so that the call can wrap a caption while it is being added to a layout. makeField
// already files the field's own widget; callers do so only for captions, leads and units.
QWidget *EntryPageView::inSection(const EntryField &field, QWidget *widget) {
    if (!field.section.isEmpty()) sectionWidgets_.insert(field.section, widget);
    return widget;
}

// Row 0 holds the title across all columns, the fields follow from row 1, and the page's grids
// come last. The grids must be added after the fields, because each takes the first row the layout
// has not used yet.
QFrame *EntryPageView::makePage(const EntryPage &page, int number, const std::vector<const EntryField *> &fields) {
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Page_%1").arg(number));
    frame->setFrameShape(QFrame::NoFrame);
    // Without this the frame would not paint the palette colour set below, which alternates
    // between odd and even pages.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, number % 2 ? QColor(0xF7, 0xF9, 0xFB) : QColor(0xEF, 0xF3, 0xF6));
    frame->setPalette(palette);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(16, 10, 16, 18);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto *title = new QLabel(page.jumpCaption, frame);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: #34495E; border-bottom: 1px solid #A0B0BC; padding-bottom: 2px;"));
    grid->addWidget(title, 0, 0, 1, -1);
    if (page.headingsAbove) layOutColumns(frame, grid, fields);
    else layOutLines(frame, grid, 1, fields);
    for (size_t index = 0; index < definition_.grids.size(); ++index) {
        if (definition_.grids.at(index).page != number) continue;
        auto *view = new EntryGridView(definition_.grids.at(index), frame);
        // The signals carry the grid's position in the definition, the same index that gridViews_
        // and the model's Grid use, not its position on this page.
        const int gridIndex = int(index);
        connect(view, &EntryGridView::LineEdited, this, [this, gridIndex](int line) { emit GridEdited(gridIndex, line); });
        connect(view, &EntryGridView::LinesChanged, this, [this, gridIndex] { emit GridEdited(gridIndex, 0); });
        connect(view, &EntryGridView::ButtonClicked, this,
                [this, gridIndex](int gridCol, int line) { emit GridButtonClicked(gridIndex, gridCol, line); });
        connect(view, &EntryGridView::MasterRequested, this,
                [this, gridIndex](int gridCol, int line) { emit GridMasterRequested(gridIndex, gridCol, line); });
        connect(view, &EntryGridView::RegisterRequested, this, [this, gridIndex](int gridCol, int line, const QString &text) {
            emit GridRegisterRequested(gridIndex, gridCol, line, text);
        });
        grid->addWidget(view, grid->rowCount(), 0, 1, -1, Qt::AlignLeft);
        gridViews_[qsizetype(index)] = view;
    }
    return frame;
}

// Each line: the first field's caption in the caption column, then its widgets side by side.
void EntryPageView::layOutLines(QFrame *page, QGridLayout *grid, int firstRow, const std::vector<const EntryField *> &fields) {
    std::map<int, std::vector<const EntryField *>> lines;
    for (const EntryField *field : fields) lines[field->line].push_back(field);
    int row = firstRow;
    for (const auto &[line, members] : lines) {
        auto *strip = new QHBoxLayout;
        strip->setSpacing(6);
        bool first = true;
        bool tall = false;
        for (const EntryField *field : members) {
            if (field->kind == EntryFieldKind::Hint) {
                // A hint alone on its line goes straight into the grid. One that shares its line
                // joins the strip, and if it comes first, the caption column stays empty and the
                // next field's caption goes into the strip as well.
                if (first && members.size() == 1) {
                    // A caption of the lines below stands in the caption column; a note under the
                    // fields above it.
                    if (field->label.endsWith(u'：')) grid->addWidget(makeField(*field, page), row, 0, Qt::AlignRight);
                    else grid->addWidget(makeField(*field, page), row, 1);
                    break;
                }
                strip->addWidget(makeField(*field, page));
                first = false;
                continue;
            }
            // Option buttons and push buttons carry their label themselves.
            const bool labelInside = field->kind == EntryFieldKind::Options || field->kind == EntryFieldKind::Button;
            const QString label = labelInside ? QString() : field->label;
            // Only the first field's caption goes into the caption column, so captions line up
            // from row to row; those of later fields stand in the strip directly before their
            // widget.
            if (first) grid->addWidget(inSection(*field, Caption(label, page)), row, 0, Qt::AlignRight | Qt::AlignTop);
            else if (!label.isEmpty()) strip->addWidget(inSection(*field, Caption(label, page)));
            if (!field->lead.isEmpty()) strip->addWidget(inSection(*field, Caption(field->lead, page)));
            QWidget *widget = makeField(*field, page);
            strip->addWidget(widget, field->kind == EntryFieldKind::Notes ? 1 : 0);
            // One notes field makes the whole line tall: the row then takes a share of the spare
            // height, and the strip gets no trailing stretch, so the notes can use the full width.
            tall = tall || field->kind == EntryFieldKind::Notes;
            if (!field->unit.isEmpty()) strip->addWidget(inSection(*field, Caption(field->unit, page)));
            // A notes field with a master gets a small button beside it, kept by column name in
            // notesButtons_. It is not connected here.
            if (field->kind == EntryFieldKind::Notes && !field->master.isEmpty()) {
                auto *button = new QToolButton(page);
                button->setObjectName(QStringLiteral("cmdMst_") + field->column);
                button->setText(QStringLiteral("…"));
                button->setToolTip(field->master);
                strip->addWidget(button, 0, Qt::AlignTop);
                notesButtons_.insert(field->column, button);
            }
            first = false;
        }
        // Takes up the spare width, so that the fields stay together at the left.
        if (!tall) strip->addStretch();
        if (strip->count() > 0) grid->addLayout(strip, row, 1);
        else delete strip;
        if (tall) grid->setRowStretch(row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

// Line 0 as columns with their captions above and buttons below; further lines underneath.
void EntryPageView::layOutColumns(QFrame *page, QGridLayout *grid, const std::vector<const EntryField *> &fields) {
    std::vector<const EntryField *> rest;
    int column = 0;
    // Row 1 holds the captions, row 2 the fields, and row 3 either the breakdown button or the
    // unit. A field with a breakdown button shows no unit text.
    for (const EntryField *field : fields) {
        if (field->line != 0) {
            rest.push_back(field);
            continue;
        }
        auto *caption = Caption(field->label, page);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(caption, 1, column, Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(makeField(*field, page), 2, column, Qt::AlignHCenter);
        // A difference class of 0 or more means the value has a breakdown; 0 is a valid class, so
        // the test must not be "> 0".
        if (field->kobetuClass >= 0) {
            auto *button = new QPushButton(field->buttonCaption, page);
            button->setObjectName(QStringLiteral("cmdKobetu_") + field->column);
            connect(button, &QPushButton::clicked, this, [this, name = field->column] { emit BreakdownClicked(name); });
            grid->addWidget(button, 3, column, Qt::AlignHCenter | Qt::AlignTop);
            breakdownButtons_.insert(field->column, button);
        } else if (!field->unit.isEmpty()) {
            auto *unit = Caption(field->unit, page, true);
            unit->setWordWrap(true);
            unit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // Looks the field up in row 2 of the layout, so it must come after the field was added
            // there. Wrapping the unit at the field's width plus 24 pixels keeps a long text from
            // widening the column.
            unit->setMaximumWidth(grid->itemAtPosition(2, column)->widget()->width() + 24);
            grid->addWidget(unit, 3, column, Qt::AlignHCenter | Qt::AlignTop);
        }
        ++column;
    }
    // `column` is now one past the last field; that empty column takes the spare width and keeps
    // the others together at the left.
    grid->setColumnStretch(column, 1);
    // The further lines get a layout of their own, because their caption and strip columns would
    // otherwise share widths with the field columns above. It goes into row 4 as a whole, which
    // leaves the rows below free for the page's grids.
    auto *below = new QGridLayout;
    below->setContentsMargins(0, 8, 0, 0);
    below->setVerticalSpacing(4);
    layOutLines(page, below, 0, rest);
    grid->addLayout(below, 4, 0, 1, column + 1);
}

// Gives each number field the display format and range the model holds for it. Can be called again
// when the formats change, as the field's value is kept.
void EntryPageView::ApplyNumberFormats(const EntryScreenModel &model) {
    for (const EntryField &field : definition_.fields) {
        auto *number = qobject_cast<NumberField *>(FieldWidget(field.column));
        if (!number) continue;
        const EntryNumberFormat format = model.NumberFormatOf(field);
        const double value = number->value();
        // Changing format, range and value is no user input, so neither ValueChanged nor the
        // rounding handler of whole-number columns may run. The value is read before and set again
        // afterwards, in case the new format or range altered it.
        const QSignalBlocker quiet(number);
        number->setDisplayFormat(format.format);
        number->setRange(format.minimum, format.maximum);
        number->setValue(value);
    }
}

// Puts a model value into whatever widget the column has; a column without a widget is ignored.
// Signals are not blocked here, so setting a number field may emit ValueChanged, and listeners
// must cope with that while values are being shown.
void EntryPageView::ShowValue(const QString &column, const QVariant &value) {
    QWidget *widget = FieldWidget(column);
    if (auto *number = qobject_cast<NumberField *>(widget)) number->setValue(value.toDouble());
    else if (auto *text = qobject_cast<QLineEdit *>(widget)) text->setText(value.toString());
    else if (auto *notes = qobject_cast<MultiLineTextField *>(widget)) notes->setText(value.toString());
    else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
        auto *button = frame->findChild<QRadioButton *>(column + QStringLiteral("_%1").arg(value.toInt()));
        // A stored value without a matching choice, such as 7 in a field with three choices, shows
        // the first choice.
        if (!button) button = frame->findChild<QRadioButton *>(column + QStringLiteral("_0"));
        if (button) button->setChecked(true);
    } else if (qobject_cast<QPushButton *>(widget)) {
    } else if (widget) {
        // What is left is a yes/no pair: any value other than 0 selects "_Yes". The empty branch
        // above keeps push buttons, which show no value, out of this case.
        const bool yes = value.toDouble() != 0;
        if (auto *button = widget->findChild<QRadioButton *>(column + (yes ? QStringLiteral("_Yes") : QStringLiteral("_No"))))
            button->setChecked(true);
    }
}

// The counterpart of ShowValue. Yes/no pairs, push buttons and unknown columns give an invalid
// QVariant, which is why StoreValues leaves the first two out.
QVariant EntryPageView::WidgetValue(const QString &column) const {
    QWidget *widget = FieldWidget(column);
    if (auto *number = qobject_cast<NumberField *>(widget)) return number->value();
    if (auto *text = qobject_cast<QLineEdit *>(widget)) return text->text();
    if (auto *notes = qobject_cast<MultiLineTextField *>(widget)) return notes->text();
    if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
        const auto buttons = frame->findChildren<QRadioButton *>();
        // The choice is the part of the name after the column and the underscore: for column "KBN"
        // the button "KBN_2" gives 2.0. With no button checked the result is 0.
        for (const QRadioButton *button : buttons)
            if (button->isChecked()) return button->objectName().mid(column.size() + 1).toDouble();
        return 0.0;
    }
    return QVariant();
}

// Refreshes the whole screen from the model. Grids show the lines they are bound to, so BindGrids
// has to come first.
void EntryPageView::ShowValues(const EntryScreenModel &model) {
    for (const EntryField &field : definition_.fields)
        if (!field.column.isEmpty()) ShowValue(field.column, model.Value(field.column));
    for (EntryGridView *view : gridViews_)
        if (view) view->ShowLines();
    ShowStates(model);
}

void EntryPageView::ShowStates(const EntryScreenModel &model) {
    for (auto section = sectionWidgets_.cbegin(); section != sectionWidgets_.cend(); ++section)
        section.value()->setVisible(model.SectionShown(section.key()));
    for (const EntryField &field : definition_.fields) {
        auto *number = qobject_cast<NumberField *>(FieldWidget(field.column));
        // Computed fields got their fixed read-only look in makeField and must not be restyled
        // here.
        if (!number || field.computed) continue;
        const EntryFieldState state = model.FieldState(field.column);
        // Restyling is not free: only a change of state touches the widget.
        const QVariant shown = number->property("entryState");
        // The state last applied is kept as a property on the widget. A field that has none yet
        // counts as Typed, so an ordinary field is not touched on the first call.
        if (shown.toInt() == int(state) || (!shown.isValid() && state == EntryFieldState::Typed)) continue;
        number->setProperty("entryState", int(state));
        const bool worked = state == EntryFieldState::Worked;
        // All settings are made anew for each new state, so a field going from Worked back to
        // Typed also regains its frame, its keyboard focus and its normal colours.
        number->setEnabled(state != EntryFieldState::Disabled);
        number->setReadOnly(worked);
        number->setFrame(!worked);
        // A worked-out value is passed by on Enter and Tab; clicking still selects it.
        number->setFocusPolicy(worked ? Qt::ClickFocus : Qt::StrongFocus);
        number->setStyleSheet(worked ? QStringLiteral("NumberField { color: #FF0000; background: transparent; }") : QString());
    }
}

// Hands each view a pointer to the model's own lines, not a copy, so the model must stay alive as
// long as the views use them. If the definition and the model differ in their number of grids, the
// surplus is left unbound.
void EntryPageView::BindGrids(EntryScreenModel &model) {
    for (int index = 0; index < gridViews_.size() && index < model.GridCount(); ++index)
        if (gridViews_.at(index)) gridViews_.at(index)->Bind(&model.Grid(index));
}

void EntryPageView::FillGridLists(const EntryScreenModel &model) {
    for (EntryGridView *view : gridViews_)
        if (view) view->FillLists(model.MasterDatabase());
}

// Writes what the widgets hold into the model. Yes/no pairs only display a value and buttons have
// none, so both are left out; hints have no column.
void EntryPageView::StoreValues(EntryScreenModel &model) const {
    // The grids hold their lines in the model already; only a cell still being typed is missing.
    for (EntryGridView *view : gridViews_)
        if (view) view->CommitEdit();
    // Computed fields belong to the model: it fills them from the others.
    for (const EntryField &field : definition_.fields)
        if (!field.column.isEmpty() && field.kind != EntryFieldKind::YesNoView && field.kind != EntryFieldKind::Button &&
            !field.computed)
            model.SetValue(field.column, WidgetValue(field.column));
}

// Shows again what the model has worked out, without touching the other typed fields. Fields
// marked computedToo are included although they can be typed in, and StoreValues stores them like
// any typed field. Grid cells are not refreshed here.
void EntryPageView::ShowComputedValues(const EntryScreenModel &model) {
    for (const EntryField &field : definition_.fields)
        if (field.computed || field.computedToo) ShowValue(field.column, model.Value(field.column));
    ShowStates(model);
}

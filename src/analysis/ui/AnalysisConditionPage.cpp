/*
 * Lays out the search form of an analysis screen and reads it back as one AnalysisConditions
 * value. The constructor turns short lists of items into captions and input fields through
 * addFieldLine, which registers each field under its object name in fields_. Conditions() and
 * ClearFields() later work from that hash, so a name built in the constructor must be spelled the
 * same way where it is read. Below the fields, a grid bound to spread_ holds one row per
 * selectable item, with its tick and chosen values. The start button is left for the owner to
 * connect.
 */
#include "analysis/ui/AnalysisConditionPage.h"

#include "app/ui/NumberField.h"
#include "app/ui/ScreenParts.h"
#include "app/ui/TextField.h"
#include "grid/SpreadCellFormat.h"
#include "grid/ui/SpreadView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A caption (no name) or a field of a line of the page.
struct AnalysisConditionPage::Item {
    QString text;    // caption, or "" for a field
    QString name;    // the field's object name
    bool number = false;
    QString master;  // catalogue key of the field's drop-down list
    int width = 0;   // in characters
};

namespace {

using Item = AnalysisConditionPage::Item;

// The empty name is what makes addFieldLine create a label here instead of a field.
Item Caption(const QString &text) { return {text, QString(), false, QString(), 0}; }
Item TextItem(const QString &name, const QString &master, int width) { return {QString(), name, false, master, width}; }
Item NumberItem(const QString &name, int width) { return {QString(), name, true, QString(), width}; }

// Era, year, month and day of a date bound, named after its prefix.
std::vector<Item> EraDate(const QString &prefix) {
    // The suffixes are half of a contract: the date lambda in Conditions() adds the same ones. For
    // example "txtSaleFrom" gives txtSaleFromEra, txtSaleFromYear, txtSaleFromMonth and
    // txtSaleFromDay.
    return {TextItem(prefix + QStringLiteral("Era"), QStringLiteral("和暦"), 4), NumberItem(prefix + QStringLiteral("Year"), 3),
            Caption(QStringLiteral("年")),
            NumberItem(prefix + QStringLiteral("Month"), 3),
            Caption(QStringLiteral("月")),
            NumberItem(prefix + QStringLiteral("Day"), 3),
            Caption(QStringLiteral("日"))};
}

std::vector<Item> CaseNumber(const QString &prefix) {
    return {TextItem(prefix + QStringLiteral("Era"), QStringLiteral("和暦"), 4),
            NumberItem(prefix + QStringLiteral("Year"), 3),
            Caption(QStringLiteral("年")),
            TextItem(prefix + QStringLiteral("Symbol"), QStringLiteral("事件記号"), 5),
            Caption(QStringLiteral("第")),
            TextItem(prefix + QStringLiteral("Number"), QString(), 6),
            Caption(QStringLiteral("号"))};
}

std::vector<Item> Range(std::vector<Item> from, const std::vector<Item> &to) {
    from.push_back(Caption(QStringLiteral("～")));
    from.insert(from.end(), to.begin(), to.end());
    return from;
}

}  // namespace

AnalysisConditionPage::AnalysisConditionPage(const AnalysisScreenDefinition &definition, QWidget *parent)
    : QFrame(parent), definition_(definition) {
    setObjectName(QStringLiteral("Page_1"));
    auto *layout = layout_ = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 18);
    auto heading = [this](const QString &text) { return MakeSectionTitle(this, text); };
    layout->addWidget(heading(QStringLiteral("分析範囲の指定")));
    if (definition.personField) {
        layout->addWidget(heading(QStringLiteral("担当者の指定")));
        auto *person = new QGridLayout;
        addFieldLine(person, 0, QStringLiteral("担当者："), {TextItem(QStringLiteral("txtPerson"), QStringLiteral("担当者"), 12)});
        // Its caption lines up with those of the period below.
        person->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("本庁／支部：")));
        person->setColumnStretch(2, 1);
        layout->addLayout(person);
    }
    layout->addWidget(heading(QStringLiteral("期間の指定")));
    layout->addWidget(MakeNote(this, QStringLiteral("集計対象となる期間などを指定します")));

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    int row = 0;
    addFieldLine(fields, row++, QStringLiteral("本庁／支部："), {TextItem(QStringLiteral("txtBranch"), QStringLiteral("支部"), 10)});
    addFieldLine(fields, row++, QStringLiteral("事件番号："),
                 Range(CaseNumber(QStringLiteral("txtCaseFrom")), CaseNumber(QStringLiteral("txtCaseTo"))));
    addFieldLine(fields, row++, QStringLiteral("評価日："),
                 Range(EraDate(QStringLiteral("txtAppraisalFrom")), EraDate(QStringLiteral("txtAppraisalTo"))));
    addFieldLine(fields, row++, QStringLiteral("売却回数："),
                 {NumberItem(QStringLiteral("txtSaleCountFrom"), 3), Caption(QStringLiteral("回")), Caption(QStringLiteral("～")),
                  NumberItem(QStringLiteral("txtSaleCountTo"), 3), Caption(QStringLiteral("回"))});
    addFieldLine(fields, row++, QStringLiteral("売却日："), Range(EraDate(QStringLiteral("txtSaleFrom")), EraDate(QStringLiteral("txtSaleTo"))));
    addFieldLine(fields, row++, QStringLiteral("売却区分："),
                 {TextItem(QStringLiteral("txtSaleCategory"), QStringLiteral("売却区分"), 10)});
    addFieldLine(fields, row++, QStringLiteral("開札期日："), EraDate(QStringLiteral("txtOpening")));
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);

    grid_ = new SpreadView(this);
    grid_->setObjectName(QStringLiteral("spdSelect"));
    // Binds spread_ to the grid, so it has to come before the calls below that set columns, types
    // and texts; the destructor undoes it.
    spread_.StartObject(grid_);
    const long rows = long(definition.selectionRows.size());
    spread_.SetMaxCols(6);
    spread_.SetMaxRows(rows);
    const char *titles[] = {"対象", "項目", "フィールド名", "", "対象　（空白はすべて）", "ﾏｽﾀﾃｰﾌﾞﾙ"};
    // Columns 3 and 6 get no width: they carry the field name and the master key, which the screen
    // reads back when a row's button is pressed.
    const double widths[] = {4, 12, 0, 7, 48, 0};
    for (long col = 1; col <= 6; ++col) {
        spread_.SetCellText(col, 0, QString::fromUtf8(titles[col - 1]));
        spread_.SetColWidth(col, widths[col - 1]);
    }
    spread_.SetupCellTypeCheck(kChecked, ClaSpread::kAll, true);
    spread_.SetupCellTypeStatic(kCaption, ClaSpread::kAll, SpreadAlignLeft);
    spread_.SetupCellTypeButton(kChoose, ClaSpread::kAll, QStringLiteral("選択..."));
    spread_.SetupCellTypeEdit(kValues, ClaSpread::kAll, SpreadAlignLeft, 500, 0, 0);
    for (long line = 1; line <= rows; ++line) {
        const AnalysisSelectionRow &selection = definition.selectionRows[size_t(line - 1)];
        spread_.SetCellText(kCaption, line, selection.caption);
        spread_.SetCellText(kColumn, line, selection.column);
        spread_.SetCellText(kMaster, line, selection.master);
    }
    // The grid's own size in twips becomes pixels, then the frame on both sides and 4 pixels are
    // added: with a frame width of 1 that is 6 pixels on top. This has to follow the column widths
    // and the row count, or the fixed size would be taken from an unfinished grid.
    grid_->setFixedSize(int(spread_.MaxWidth() / SpreadView::kTwipsPerPixel) + 2 * grid_->frameWidth() + 4,
                        int(spread_.MaxHeight() / SpreadView::kTwipsPerPixel) + 2 * grid_->frameWidth() + 4);
    // Connected after the grid is filled, so the writes above do not reach selectionChanged.
    connect(grid_, &SpreadView::Change, this, &AnalysisConditionPage::selectionChanged);
    connect(grid_, &SpreadView::ButtonClicked, this, [this](long col, long row, int) {
        if (col == kChoose) emit ChooseRequested(row);
    });
    layout->addSpacing(8);
    // With no rows the grid still exists, hidden, so SelectionGrid() is not null and Conditions()
    // returns no selections.
    if (definition.selectionRows.empty()) {
        // Nothing to choose from: no grid and no words about it.
        grid_->hide();
    } else {
        QStringList hints = {QStringLiteral("チェックをして[選択]ボタンで指定した項目について集計します"),
                             QStringLiteral("指定しない場合はすべての項目を対象に集計します")};
        if (!definition.conditionNote.isEmpty()) hints.append(definition.conditionNote);
        for (const QString &text : hints) layout->addWidget(MakeNote(this, text));
        layout->addWidget(grid_, 0, Qt::AlignLeft);
    }

    clear_ = new QPushButton(QStringLiteral("クリア"), this);
    clear_->setObjectName(QStringLiteral("cmdClear"));
    start_ = new QPushButton(QStringLiteral("集計開始(&G)"), this);
    start_->setObjectName(QStringLiteral("cmdStart"));
    // In a dialog, Qt lets Enter press an auto-default button; switching that off keeps Enter in a
    // field from clearing or starting.
    for (QPushButton *button : {clear_, start_}) button->setAutoDefault(false);
    connect(clear_, &QPushButton::clicked, this, &AnalysisConditionPage::ClearFields);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addWidget(start_);
    buttons->addStretch();
    // The button row has to stay the layout's last item, because AddSection inserts just before
    // it.
    layout->addLayout(buttons);
}

// Runs while grid_ still exists: Qt deletes child widgets later, in the base class destructor.
AnalysisConditionPage::~AnalysisConditionPage() { spread_.EndObject(); }

// Puts the caption in column 0 and the items side by side in one strip. Each field is registered
// twice: fields_ finds it by name, and masters_ keeps the order of creation, which a hash would
// lose.
void AnalysisConditionPage::addFieldLine(QGridLayout *layout, int row, const QString &caption, const std::vector<Item> &items) {
    layout->addWidget(new QLabel(caption, this), row, 0, Qt::AlignRight);
    auto *strip = new QHBoxLayout;
    strip->setSpacing(4);
    const int wide = fontMetrics().horizontalAdvance(QStringLiteral("あ"));
    const int digit = fontMetrics().horizontalAdvance(QStringLiteral("0"));
    for (const Item &item : items) {
        if (item.name.isEmpty()) {
            strip->addWidget(new QLabel(item.text, this));
            continue;
        }
        QWidget *field = nullptr;
        if (item.number) {
            auto *number = new NumberField(this);
            number->setDisplayFormat(QStringLiteral("#"));
            number->setRange(0, 9999);
            // One digit more than asked plus 16 pixels: width 3 with 7-pixel digits gives 7 * 4 +
            // 16 = 44.
            number->setFixedWidth(digit * (item.width + 1) + 16);
            field = number;
        } else {
            auto *text = new TextField(this);
            text->setFixedWidth(wide * item.width + 12);
            field = text;
        }
        field->setObjectName(item.name);
        // Names must be unique on the page: a second insert under the same name would replace the
        // first field here, and Conditions() would no longer see it.
        fields_.insert(item.name, field);
        masters_.append({field, item.master});
        strip->addWidget(field);
    }
    strip->addStretch();
    layout->addLayout(strip, row, 1, 1, 2);
}

// Makes the page the parent, and so the owner, of the section. Inserting at count() - 1 puts it
// above the button row, and a later section lands below an earlier one.
void AnalysisConditionPage::AddSection(QWidget *section) {
    section->setParent(this);
    layout_->insertWidget(layout_->count() - 1, section);
}

// Returns null for a name the page does not have, such as txtPerson when the person line is left
// out.
QWidget *AnalysisConditionPage::Field(const QString &name) const { return fields_.value(name); }

AnalysisConditions AnalysisConditionPage::Conditions() const {
    auto text = [this](const QString &name) {
        // A missing field, or one of another type, reads as an empty text; the number lambda gives
        // 0 in the same case.
        auto *field = qobject_cast<QLineEdit *>(fields_.value(name));
        return field ? field->text() : QString();
    };
    auto number = [this](const QString &name) {
        auto *field = qobject_cast<NumberField *>(fields_.value(name));
        return field ? int(field->value()) : 0;
    };
    auto date = [&](const QString &prefix) {
        return AnalysisEraDate{text(prefix + QStringLiteral("Era")), number(prefix + QStringLiteral("Year")),
                               number(prefix + QStringLiteral("Month")), number(prefix + QStringLiteral("Day"))};
    };
    AnalysisConditions conditions;
    conditions.branch = text(QStringLiteral("txtBranch"));
    conditions.person = text(QStringLiteral("txtPerson"));
    conditions.caseFrom = {text(QStringLiteral("txtCaseFromEra")), number(QStringLiteral("txtCaseFromYear")), text(QStringLiteral("txtCaseFromSymbol")),
                           text(QStringLiteral("txtCaseFromNumber"))};
    conditions.caseTo = {text(QStringLiteral("txtCaseToEra")), number(QStringLiteral("txtCaseToYear")), text(QStringLiteral("txtCaseToSymbol")), text(QStringLiteral("txtCaseToNumber"))};
    conditions.appraisalFrom = date(QStringLiteral("txtAppraisalFrom"));
    conditions.appraisalTo = date(QStringLiteral("txtAppraisalTo"));
    conditions.saleCountFrom = number(QStringLiteral("txtSaleCountFrom"));
    conditions.saleCountTo = number(QStringLiteral("txtSaleCountTo"));
    conditions.saleFrom = date(QStringLiteral("txtSaleFrom"));
    conditions.saleTo = date(QStringLiteral("txtSaleTo"));
    conditions.saleCategory = text(QStringLiteral("txtSaleCategory"));
    conditions.opening = date(QStringLiteral("txtOpening"));
    // Unticked rows are added too, so entry n of selections belongs to row n of the definition,
    // counted from 0; whoever reads it has to check the tick.
    for (long line = 1; line <= spread_.MaxRows(); ++line)
        conditions.selections.push_back({spread_.CellValue(kChecked, line) != 0, spread_.CellText(kValues, line)});
    return conditions;
}

void AnalysisConditionPage::ClearFields() {
    for (QWidget *field : std::as_const(fields_)) {
        // The person in charge stays: the conditions are cleared for the same person.
        if (field->objectName() == QLatin1String("txtPerson")) continue;
        // The number test comes first, so a number field is set to 0 whatever else it can be cast
        // to.
        if (auto *number = qobject_cast<NumberField *>(field)) number->setValue(0);
        else if (auto *text = qobject_cast<QLineEdit *>(field)) text->clear();
    }
}

// Writing the values cell may raise Change again, but for column kValues, which fails the test on
// kChecked, so the handler does not loop.
void AnalysisConditionPage::selectionChanged(long col, long row) {
    // Taking the tick away takes the row's values with it.
    if (col == kChecked && spread_.CellValue(kChecked, row) == 0) spread_.SetCellText(kValues, row, QString());
}

/*
 * Builds a search dialog from a table of rows and turns its entries into a search condition for
 * properties. searchRows() names the fields, buildPanel creates them and files them in fields_,
 * and attachMasters adds drop-down lists where a row names a master. PrepareForm comes before each
 * showing: it opens the master database if needed and empties fields and results. On OK, confirm
 * reads Fields() and builds condition_, and done() then sets the result code or, on a cancel,
 * wipes the condition. Fields are found by name throughout, so a name must be the same in the
 * table and wherever it is read.
 */
#include "analysis/ui/frmDlgSQLBkn.h"

#include "app/ui/ControlRoutines.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberField.h"
#include "app/ui/TextField.h"
#include "cases/ui/DropDownHelp.h"
#include "foundation/FolderSettings.h"
#include "masters/EraTable.h"
#include "masters/clsMstInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One piece of a row of fields: a text field, a number field or a caption between fields.
struct Piece {
    enum Kind { kText, kNumber, kCaption } kind;
    QString name;  // the field's name, or the caption
    int width = 0;  // in characters
    // Upper limit of a number field, whose range starts at 0; text fields and captions leave it at
    // 0.
    double maximum = 0;
    QString master{};  // the master its drop-down list offers
};

struct SearchFieldRow {
    const char *label;
    QList<Piece> pieces;
};

// The name is a QByteArray so that the range builders can join it from parts. Without a master the
// piece gets an empty master name, which attachMasters skips.
Piece text(const QByteArray &name, int width, const char *master = nullptr) {
    return {Piece::kText, QString::fromLatin1(name), width, 0, master ? QString::fromUtf8(master) : QString()};
}
Piece number(const QByteArray &name, int width, double maximum, const char *master = nullptr) {
    return {Piece::kNumber, QString::fromLatin1(name), width, maximum, master ? QString::fromUtf8(master) : QString()};
}
Piece caption(const char *text) { return {Piece::kCaption, QString::fromUtf8(text)}; }

// An era date from..to: "txt<stem>NengoFrom", "txt<stem>NenFrom", ... and the same with To.
QList<Piece> dateRange(const char *stem) {
    // The stem "Hyoka" gives txtHyokaNengoFrom, txtHyokaNenFrom, txtHyokaTukiFrom and
    // txtHyokaHiFrom, then the same four ending in To. With the captions that makes 15 pieces:
    // seven for each end and the "～" between them. Fields() puts the same names together again.
    QList<Piece> pieces;
    for (const char *end : {"From", "To"}) {
        const QByteArray s = QByteArray("txt") + stem;
        // Wrapped in QByteArray to compare the letters; two bare char pointers would compare
        // addresses.
        if (QByteArray(end) == "To") pieces.append(caption("～"));
        pieces += {text(s + "Nengo" + end, 3, "和暦"), number(s + "Nen" + end, 2, 99), caption("年"),
                   number(s + "Tuki" + end, 2, 12), caption("月"), number(s + "Hi" + end, 2, 31), caption("日")};
    }
    return pieces;
}

// Unlike the year, the case number itself is a text field, so Fields() takes it as typed and not
// as a value.
QList<Piece> caseNumberRange() {
    QList<Piece> pieces;
    for (const char *end : {"From", "To"}) {
        if (QByteArray(end) == "To") pieces.append(caption("～"));
        pieces += {text(QByteArray("txtJikenNengo") + end, 3, "和暦"), number(QByteArray("txtJikenNen") + end, 2, 99),
                   caption("年"), text(QByteArray("txtJikenKigo") + end, 4, "事件記号"), caption("第"),
                   text(QByteArray("txtJikenNo") + end, 5), caption("号")};
    }
    return pieces;
}

// The rows of the case panel (0-2), the sale panel (3-6) and the property panel (7-15).
const QList<SearchFieldRow> &searchRows() {
    // Built once, on the first call, and never changed, so references to its rows stay valid. The
    // order matters: the panels are cut out of this list by index.
    static const QList<SearchFieldRow> rows = {
        {"裁判所：", {text("txtSaiban", 14, "裁判所")}},
        {"本庁／支部：", {text("txtSibu", 10, "支部")}},
        {"事件番号：", caseNumberRange()},
        {"売却区分：", {text("txtBaikyakuKbn1", 6, "売却区分"), text("txtBaikyakuKbn2", 6, "売却区分"),
                        text("txtBaikyakuKbn3", 6, "売却区分")}},
        {"売却回数：", {number("txtKaisuFrom", 3, 999), caption("回"), caption("～"), number("txtKaisuTo", 3, 999), caption("回")}},
        {"売却日：", dateRange("Baikyaku")},
        {"売却価格：", {number("txtKakakuFrom", 9, 999999999999.0), caption("円"), caption("～"),
                        number("txtKakakuTo", 9, 999999999999.0), caption("円")}},
        {"都道府県：", {number("txtKenCode", 3, 99, "県ｺｰﾄﾞ"), text("txtKen", 8)}},
        {"市区町村：", {number("txtSikuCode", 4, 999999, "市区町村"), text("txtSiku", 10)}},
        {"所在：", {text("txtOaza", 20)}},
        {"担当者：", {text("txtTantoName", 10, "担当者")}},
        {"物件の種類：", {text("txtBknShurui", 10, "物件の種類")}},
        {"物件の類型等：", {text("txtBknRuikei", 10, "物件の類型等")}},
        {"土地の種別等：", {text("txtTotiShubetu", 10, "土地の種別等")}},
        {"評価日：", dateRange("Hyoka")},
        {"収益価格有無：", {text("txtShuekiUmu", 3, "有無")}},
    };
    return rows;
}

// These are end indexes, not numbers of rows: the sale panel runs from 3 up to but not including
// 7, which is four rows. A row added to the case panel moves both, one added to the sale panel
// only the second.
constexpr int kCaseRows = 3;
constexpr int kSaleRows = 7;

}  // namespace

frmDlgSQLBkn::frmDlgSQLBkn(QWidget *parent) : ScreenDialog(QStringLiteral("frmDlgSQLBkn"), QStringLiteral("物件データ検索"), parent) {
    dropDown_ = new DropDownHelp(this, this);
    auto *note = new QLabel(QStringLiteral("検索条件を入力してください。"), this);
    note->setObjectName(QStringLiteral("lblNote"));

    // The panels have separate grids, so the widest label of all rows is measured first and used
    // in each; otherwise the fields would not line up from panel to panel.
    int labelWidth = 0;
    for (const SearchFieldRow &row : searchRows())
        labelWidth = std::max(labelWidth, note->fontMetrics().horizontalAdvance(QString::fromUtf8(row.label)));
    casePanel_ = buildPanel("picJiken", 0, kCaseRows, labelWidth);
    salePanel_ = buildPanel("picBaikyaku", kCaseRows, kSaleRows, labelWidth);
    propertyPanel_ = buildPanel("picBukken", kSaleRows, int(searchRows().size()), labelWidth);

    auto *okButton = new QPushButton(QStringLiteral("検索開始(&G)"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    auto *cancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
    }
    connect(okButton, &QPushButton::clicked, this, &frmDlgSQLBkn::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(note);
    layout->addWidget(casePanel_);
    layout->addWidget(salePanel_);
    layout->addWidget(propertyPanel_);
    layout->addStretch();
    layout->addLayout(buttons);
    // The size of all three panels, whichever are shown.
    setFixedSize(sizeHint());
    // Has to follow buildPanel, because it looks the fields up in fields_.
    attachMasters();
}

frmDlgSQLBkn::~frmDlgSQLBkn() { CloseDatabase(masterDb_, true); }

QFrame *frmDlgSQLBkn::buildPanel(const char *name, int firstRow, int endRow, int labelWidth) {
    auto *panel = new QFrame(this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const int characterWidth = fontMetrics().horizontalAdvance(QStringLiteral("あ"));
    for (int index = firstRow; index < endRow; ++index) {
        const SearchFieldRow &row = searchRows().at(index);
        auto *label = new QLabel(QString::fromUtf8(row.label), panel);
        label->setMinimumWidth(labelWidth);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Grid rows start again at 0 in each panel: row 3 of the table is row 0 of the sale panel.
        grid->addWidget(label, index - firstRow, 0);
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        for (const Piece &piece : row.pieces) {
            if (piece.kind == Piece::kCaption) {
                line->addWidget(new QLabel(piece.name, panel));
                continue;
            }
            // Both kinds are handled as QLineEdit from here on; code that needs the numeric value
            // finds the NumberField again with qobject_cast.
            QLineEdit *field;
            if (piece.kind == Piece::kNumber) {
                auto *numberField = new NumberField(panel);
                numberField->setRange(0, piece.maximum);
                numberField->setDisplayFormat(QStringLiteral("#"));
                field = numberField;
            } else {
                field = new TextField(panel);
            }
            field->setObjectName(piece.name);
            // The unit is the width of a full-width character. If "あ" takes 13 pixels, a field of
            // 3 characters becomes 13 * 3 + 12 = 51 pixels wide.
            field->setFixedWidth(characterWidth * piece.width + 12);
            line->addWidget(field);
            fields_.insert(piece.name, field);
        }
        line->addStretch();
        grid->addLayout(line, index - firstRow, 1);
    }
    grid->setColumnStretch(1, 1);
    return panel;
}

void frmDlgSQLBkn::attachMasters() {
    for (const SearchFieldRow &row : searchRows()) {
        for (const Piece &piece : row.pieces) {
            if (piece.master.isEmpty()) continue;
            QLineEdit *field = fields_.value(piece.name);
            // A function is attached, not a finished list, because the constructor runs this
            // before PrepareForm has opened the master database. The master's name is copied into
            // it.
            dropDown_->Attach(field, [this, master = piece.master] { return masterItems(master); });
            // In the table only the prefecture and municipality codes are number fields with a
            // master. A picked entry arrives as text and is turned into its code by takeCodeEntry;
            // a change of the value fills in the name beside it.
            if (auto *code = qobject_cast<NumberField *>(field)) {
                connect(code, &QLineEdit::textChanged, this,
                        [this, code, master = piece.master](const QString &text) { takeCodeEntry(code, master, text); });
                connect(code, &NumberField::valueChanged, this, [this, code] { fillNames(code); });
            }
        }
    }
}

// An empty list is the answer when the database is not open, when the master's index is 0, or when
// the master is of the text kind.
QStringList frmDlgSQLBkn::masterItems(const QString &masterKey) const {
    const clsMstInfo &info = MstInfo();
    if (!masterDb_ || info.GetIndex(masterKey) == 0 || info.KbnMstCode(masterKey) == MstKind::kText) return {};
    return info.MstListItems(masterDb_.get(), masterKey, 0, 1);
}

// If the list holds "13-東京都", the text "13" fails the first test and "13-東" the second; only the
// full entry is converted. Testing for the dash first spares reading the master for plain digits.
// The direct call of fillNames does not depend on setValue signalling a change.
void frmDlgSQLBkn::takeCodeEntry(NumberField *field, const QString &masterKey, const QString &text) {
    // Only a whole entry of the list counts: typed digits stay as they are.
    if (!text.contains(u'-') || !masterItems(masterKey).contains(text)) return;
    field->setValue(CodeOfMasterEntry(text));
    fillNames(field);
}

// Tells the two code fields apart by pointer and writes the name into the text field that goes
// with each. A municipality is looked up together with the prefecture code that stands in the
// dialog at that moment.
void frmDlgSQLBkn::fillNames(NumberField *field) {
    if (!masterDb_) return;
    const clsMstInfo &info = MstInfo();
    const qint32 code = qint32(field->value());
    if (field == fields_.value(QStringLiteral("txtKenCode")))
        fields_.value(QStringLiteral("txtKen"))->setText(info.GetMstList(masterDb_.get(), QStringLiteral("県ｺｰﾄﾞ"), code, 0, 2));
    else if (field == fields_.value(QStringLiteral("txtSikuCode")))
        fields_.value(QStringLiteral("txtSiku"))
            ->setText(info.GetMstList(masterDb_.get(), QStringLiteral("市区町村"), code, qint32(number("txtKenCode")), 2));
}

// Set 1 shows the sale panel alone, set 2 the sale and property panels, and any other number all
// three.
void frmDlgSQLBkn::arrangePanels(int panelSet) {
    casePanel_->setVisible(panelSet != 1 && panelSet != 2);
    salePanel_->setVisible(true);
    propertyPanel_->setVisible(panelSet != 1);
}

bool frmDlgSQLBkn::PrepareForm(int panelSet) {
    condition_ = {};
    jikenNoFrom_.clear();
    jikenNoTo_.clear();
    result_ = kCancelled;
    arrangePanels(panelSet);
    // Opened at the first use and kept until the destructor, so later uses skip this. On failure
    // the caller gets false and ShowForm returns kFailed without showing the dialog.
    if (!masterDb_ && !OpenDatabaseByKind(masterDb_, Folders().mstFolder, DatabaseKind::kMaster, false)) {
        ShowErrorBox(this, ErrorInfo{-1, QStringLiteral("マスタデータベースを開けませんでした。")});
        return false;
    }
    // No condition survives from an earlier use; the name fields are cleared after their codes.
    ClearControls(this, false);
    // Clearing a code can run fillNames, which writes into the name field, so clearing the names
    // first could leave text in them.
    for (const char *name : {"txtKen", "txtSiku"}) fields_.value(QString::fromLatin1(name))->clear();
    PrepareFocusOrder();
    return true;
}

int frmDlgSQLBkn::ShowForm(int panelSet) {
    if (!PrepareForm(panelSet)) return kFailed;
    exec();
    return result_;
}

// Inside the class, text() and number() mean these members, which hide the piece builders of the
// same names above. A name that is not in fields_ gives an empty string and raises no error, so a
// misspelling is easy to miss.
QString frmDlgSQLBkn::text(const QByteArray &name) const {
    const QLineEdit *field = fields_.value(QString::fromLatin1(name));
    return field ? field->text() : QString();
}

// Gives 0 for an unknown name and also for a plain text field, where the cast yields null.
double frmDlgSQLBkn::number(const QByteArray &name) const {
    const auto *field = qobject_cast<NumberField *>(fields_.value(QString::fromLatin1(name)));
    return field ? field->value() : 0;
}

// Hidden panels are read too. PrepareForm clears the dialog beforehand so that entries of an
// earlier use do not come through them.
PropertySearchFields frmDlgSQLBkn::Fields() const {
    auto date = [this](const char *stem, const char *end) {
        const QByteArray s = QByteArray("txt") + stem;
        return EraDateBound{text(s + "Nengo" + end), int(number(s + "Nen" + end)), int(number(s + "Tuki" + end)),
                            int(number(s + "Hi" + end))};
    };
    PropertySearchFields f;
    f.saiban = text("txtSaiban");
    f.sibu = text("txtSibu");
    f.jikenNengoFrom = text("txtJikenNengoFrom");
    f.jikenNenFrom = int(number("txtJikenNenFrom"));
    f.jikenKigoFrom = text("txtJikenKigoFrom");
    f.jikenNoFrom = text("txtJikenNoFrom");
    f.jikenNengoTo = text("txtJikenNengoTo");
    f.jikenNenTo = int(number("txtJikenNenTo"));
    f.jikenKigoTo = text("txtJikenKigoTo");
    f.jikenNoTo = text("txtJikenNoTo");
    f.baikyakuKbn = {text("txtBaikyakuKbn1"), text("txtBaikyakuKbn2"), text("txtBaikyakuKbn3")};
    f.kaisuFrom = qint64(number("txtKaisuFrom"));
    f.kaisuTo = qint64(number("txtKaisuTo"));
    f.baikyakuFrom = date("Baikyaku", "From");
    f.baikyakuTo = date("Baikyaku", "To");
    // Prices stay double: the limit of 999999999999 does not fit 32 bits, but a double still holds
    // every whole yen up to it exactly.
    f.kakakuFrom = number("txtKakakuFrom");
    f.kakakuTo = number("txtKakakuTo");
    f.kenCode = qint32(number("txtKenCode"));
    f.ken = text("txtKen");
    f.sikuCode = qint32(number("txtSikuCode"));
    f.siku = text("txtSiku");
    f.oaza = text("txtOaza");
    f.tantoName = text("txtTantoName");
    f.bknShurui = text("txtBknShurui");
    f.bknRuikei = text("txtBknRuikei");
    f.totiShubetu = text("txtTotiShubetu");
    f.shuekiUmu = text("txtShuekiUmu");
    f.hyokaFrom = date("Hyoka", "From");
    f.hyokaTo = date("Hyoka", "To");
    return f;
}

void frmDlgSQLBkn::confirm() {
    // Comes before Fields() reads the values. When it returns false, the dialog stays open and no
    // condition is built.
    if (!CommitFocusedNumber(this)) return;
    dropDown_->Hide();
    const PropertySearchFields fields = Fields();
    // The eras are read afresh at each confirmation. Without a database the builder gets a null
    // pointer, which it can tell from an empty list.
    const QList<EraRow> eras = masterDb_ ? LoadEraRows(*masterDb_) : QList<EraRow>();
    condition_ = BuildPropertySearchCondition(fields, masterDb_ ? &eras : nullptr);
    // The two case numbers are also kept apart from the condition, as typed. All three results
    // must be set before accept(), because that leads straight into done().
    jikenNoFrom_ = fields.jikenNoFrom;
    jikenNoTo_ = fields.jikenNoTo;
    accept();
}

// accept(), reject() and the close box all end here in Qt, which makes it the one place where the
// outcome is settled.
void frmDlgSQLBkn::done(int result) {
    dropDown_->Hide();
    if (result == QDialog::Accepted) {
        result_ = kConfirmed;
    } else {
        // A cancel and the close box hand back nothing.
        condition_ = {};
        jikenNoFrom_.clear();
        jikenNoTo_.clear();
        result_ = kCancelled;
    }
    FocusOrder().ClearControl();
    // Comes last because the base call ends exec(), after which ShowForm returns result_.
    ScreenDialog::done(result);
}

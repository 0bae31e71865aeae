/*
 * A small tool window that offers a master's items beside an input field and hands the chosen one
 * on through ListEnter. ShowForm stores the database and folder, then LoadList fills the list;
 * later reloads reuse the stored table and division. A double click, the OK button and the Return
 * key all end in enterCurrent. The list is read again after AddItem and after the master screen it
 * opened is destroyed, so changes made there appear.
 */
#include "masters/ui/frmListBox.h"

#include "app/ui/ScreenForm.h"
#include "app/ui/ScreenRegistry.h"
#include "masters/MasterEditor.h"
#include "masters/clsMstInfo.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Sizes below are written in twips and divided by this to get pixels, in whole numbers: 2100 / 15
// is 140 and 200 / 15 is 13.
constexpr int kTwips = 15;

}  // namespace

frmListBox::frmListBox(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmListBox"));
    setWindowTitle(QStringLiteral("マスタ"));
    // Showing the window leaves the active window as it is, so the user can go on typing in the
    // field.
    setAttribute(Qt::WA_ShowWithoutActivating);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstMst"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    addButton_ = new QPushButton(QStringLiteral("逆登録"), this);
    addButton_->setObjectName(QStringLiteral("cmdAdd"));
    auto *master = new QPushButton(QStringLiteral("マスタ表示"), this);
    master->setObjectName(QStringLiteral("cmdMst"));
    // Without this a click on a button would move the keyboard focus from the list to the button.
    for (QPushButton *button : {ok, addButton_, master}) button->setFocusPolicy(Qt::NoFocus);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(ok);
    buttons->addWidget(addButton_);
    buttons->addWidget(master);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(2100 / kTwips, 3240 / kTwips);

    connect(list_, &QListWidget::itemDoubleClicked, this, &frmListBox::enterCurrent);
    connect(ok, &QPushButton::clicked, this, &frmListBox::enterCurrent);
    connect(addButton_, &QPushButton::clicked, this, &frmListBox::AddItemClick);
    connect(master, &QPushButton::clicked, this, [this] {
        auto *screen = qobject_cast<ScreenForm *>(OpenFormByName(QStringLiteral("frmMst")));
        if (!screen) return;
        // Connected before the screen is shown, so that its closing is not missed. The reload uses
        // the table and division held at that moment and finds the current entry again by the part
        // before the first hyphen, "13" for "13-東京都", since the rest may have been edited.
        connect(screen, &QObject::destroyed, this, [this] {
            const QString current = list_->currentItem() ? list_->currentItem()->text() : QString();
            LoadList(tableName_, division_, current.section(u'-', 0, 0));
        });
        screen->ShowForm({folder_, tableName_, false, division_});
    });
    list_->installEventFilter(this);
}

// With no current entry the first one is taken, so after the check for an empty list currentItem()
// is not null. The signal carries the whole item text, including any part after a hyphen.
void frmListBox::enterCurrent() {
    if (list_->count() == 0) return;
    if (!list_->currentItem()) list_->setCurrentRow(0);
    emit ListEnter(list_->currentItem()->text());
}

void frmListBox::ShowForm(SqliteDatabase *db, const QString &folder, const QString &tableName, qint32 division,
                          const QString &text) {
    // Must be set before LoadList, which reads the items through db_.
    db_ = db;
    folder_ = folder;
    show();
    LoadList(tableName, division, text);
}

void frmListBox::LoadList(const QString &tableName, qint32 division, const QString &text) {
    tableName_ = tableName;
    division_ = division;
    setWindowTitle(MstInfo().Key(tableName));
    list_->clear();
    list_->addItems(ListBoxItems(db_, tableName, division));
    if (!text.isEmpty()) {
        for (int i = 0; i < list_->count(); ++i) {
            const QString item = list_->item(i)->text();
            // The hyphen is part of the comparison so that "1" does not select "13-東京都". The first
            // match wins; without one no row is selected here.
            if (item == text || item.startsWith(text + u'-')) {
                list_->setCurrentRow(i);
                break;
            }
        }
    }
    addButton_->setVisible(MstInfo().KbnMstCode(tableName) != MstKind::kFixed);
}

// Places the window under the field, or at its right edge. A field wider than 126 pixels sets the
// width: 200 gives 213; narrower ones get 140.
void frmListBox::SetPos(QWidget *field, bool toTheRight) {
    if (!field) return;
    const QPoint topLeft = field->mapToGlobal(QPoint(0, 0));
    int width = 2100 / kTwips;
    if (field->width() > 1900 / kTwips) width = field->width() + 200 / kTwips;
    resize(width, height());
    QPoint position = toTheRight ? topLeft + QPoint(field->width(), 0) : topLeft + QPoint(0, field->height());
    const QScreen *screen = field->screen() ? field->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    // Below the field there must be 200 pixels left: on a screen 1080 high, a field ending below
    // 880 gets the list above it instead. The position to the right is not adjusted.
    if (!toTheRight && topLeft.y() + field->height() > screenHeight - 3000 / kTwips) position.setY(topLeft.y() - height());
    move(position);
}

void frmListBox::SetColor(unsigned int vbColor) {
    // The red part is in the lowest byte and blue in the third, so 0x800000 becomes red 0, green
    // 0, blue 128.
    const QColor color(vbColor & 0xFF, (vbColor >> 8) & 0xFF, (vbColor >> 16) & 0xFF);
    // White text on the list's colour, the chosen entry the other way round, as the dialogs'
    // drop-down lists show theirs: black text on the dark blue could hardly be read.
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::HighlightedText, color);
    list_->setPalette(palette);
}

void frmListBox::AddItem(const QString &value) {
    AddListBoxItem(db_, tableName_, division_, value);
    // Reloaded whether or not a row was added. The part before the first comma is selected, so
    // "13,東京都" selects the entry "13-東京都" if it is listed.
    LoadList(tableName_, division_, value.section(u',', 0, 0));
}

bool frmListBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterCurrent();
            // Returning true ends the key press here, so the list does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

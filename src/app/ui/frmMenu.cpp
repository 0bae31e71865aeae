/*
 * Builds the main menu from one static table and opens the screen behind whichever panel is
 * clicked. The constructor turns each table entry into a label whose object name carries the panel
 * number; the event filter reads that number back on a left click and passes it to ClickPanel,
 * which looks the entry up and opens its screen or wizard. ShowForm stores the data folder that
 * ClickPanel hands on, so it has to run before a panel is clicked.
 */
#include "app/ui/frmMenu.h"


#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "exchange/ui/WizardFrame.h"
#include "foundation/FolderSettings.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The panel number links the label's name, the table lookup and the special case in ClickPanel. It
// must be unique, because the lookup stops at the first match.
struct PanelDefinition {
    int panel;
    const char *caption;
    const char *screen;
    bool analysisArguments;  // opened with 1, 1 and the folder
};

// Panels are shown in the order listed, not by number: the first group runs 0, 13, 16, 15.
struct GroupDefinition {
    const char *heading;
    std::vector<PanelDefinition> panels;
};

// Built on the first call and never changed afterwards, so pointers to its entries stay valid
// until the program ends.
const std::vector<GroupDefinition> &groups() {
    static const std::vector<GroupDefinition> table = {
        {"データを入力します。",
         {{0, "表題の入力", "frmF10", false},
          {13, "事件データの入力", "frmH00", false},
          {16, "データを表示します（この画面からも入力できます）", "frmH00", false},
          {15, "桁数や端数処理などの設定", "frmF30", false}}},
        {"集計を行います",
         {{1, "担当者別管理", "frmS10", true}, {2, "発生状況の分析", "frmS20", true}, {3, "売却状況の分析", "frmS30", true}}},
        {"評価書項目の分析を行います",
         {{4, "標準画地の価格", "frmB10", true},
          {5, "土地の市場性修正率", "frmB20", true},
          {6, "建物の原価・耐用年数・市場性修正率等", "frmB30", true},
          {7, "マンション", "frmB40", true},
          {8, "地代", "frmB50", true},
          {9, "建物賃料", "frmB60", true}}},
        {"データをインポート／エクスポートします",
         {{10, "ソルバト評価システムからのインポート", "frmWizImportMDB", false},
          {11, "フロッピーディスク等によるインポート（CSV形式）", "frmWizImportCSV", false},
          {12, "フロッピーディスク等によるエクスポート（CSV形式）", "frmWizExportCSV", false}}},
    };
    return table;
}

// Gives null for a number no entry has, such as 14; ClickPanel then does nothing.
const PanelDefinition *definitionOf(int panel) {
    for (const GroupDefinition &group : groups())
        for (const PanelDefinition &definition : group.panels)
            if (definition.panel == panel) return &definition;
    return nullptr;
}

// The prefix is six characters long, and eventFilter depends on that length when it cuts the
// number out again.
QString panelName(int panel) { return QStringLiteral("Panel_%1").arg(panel); }

}  // namespace

frmMenu::frmMenu(QWidget *parent) : ScreenForm(QStringLiteral("frmMenu"), QStringLiteral("メインメニュー"), parent) {
    auto *toolBar = new QToolBar(this);
    auto *back = toolBar->addAction(QStringLiteral("戻る"));
    back->setObjectName(QStringLiteral("ID_戻る"));
    connect(back, &QAction::triggered, this, &QWidget::close);

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 16, 24, 16);
    pageLayout->setSpacing(6);
    for (const GroupDefinition &group : groups()) {
        auto *heading = new QLabel(QString::fromUtf8(group.heading), page);
        QFont headingFont = heading->font();
        headingFont.setPointSize(headingFont.pointSize() + 3);
        headingFont.setBold(true);
        heading->setFont(headingFont);
        heading->setContentsMargins(0, 12, 0, 4);
        pageLayout->addWidget(heading);
        for (const PanelDefinition &definition : group.panels) {
            auto *panel = new QLabel(QStringLiteral("・") + QString::fromUtf8(definition.caption), page);
            panel->setObjectName(panelName(definition.panel));
            panel->setCursor(Qt::PointingHandCursor);
            panel->setContentsMargins(28, 4, 0, 4);
            // A QLabel has no clicked signal, so hovering and clicks are caught by this form's
            // eventFilter.
            panel->installEventFilter(this);
            pageLayout->addWidget(panel);
        }
    }
    pageLayout->addStretch();

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page follow the width of the view; the scroll area also takes ownership of the
    // page, which was created without a parent.
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(scroll);
}

void frmMenu::ShowForm(const QVariantList &arguments) {
    // Without arguments the folder comes from the settings; otherwise the first argument is the
    // folder.
    folder_ = arguments.isEmpty() ? Folders().datFolder : arguments.first().toString();
    ScreenForm::ShowForm(arguments);
}

// The search is recursive, so it reaches labels nested in the scrolled page; an unknown number
// gives null.
QLabel *frmMenu::Panel(int panel) const { return findChild<QLabel *>(panelName(panel)); }

void frmMenu::ClickPanel(int panel) {
    const PanelDefinition *definition = definitionOf(panel);
    if (!definition) return;
    // Marks the panel as used before the registration check, so one whose screen is not registered
    // is coloured too. Nothing here resets the colour.
    if (QLabel *label = Panel(panel)) label->setStyleSheet(QStringLiteral("color: #C8A000;"));
    const QString screen = QString::fromUtf8(definition->screen);
    if (!IsScreenRegistered(screen)) {
        ShowMessage(this, {QMessageBox::Information, QString(), QStringLiteral("開発中..."), QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    QWidget *opened = OpenFormByName(screen);
    // A wizard is modal over the main window and goes when it closes.
    if (auto *wizard = qobject_cast<WizardFrame *>(opened)) {
        // The flag has to be passed along, since changing the parent without it would embed the
        // wizard as a plain child widget.
        wizard->setParent(window(), Qt::Dialog);
        wizard->ShowForm(folder_);
        delete wizard;
        return;
    }
    auto *window = qobject_cast<ScreenForm *>(opened);
    if (!window) return;
    QVariantList arguments;
    // The order of arguments matters to the receiving screen: panel 4 passes 1, 1, folder; panel
    // 13 passes only the folder; panel 16 passes folder, true.
    if (definition->analysisArguments) arguments << 1 << 1;
    arguments << folder_;
    if (panel == 16) arguments << true;  // the case list opens with its search dialog
    window->ShowForm(arguments);
}

bool frmMenu::eventFilter(QObject *watched, QEvent *event) {
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label || !label->objectName().startsWith(QLatin1String("Panel_"))) return ScreenForm::eventFilter(watched, event);
    // Hover events only change the font and then go on to the base class, so the label still
    // receives its normal handling.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        QFont font = label->font();
        font.setBold(event->type() == QEvent::Enter);
        label->setFont(font);
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // "Panel_13" gives 13. Returning true ends the handling of the release here.
        ClickPanel(label->objectName().mid(6).toInt());
        return true;
    }
    return ScreenForm::eventFilter(watched, event);
}

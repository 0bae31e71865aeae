/*
 * Imports appraisal reports from another system's data folder: the user picks a source, ticks
 * reports in a list that a search can narrow, and names a destination. ListReports reads the
 * source into reports_ and shows one row per entry, and RunWizard pairs rows and entries by index,
 * so the two must stay in step. job_ has the source open only during a listing or a run. masterDb_
 * stays open for the window's life and serves the search fields' drop-downs and the era table.
 */
#include "exchange/ui/frmWizImportMDB.h"

#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenParts.h"
#include "cases/ui/DropDownHelp.h"
#include "exchange/ui/CheckListTicks.h"
#include "masters/clsMstInfo.h"
#include "data/MduDBCom.h"
#include "foundation/AppSettingsStore.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "masters/EraTable.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

frmWizImportMDB::frmWizImportMDB(QWidget *parent)
    : WizardFrame(QStringLiteral("frmWizImportMDB"), QStringLiteral("評価書のインポートウィザード"),
                  QStringLiteral("ソルバト評価書システムのデータをインポートします"), WizardDirection::Import, parent) {
    // Steps 1 and 3 are laid out by hand, but their fields still come from MakeFolderField,
    // without which Folder would give an empty string for both roles.
    auto *first = new QVBoxLayout(StepPage(1));
    first->addWidget(new QLabel(QStringLiteral("競売評価書のデータの場所："), StepPage(1)));
    first->addWidget(MakeFolderField(WizardFolderRole::Source));
    first->addWidget(MakeNote(StepPage(1), QStringLiteral("規定値では、C:\\Quorvel\\Sorvat\\Data\\○○○")));
    first->addStretch();

    (new QVBoxLayout(StepPage(2)))->addWidget(buildListStep());

    auto *third = new QVBoxLayout(StepPage(3));
    third->addWidget(new QLabel(QStringLiteral("保存先フォルダを指定します。"), StepPage(3)));
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("フォルダ："), StepPage(3)));
    line->addWidget(MakeFolderField(WizardFolderRole::Destination), 1);
    third->addLayout(line);
    third->addStretch();

    // Only a folder chosen by browsing is listed at once. A typed one is read when step 2 is
    // entered or cmdView is clicked.
    connect(this, &WizardFrame::folderBrowsed, this, [this](WizardFolderRole role) {
        if (role == WizardFolderRole::Source) ListReports();
    });

    // The search fields offer their masters below them.
    OpenDatabaseByKind(masterDb_, QStringLiteral("M"), DatabaseKind::kMaster, false);
    dropDown_ = new DropDownHelp(this, this);
    // The field's name decides its master: txtCaseFromEra ends in Era and gets 和暦, txtCaseToSymbol
    // gets 事件記号, while txtCaseFromYear matches nothing and gets no drop-down. The fields must
    // exist by now, so step 2 is built earlier.
    for (auto it = searchFields_.cbegin(); it != searchFields_.cend(); ++it) {
        const QString &name = it.key();
        const QString master = name == QLatin1String("txtCourt")    ? QStringLiteral("裁判所")
                               : name == QLatin1String("txtBranch") ? QStringLiteral("支部")
                               : name.endsWith(QLatin1String("Era")) ? QStringLiteral("和暦")
                               : name.endsWith(QLatin1String("Symbol")) ? QStringLiteral("事件記号")
                                                                         : QString();
        if (master.isEmpty()) continue;
        // The items are asked for when the function is called, not here, so master is captured by
        // value to outlive the loop. Without a master database the list is empty.
        dropDown_->Attach(it.value(), [this, master] {
            return masterDb_ ? MstInfo().MstListItems(masterDb_.get(), master, 0, 1) : QStringList();
        });
    }
}

// Only the master database is closed here; ListReports and RunWizard each close the source
// themselves.
frmWizImportMDB::~frmWizImportMDB() { CloseDatabase(masterDb_, false); }

// Creates the list, the count label and the tick buttons that ListReports uses without checking,
// so it has to run before any listing.
QWidget *frmWizImportMDB::buildListStep() {
    auto *step = new QWidget(StepPage(2));
    auto *layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    // Adds each button to the row as it is made, so the order of the calls below is the order on
    // screen.
    auto button = [step, buttons](const char *name, const QString &text) {
        auto *made = new QPushButton(text, step);
        made->setObjectName(QString::fromLatin1(name));
        made->setAutoDefault(false);
        buttons->addWidget(made);
        return made;
    };
    connect(button("cmdView", QStringLiteral("表示(&V)")), &QPushButton::clicked, this, &frmWizImportMDB::ListReports);
    connect(button("cmdSearch", QStringLiteral("検索(&S)...")), &QPushButton::clicked, this, [this] { showSearch(true); });
    QPushButton *all = button("cmdSelectAll", QStringLiteral("全て選択(&A)"));
    QPushButton *toggle = button("cmdToggle", QStringLiteral("選択の切替(&S)"));
    QPushButton *none = button("cmdSelectNone", QStringLiteral("選択の解除(&X)"));
    tickButtons_ = {all, toggle, none};
    buttons->addStretch();
    count_ = new QLabel(QStringLiteral("0件"), step);
    count_->setObjectName(QStringLiteral("lblCount"));
    buttons->addWidget(count_);
    layout->addLayout(buttons);

    // Index 0 is the list and index 1 the search panel; showSearch and cmdFind switch by these
    // numbers.
    listOrSearch_ = new QStackedWidget(step);
    list_ = new QTreeWidget(listOrSearch_);
    CheckListTicks::Connect(list_, all, toggle, none);
    list_->setObjectName(QStringLiteral("lvwList"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // The labels follow the same column order as the values and the width table in ListReports, so
    // a change of columns has to be made in all three.
    list_->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("種類"), QStringLiteral("場所"), QStringLiteral("更新日時"),
                            QStringLiteral("裁判所"), QStringLiteral("事件番号"), QStringLiteral("評価日"), QStringLiteral("場所"),
                            QStringLiteral("更新日時")});
    // The place and time of the hidden columns 3 and 4 are shown again at the end.
    list_->setColumnHidden(kPlace, true);
    list_->setColumnHidden(kUpdated, true);
    listOrSearch_->addWidget(list_);
    listOrSearch_->addWidget(buildSearchPanel());
    layout->addWidget(listOrSearch_, 1);
    // Nothing is listed yet; ListReports enables these once there are rows.
    for (QPushButton *tick : std::as_const(tickButtons_)) tick->setEnabled(false);
    return step;
}

QWidget *frmWizImportMDB::buildSearchPanel() {
    auto *panel = new QWidget(listOrSearch_);
    panel->setObjectName(QStringLiteral("picSearch"));
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("検索条件を入力してください。"), panel));
    auto *grid = new QGridLayout;
    const int wide = fontMetrics().horizontalAdvance(QStringLiteral("あ"));
    // Registers each field under its object name. The drop-downs and filter find it by that name,
    // and filter expects a field for each name it asks for, so a renamed field has to be renamed
    // there too.
    auto field = [this, panel, wide](const QString &name, int width) {
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(name);
        // The width is counted in full-width characters: with a character 14 pixels wide, a field
        // of 4 measures 68 pixels.
        edit->setFixedWidth(wide * width + 12);
        searchFields_.insert(name, edit);
        return edit;
    };
    auto strip = [panel](std::initializer_list<QWidget *> parts) {
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        for (QWidget *part : parts) row->addWidget(part);
        row->addStretch();
        return row;
    };
    auto text = [panel](const QString &caption) { return new QLabel(caption, panel); };
    int row = 0;
    grid->addWidget(text(QStringLiteral("裁判所：")), row, 0, Qt::AlignRight);
    // The caption and its fields share a row; the counter moves on only with the second of the two
    // calls.
    grid->addLayout(strip({field(QStringLiteral("txtCourt"), 12)}), row++, 1);
    grid->addWidget(text(QStringLiteral("本庁／支部：")), row, 0, Qt::AlignRight);
    grid->addLayout(strip({field(QStringLiteral("txtBranch"), 10)}), row++, 1);
    // Builds one end of the range from a prefix: txtCaseFrom gives txtCaseFromEra,
    // txtCaseFromYear, txtCaseFromSymbol and txtCaseFromNumber. The fixed captions between them
    // are not registered.
    auto caseBound = [&](const QString &prefix) {
        return QList<QWidget *>{field(prefix + QStringLiteral("Era"), 4), field(prefix + QStringLiteral("Year"), 2), text(QStringLiteral("年")),
                                field(prefix + QStringLiteral("Symbol"), 4), text(QStringLiteral("第")),
                                field(prefix + QStringLiteral("Number"), 5), text(QStringLiteral("号"))};
    };
    auto dateBound = [&](const QString &prefix) {
        return QList<QWidget *>{field(prefix + QStringLiteral("Era"), 4), field(prefix + QStringLiteral("Year"), 2), text(QStringLiteral("年")),
                                field(prefix + QStringLiteral("Month"), 2), text(QStringLiteral("月")),
                                field(prefix + QStringLiteral("Day"), 2), text(QStringLiteral("日"))};
    };
    // Puts both ends on one line with ～ between them. The parts become children of the panel when
    // they are made, so the lists only carry pointers.
    auto range = [&](const QList<QWidget *> &from, const QList<QWidget *> &to) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        for (QWidget *part : from) line->addWidget(part);
        line->addWidget(text(QStringLiteral("～")));
        for (QWidget *part : to) line->addWidget(part);
        line->addStretch();
        return line;
    };
    grid->addWidget(text(QStringLiteral("事件番号：")), row, 0, Qt::AlignRight);
    grid->addLayout(range(caseBound(QStringLiteral("txtCaseFrom")), caseBound(QStringLiteral("txtCaseTo"))), row++, 1);
    grid->addWidget(text(QStringLiteral("評価日：")), row, 0, Qt::AlignRight);
    grid->addLayout(range(dateBound(QStringLiteral("txtAppraisalFrom")), dateBound(QStringLiteral("txtAppraisalTo"))), row++, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    auto *find = new QPushButton(QStringLiteral("検索開始(&F)"), panel);
    find->setObjectName(QStringLiteral("cmdFind"));
    auto *back = new QPushButton(QStringLiteral("戻る"), panel);
    back->setObjectName(QStringLiteral("cmdSearchBack"));
    for (QPushButton *b : {find, back}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(find, &QPushButton::clicked, this, [this] {
        // The flag has to be set before the listing, which reads it to decide whether the
        // conditions apply.
        searching_ = true;
        listOrSearch_->setCurrentIndex(0);
        ListReports();
    });
    // Returns to the list without reading it again, so the rows shown stay until the next listing.
    connect(back, &QPushButton::clicked, this, [this] { showSearch(false); });
    return panel;
}

// The base version comes first, since it may fill the source from the template, and only a source
// still empty is replaced. If no path is stored for the other system, the field stays empty.
void frmWizImportMDB::Prepare(const QString &folder) {
    WizardFrame::Prepare(folder);
    // With nothing remembered, the appraisal-report system's own data folder.
    if (Folder(WizardFolderRole::Source).isEmpty()) {
        const QString sibling = GetSettingFor(QStringLiteral("Quorvel"), QStringLiteral("QvSorvat"), QStringLiteral("AppPath"), QString());
        if (!sibling.isEmpty()) SetFolder(WizardFolderRole::Source, AddPathSeparator(sibling) + QStringLiteral("Dat/"));
    }
}

// Leaving the panel drops the search, so the next listing shows all reports. Opening it does not
// start one: searching_ is set by cmdFind alone, and a search already in force stays until the
// panel is left with 戻る.
void frmWizImportMDB::showSearch(bool shown) {
    listOrSearch_->setCurrentIndex(shown ? 1 : 0);
    if (!shown) searching_ = false;
    if (shown)
        if (QLineEdit *first = searchFields_.value(QStringLiteral("txtCourt"))) first->setFocus();
}

// Collects the conditions as typed, with outer spaces removed. Years, months and days become
// numbers, while the case numbers and symbols stay text.
AppraisalReportFilter frmWizImportMDB::filter() const {
    auto text = [this](const char *name) { return searchFields_.value(QString::fromLatin1(name))->text().trimmed(); };
    // The normalization turns full-width digits into plain ones before the conversion, so １２ gives
    // 12. An empty field, or one that is not a number, gives 0.
    auto number = [&text](const char *name) { return text(name).normalized(QString::NormalizationForm_KC).toInt(); };
    AppraisalReportFilter made;
    made.court = text("txtCourt");
    made.branch = text("txtBranch");
    made.caseFromEra = text("txtCaseFromEra");
    made.caseFromYear = number("txtCaseFromYear");
    made.caseToEra = text("txtCaseToEra");
    made.caseToYear = number("txtCaseToYear");
    made.symbolFrom = text("txtCaseFromSymbol");
    made.symbolTo = text("txtCaseToSymbol");
    made.numberFrom = text("txtCaseFromNumber");
    made.numberTo = text("txtCaseToNumber");
    made.appraisalFromEra = text("txtAppraisalFromEra");
    made.appraisalFromYear = number("txtAppraisalFromYear");
    made.appraisalFromMonth = number("txtAppraisalFromMonth");
    made.appraisalFromDay = number("txtAppraisalFromDay");
    made.appraisalToEra = text("txtAppraisalToEra");
    made.appraisalToYear = number("txtAppraisalToYear");
    made.appraisalToMonth = number("txtAppraisalToMonth");
    made.appraisalToDay = number("txtAppraisalToDay");
    return made;
}

// Reads the source afresh and rebuilds the rows, so earlier ticks are lost and each listed report
// starts ticked. An empty or missing source leaves an empty list, a count of 0件 and disabled tick
// buttons.
void frmWizImportMDB::ListReports() {
    list_->clear();
    reports_.clear();
    const QString source = Folder(WizardFolderRole::Source);
    ErrorInfo error;
    // A folder without the database lists nothing.
    if (!source.isEmpty() && QFile::exists(AppraisalImportJob::SourceFile(source))) {
        // The reports are read only if the source opened. It is closed in either case, so the job
        // is ready for the next listing or the run.
        if (!job_.OpenSource(source, &error) || !job_.ListReports(&reports_, &error)) ShowErrorBox(this, error);
        job_.CloseSource();
    }
    // The era rows are needed only to test the conditions, so they are loaded just for a search.
    const QList<EraRow> eras = searching_ && masterDb_ ? LoadEraRows(*masterDb_) : QList<EraRow>();
    const AppraisalReportFilter search = filter();
    QList<AppraisalReport> shown;
    for (const AppraisalReport &report : std::as_const(reports_)) {
        if (searching_ && !search.Passes(report, eras)) continue;
        auto *item = new QTreeWidgetItem(list_, {report.name, report.kind, report.place, report.updated, report.court, report.caseNumber,
                                                 report.appraisalDate, report.place, report.updated});
        item->setCheckState(kName, Qt::Checked);
        item->setData(kName, Qt::UserRole, report.code);
        shown.append(report);
    }
    // Cut down to the rows shown, so that indexes match. If five reports are read and the second
    // fails the search, row 1 of the list and reports_.at(1) are both the third one read.
    reports_ = shown;
    // Columns at least their usual widths, wider when a court's name needs it.
    const int widths[] = {2000, 1500, 0, 0, 1500, 2400, 2000, 1500, 1500};
    for (int column = 0; column < list_->columnCount(); ++column) {
        if (list_->isColumnHidden(column)) continue;
        list_->resizeColumnToContents(column);
        // The table's 2000 gives at least 133 pixels and its 2400 at least 160; wider contents
        // win. The zeros belong to the two hidden columns, which are passed over above.
        list_->setColumnWidth(column, std::max(list_->columnWidth(column), widths[column] / 15));
    }
    count_->setText(QStringLiteral("%1件").arg(reports_.size()));
    for (QPushButton *tick : std::as_const(tickButtons_)) tick->setEnabled(!reports_.isEmpty());
}

// Entering step 2 from either side reads the source again, so coming back from step 3 ticks
// everything anew.
void frmWizImportMDB::EnterStep(int step) {
    if (step == 2) ListReports();
}

// Counts the rows after any search, so a search that finds nothing stops the start in the shared
// check of the items.
int frmWizImportMDB::ListedCount() const { return list_->topLevelItemCount(); }

int frmWizImportMDB::TickedCount() const { return CheckListTicks::Ticked(list_); }

// The database file may have gone since it was listed, so it is looked for once more before the
// run.
bool frmWizImportMDB::CheckBeforeRun() {
    const QString source = Folder(WizardFolderRole::Source);
    if (!QFile::exists(AppraisalImportJob::SourceFile(source))) {
        ShowWarning(this, AddPathSeparator(source) + QStringLiteral("にはファイルが存在しません。"));
        return false;
    }
    return true;
}

// Collects the reports of the ticked rows by index, bounded by both the list and reports_. Reports
// that a search left out are in neither, so they are not imported.
void frmWizImportMDB::RunWizard(WizardProgress &progress) {
    QList<AppraisalReport> chosen;
    for (int index = 0; index < list_->topLevelItemCount() && index < reports_.size(); ++index)
        if (CheckListTicks::IsTicked(list_, index)) chosen.append(reports_.at(index));
    progress.Begin(int(chosen.size()));
    ErrorInfo error;
    AppraisalImportJob::Outcome outcome;
    // The import is tried only when the source opened; either failure leaves its reason in the
    // same error.
    const bool done = job_.OpenSource(Folder(WizardFolderRole::Source), &error) &&
                      job_.Import(
                          Folder(WizardFolderRole::Destination), chosen,
                          [&progress](int, const QString &caseNumber) {
                              // The break is asked about before the item is announced, so an item
                              // that is not begun neither moves the bar nor shows its message.
                              if (progress.Breaking()) return false;
                              progress.Step(caseNumber + QStringLiteral(" を取り込んでいます..."));
                              return true;
                          },
                          &outcome, &error);
    // Runs after success, failure and break alike, and before the error box, so the source is not
    // kept open while the box waits.
    job_.CloseSource();
    // The cases imported before an error stay; the error is told before the end message.
    if (!done) ShowErrorBox(this, error);
}

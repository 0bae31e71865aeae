/*
 * Makes one widget from a screen name on the command line, lets its events run and saves a grab of
 * it as PNG. Run tries the table of hand-built samples first, then the entry screens, the analysis
 * screens and last the other registered screens. Whichever way matches fills the same pointer, so
 * showing, paging, triggering and saving follow once for all of them. The factories take no
 * arguments: Run has to store the folder of --data-folder before it calls one. Sample data lies in
 * static temporary folders, which outlive the factory that fills them, so the widget it returns
 * still has its files.
 */
#include "app/ui/ScreenshotRenderer.h"

#include "analysis/PropertyPickerModel.h"
#include "analysis/ui/frmDlgListBkn.h"
#include "analysis/ui/frmDlgSQLBkn.h"
#include "maintenance/BackupSet.h"
#include "maintenance/ui/FrmBackupRestore.h"
#include "maintenance/ui/FrmVerCheck.h"
#include "masters/ui/frmFdRead.h"
#include "grid/SpreadCellFormat.h"
#include "grid/ui/ClaSpread.h"
#include "grid/ui/GridPrintSnapshot.h"
#include "grid/ui/frmPreviewSpr.h"
#include "analysis/AnalysisScreenDefinition.h"
#include "analysis/ui/AnalysisScreen.h"
#include "exchange/ui/FrmMigration.h"
#include "exchange/ui/WizardFrame.h"
#include "app/ui/WizardScreenshot.h"
#include "grid/ui/SpreadView.h"
#include "app/ui/ScreenForm.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmOptions.h"
#include "app/ui/frmSplash.h"
#include "cases/ui/frmH00.h"
#include "data/MduDBCom.h"
#include "data/OptionsStore.h"
#include "data/RepairCompact.h"
#include "entry/EntrySampleCase.h"
#include "entry/EntryScreenDefinition.h"
#include "cases/ui/frmDlgBukken.h"
#include "cases/ui/frmDlgJiken.h"
#include "app/ui/NumberField.h"
#include "entry/BukkenKinds.h"
#include "maintenance/ui/FrmFileCopy.h"
#include "entry/KobetuBreakdown.h"
#include "entry/ui/EntryScreen.h"
#include "entry/ui/frmDlgKobetu.h"
#include "foundation/Cp932.h"
#include "foundation/FolderSettings.h"
#include "foundation/PathRoutines.h"
#include "foundation/clsOption.h"
#include "maintenance/DataFolders.h"
#include "masters/MstDatabase.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace {

using ScreenFactory = std::function<std::unique_ptr<QWidget>()>;

// The folder named by --data-folder, with its separator; empty when none was given.
QString &givenDataFolder() {
    // Shared by Run, which writes through the returned reference, and the factories, which read
    // it. The value is ready only once Run has added the separator.
    static QString folder;
    return folder;
}

// The folder a screen of case data shows: the one given, else a temporary one of its own. A
// folder given is named in the picture, so the same folder gives the same picture every time.
QString caseDataFolder(QTemporaryDir &ownFolder) {
    // QTemporaryDir gives its path without a closing separator, so one is added here; the given
    // folder has had its own since Run.
    return givenDataFolder().isEmpty() ? ownFolder.path() + u'/' : givenDataFolder();
}

// The first case of the folder; a folder without cases is given the sample case first.
qint32 sampleOrFirstCase(const QString &folder) {
    // 0 means that no case was found, so a real case is expected to have another code.
    qint32 first = 0;
    {
        // The inner block ends the statement and the connection before WriteSampleEntryCase works
        // on the same folder.
        DatabasePtr db;
        // A database that cannot be opened gives 0 at once, and no sample case is written then.
        if (!OpenDatabaseByKind(db, folder, DatabaseKind::kCase, true)) return 0;
        SqliteStatement query = db->prepare(QStringLiteral("SELECT MIN(F_CODE) FROM T_JIKEN"));
        // MIN over an empty table still gives one row, holding NULL; read as 0, it leads to the
        // sample case below.
        if (query.step()) first = static_cast<qint32>(query.integer(0));
        CloseDatabase(db, false);
    }
    return first != 0 ? first : WriteSampleEntryCase(folder);
}

// Picture name to the function that builds its widget. The table is made on the first call, but a
// widget only when its entry is called, so listing the names opens no screen.
const std::map<QString, ScreenFactory> &factories() {
    static const std::map<QString, ScreenFactory> table = {
        {QStringLiteral("ClaSpread"), [] {
             // A sample grid with a cell of every kind the lists use.
             auto grid = std::make_unique<SpreadView>();
             // Only the handle through which the grid is filled: it ends with this function, while
             // the grid is handed to the caller.
             ClaSpread spread;
             spread.StartObject(grid.get());
             spread.SetMaxCols(6);
             spread.SetMaxRows(6);
             const QStringList titles{"印", "所在", "価格", "並べ替え", "評価日", "入力画面"};
             // The titles go into row 0, above the data rows 1 to 6. Columns count from 1 and the
             // list from 0, hence col - 1.
             for (int col = 1; col <= 6; ++col) spread.SetCellText(col, 0, titles.at(col - 1));
             // With kAll as the row, a cell type is set for the whole column; the same constant as
             // the column, further down, takes in a whole row.
             spread.SetupCellTypeCheck(1, ClaSpread::kAll, true);
             spread.SetupCellTypeEdit(2, ClaSpread::kAll, SpreadAlignLeft, 60, SpreadCharSetAny, SpreadCaseAsTyped);
             spread.SetupCellTypeFloat(3, ClaSpread::kAll, SpreadAlignRight, QStringLiteral("999999999999"),
                                       QStringLiteral("0"), 0, true, true);
             spread.SetupCellTypeCombo(4, ClaSpread::kAll, QStringLiteral("0-昇順\t1-降順"), false);
             spread.SetupCellTypeDate(5, ClaSpread::kAll, SpreadAlignCenter, true, SpreadDateYMD, QStringLiteral("/"));
             spread.SetupCellTypeButton(6, ClaSpread::kAll, QStringLiteral("開く"));
             const QStringList places{"東京都港区芝公園四丁目", "大阪府大阪市北区梅田一丁目", "愛知県名古屋市中区栄三丁目",
                                      "福岡県福岡市博多区博多駅前", "北海道札幌市中央区北一条西", "宮城県仙台市青葉区一番町"};
             for (long row = 1; row <= 6; ++row) {
                 spread.SetCellValue(1, row, row % 2);
                 spread.SetCellText(2, row, places.at(row - 1));
                 // Row 1 gets 12840000 and row 6 gets 75340000, both within the bounds set for the
                 // column.
                 spread.SetCellValue(3, row, 12500000.0 * row + 340000);
                 spread.SetCellCboSelIndex(4, row, row % 2);
                 // The months run from 4 to 9, so row 1 reads 2024/4/15 and the month never needs
                 // a second digit.
                 spread.SetCellText(5, row, QStringLiteral("2024/%1/15").arg(row + 3));
             }
             spread.SetCellLock(ClaSpread::kAll, 6, true);
             spread.SetCellBackColor(ClaSpread::kAll, 6, 0xE0E0E0);
             spread.SetCellForeColor(3, 2, 0x0000FF);
             // Has to follow the filling of the cells, since the widths go by their texts, and to
             // precede the resize below, which reads the total width.
             for (long col = 1; col <= 6; ++col) spread.SetMaxTextColWidth(col);
             spread.MoveActiveCell(2, 3);
             // MaxWidth and MaxHeight are in twips; the division turns them into pixels, and 4
             // pixels are added each way.
             grid->resize(int(spread.MaxWidth() / SpreadView::kTwipsPerPixel) + 4,
                          int(spread.MaxHeight() / SpreadView::kTwipsPerPixel) + 4);
             return std::unique_ptr<QWidget>(std::move(grid));
         }},
        {QStringLiteral("frmPreviewSpr"), [] {
             // The preview of a wide list of standard lots, two column bands across.
             GridPrintSnapshot list;
             const QStringList titles{"No", "所在", "地番", "地積(㎡)", "単価(円/㎡)", "価格(円)", "評価日", "用途地域"};
             // Three rounds of eight titles make 24 columns. The first round keeps the plain
             // titles, the later ones add their number, as in 所在2 and 所在3.
             for (int band = 0; band < 3; ++band)
                 for (const QString &title : titles) list.AddColumn(band == 0 ? title : title + QString::number(band + 1), 1400);
             const QStringList places{"東京都港区芝公園四丁目", "大阪府大阪市北区梅田一丁目", "愛知県名古屋市中区栄三丁目"};
             for (int row = 1; row <= 60; ++row) {
                 // Both lists grow by eight in each band and must stay in step with the columns
                 // added above: 24 texts and 24 alignments a row.
                 QStringList texts;
                 QList<int> aligns;
                 for (int band = 0; band < 3; ++band) {
                     // Row 1 reads 1, the Osaka address (index 1 % 3), 101番1, 121.50, 316,000,
                     // 38,236,000 and 2024/04/02. The price is the unit price times 120 + row,
                     // without the half square metre of the area column. The day, 1 + row % 28,
                     // stays within 1 to 28.
                     texts << QString::number(row) << places.at(row % 3) << QStringLiteral("%1番%2").arg(100 + row).arg(row % 7)
                           << QLocale(QLocale::Japanese).toString(120.5 + row, 'f', 2)
                           << QLocale(QLocale::Japanese).toString(315000 + 1000 * row)
                           << QLocale(QLocale::Japanese).toString(qint64(315000 + 1000 * row) * (120 + row))
                           << QStringLiteral("2024/04/%1").arg(1 + row % 28, 2, 10, QLatin1Char('0')) << QStringLiteral("第一種住居地域");
                     aligns << SpreadAlignRight << SpreadAlignLeft << SpreadAlignLeft << SpreadAlignRight << SpreadAlignRight
                            << SpreadAlignRight << SpreadAlignCenter << SpreadAlignLeft;
                 }
                 list.AddRow(texts, aligns);
             }
             auto preview = std::make_unique<frmPreviewSpr>();
             // The unique_ptr owns the preview. With this attribute on, Qt would delete it on
             // closing and the pointer would delete it a second time.
             preview->setAttribute(Qt::WA_DeleteOnClose, false);
             preview->Show_Form(list, QStringLiteral("標準画地一覧表"));
             preview->resize(1000, 760);
             return std::unique_ptr<QWidget>(std::move(preview));
         }},
        {QStringLiteral("frmDlgKobetu"), [] {
             // An individual difference of a lot, broken down by street and lot conditions: in a
             // folder given, that of the sample case's land (0.95), else a -10 % of a lot of its own.
             static QTemporaryDir sampleFolder;
             const QString folder = caseDataFolder(sampleFolder);
             const bool ofSampleCase = !givenDataFolder().isEmpty();
             // Without a folder given, the lines are stored under case code 1 in the temporary
             // folder, and no case is written for them.
             const qint32 caseCode = ofSampleCase ? sampleOrFirstCase(folder) : 1;
             CreateMstDatabase(Folders().mstFolder);
             struct Line {
                 // 0 marks a line that goes on under the condition of the line before it, so its
                 // conditionText stays empty.
                 qint32 condition;
                 const char *conditionText, *content, *difference;
             };
             // The differences add up to -5 + 2 - 10 + 3 = -10 %, which is the 0.9 handed to
             // PrepareForm below. Change one and the other has to follow.
             const std::vector<Line> ownLines{{1, "街路条件", "幅員", "-5.0"},
                                              {0, "", "系統・連続性", "2.0"},
                                              {4, "画地条件", "不整形地", "-10.0"},
                                              {0, "", "角地", "3.0"}};
             // Here -3 + 3 - 5 = -5 % gives the 0.95 of the sample case.
             const std::vector<Line> sampleLines{{1, "街路条件", "幅員", "-3.0"},
                                                 {4, "画地条件", "角地", "3.0"},
                                                 {0, "", "不整形地", "-5.0"}};
             // The sample case's dialog adds and rounds as its folder's digit settings say, as the
             // land screen opens it.
             clsOption options;
             if (ofSampleCase) LoadOptions(options, folder);
             const QString item = QStringLiteral("個別格差");
             // waseki and keta go both to the model that saves the lines and to the dialog that
             // shows them, so the two work by the same settings.
             const int waseki = ofSampleCase ? options.Waseki(item) : Kobetu::kSum;
             const long keta = ofSampleCase ? options.Keta(item) : 3;
             DatabasePtr db;
             if (OpenDatabaseByKind(db, folder, DatabaseKind::kCase, true)) {
                 // The 0, the case code and the 1 are the same values that PrepareForm gets below;
                 // with others the dialog would be asked for different lines than those saved
                 // here.
                 KobetuModel sample(0, caseCode, 1, waseki, keta);
                 int line = 0;
                 for (const Line &l : ofSampleCase ? sampleLines : ownLines) {
                     // Lines count from 1, so the number is raised before its first use.
                     ++line;
                     // The condition is set only on the first line of its group; for the lines
                     // after it the model is told nothing.
                     if (l.condition != 0) sample.SetCondition(line, l.condition, QString::fromUtf8(l.conditionText));
                     sample.SetContent(line, 1, QString::fromUtf8(l.content));
                     sample.SetDifference(line, 1, QString::fromUtf8(l.difference));
                 }
                 // The lines must be in the database before PrepareForm opens the dialog on this
                 // folder. If the database did not open, the dialog is still made, without lines
                 // saved here.
                 sample.Save(*db);
                 CloseDatabase(db, false);
             }
             auto dialog = std::make_unique<frmDlgKobetu>();
             dialog->PrepareForm(folder, 0, caseCode, 1, ofSampleCase ? 0.95 : 0.9, waseki, keta, 1);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("frmH00"), [] {
             // The cases of the folder given (the sample case when it has none), else a few sample
             // cases in a folder of their own; all of them listed.
             static QTemporaryDir sampleFolder;
             const QString folder = caseDataFolder(sampleFolder);
             DatabasePtr db;
             if (!givenDataFolder().isEmpty()) {
                 // Called for its effect only: afterwards the folder has a case to list, unless
                 // its database could not be opened. The code it returns is not needed.
                 sampleOrFirstCase(folder);
             } else if (OpenDatabaseByKind(db, folder, DatabaseKind::kCase, true)) {
                 const struct {
                     const char *court, *branch;
                     // Years are those of the Reiwa era, as is hyokaYear; 2018 is added for the
                     // calendar year, so 6 becomes 2024.
                     int year;
                     const char *symbol, *number;
                     int hyokaYear, month, day, complete;
                 } cases[] = {{"東京地方裁判所", "本庁", 6, "（ケ）", "1024", 6, 5, 14, 0},
                              {"東京地方裁判所", "立川支部", 6, "（ケ）", "388", 6, 5, 14, 1},
                              {"横浜地方裁判所", "川崎支部", 5, "（ヌ）", "57", 6, 3, 2, 0},
                              {"さいたま地方裁判所", "越谷支部", 5, "（ケ）", "1203", 5, 12, 20, 0},
                              {"千葉地方裁判所", "松戸支部", 5, "（ケ）", "946", 5, 11, 8, 1}};
                 // Fourteen columns but twelve parameters: both era names stand in the statement
                 // as text, so the bind numbers below do not match the column positions after the
                 // third.
                 SqliteStatement insert = db->prepare(QStringLiteral(
                     "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, "
                     "F_JIKEN_YYYY, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, F_HYOKA_YYYYMMDD, F_INPUT_CHK) "
                     "VALUES (?,?,?,'令和',?,?,?,?,'令和',?,?,?,?,?)"));
                 int code = 0;
                 for (const auto &c : cases) {
                     // One prepared statement serves all the rows, and SQLite takes new values
                     // only after a reset of the run before.
                     insert.reset();
                     insert.bind(1, ++code).bind(2, QString::fromUtf8(c.court)).bind(3, QString::fromUtf8(c.branch));
                     insert.bind(4, c.year).bind(5, QString::fromUtf8(c.symbol)).bind(6, QString::fromUtf8(c.number));
                     insert.bind(7, 2018 + c.year).bind(8, c.hyokaYear).bind(9, c.month).bind(10, c.day);
                     // Month and day are padded to two digits: the first case gives 2024/05/14.
                     insert.bind(11, QStringLiteral("%1/%2/%3").arg(2018 + c.hyokaYear).arg(c.month, 2, 10, QLatin1Char('0')).arg(c.day, 2, 10, QLatin1Char('0')));
                     insert.bind(12, c.complete);
                     insert.exec();
                 }
                 // Closed before the screen is opened on the same folder, so that the list is read
                 // from finished rows.
                 CloseDatabase(db, false);
             }
             auto screen = std::make_unique<frmH00>();
             // The two pane widths set on the splitter below, 560 and 540, add up to this width.
             screen->resize(1100, 640);
             // The screen has to know its folder before FillCaseList can list anything from it.
             screen->ShowForm({folder});
             screen->FillCaseList({});
             // Wide enough to show every column of the list.
             if (auto *panes = screen->findChild<QSplitter *>(QStringLiteral("splMain"))) panes->setSizes({560, 540});
             return std::unique_ptr<QWidget>(std::move(screen));
         }},
        {QStringLiteral("FrmFileCopy"), [] {
             // Row 1 copied into row 2, as the user fills the dialog in.
             auto dialog = std::make_unique<FrmFileCopy>();
             // The field is found by its object name and type. If either changes, the pointer is
             // null and the field keeps the value it opened with.
             if (auto *source = dialog->findChild<NumberField *>(QStringLiteral("txtSourceRow"))) source->setValue(1);
             if (auto *target = dialog->findChild<NumberField *>(QStringLiteral("txtTargetRow"))) target->setValue(2);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("frmDlgBukken"), [] {
             // A new land property of the sample case (or of the given folder's first case).
             static QTemporaryDir sampleFolder;
             const QString folder = caseDataFolder(sampleFolder);
             // Runs before PrepareForm because the dialog needs the code of a case that is already
             // there.
             const qint32 caseCode = sampleOrFirstCase(folder);
             auto dialog = std::make_unique<frmDlgBukken>();
             dialog->PrepareForm(DialogMode::New, folder, caseCode, 0, BukkenKind::kToti);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("frmMain"), [] {
             auto window = std::make_unique<frmMain>();
             window->resize(1100, 760);
             window->show();
             window->ShowForm();
             // Whatever state and size ShowForm leaves the window in, showNormal and the second
             // resize bring it back to 1100 by 760, so the picture keeps its size.
             window->showNormal();
             window->resize(1100, 760);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmFdRead"), [] {
             auto dialog = std::make_unique<frmFdRead>();
             dialog->PrepareForm({}, 3, 13, QStringLiteral("東京都"));
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("FrmBackupRestore"), [] {
             auto dialog = std::make_unique<FrmBackupRestore>();
             dialog->PrepareForm(Folders().datFolder, BackupRestoreModel::kBackup, BackupSet::DataFolderBaseName());
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("FrmBackupRestore-restore"), [] {
             auto dialog = std::make_unique<FrmBackupRestore>();
             // Differs from the entry before only in the mode; the suffix in the name lets one
             // dialog have two pictures.
             dialog->PrepareForm(Folders().datFolder, BackupRestoreModel::kRestore, BackupSet::DataFolderBaseName());
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("FrmVerCheck"), [] {
             // A version file as the server sends it, with a two-line message and a download page.
             static QTemporaryDir sampleFolder;
             // The file is written to the very path that VersionFile is given below.
             const QString path = VersionFile::LocalCopyPath(sampleFolder.path() + u'/');
             QFile file(path);
             // The text is stored as CP932 with CR LF line ends. The break inside the message is
             // written as a backslash and an n, two characters, so the message stays on one line
             // of the file.
             if (file.open(QIODevice::WriteOnly))
                 file.write(Cp932::encode(QStringLiteral("[QvSorvatDA]\r\n2=2027.01.00\r\n"
                                                         "Msg2=新しいバージョン 2027.01.00 を公開しました。\\n"
                                                         "土地の市場性修正率の集計を改善しています。\r\n"
                                                         "DownloadUrl2=https://www.example.jp/download/\r\n")).bytes);
             // Closing writes out what QFile still buffers; it must come before the dialog opens
             // the file by its path.
             file.close();
             UpdateCheckSettings settings;
             settings.baseUrl = QStringLiteral("https://www.example.jp/");
             auto dialog = std::make_unique<FrmVerCheck>(VersionFile(path, settings.productId), settings);
             dialog->Prepare(1);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("FrmMigration"), [] { return std::unique_ptr<QWidget>(std::make_unique<FrmMigration>(1, 0)); }},
        {QStringLiteral("FrmMigration-masters"), [] {
             auto tool = std::make_unique<FrmMigration>(1, 1);
             tool->ShowStep(2);
             return std::unique_ptr<QWidget>(std::move(tool));
         }},
        {QStringLiteral("frmDlgSQLBkn"), [] {
             auto dialog = std::make_unique<frmDlgSQLBkn>();
             dialog->PrepareForm(0);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("frmDlgListBkn"), [] {
             // The land of the sample case, in check-box mode with the first two ticked.
             static QTemporaryDir sampleFolder;
             const QString folder = sampleFolder.path() + u'/';
             const qint32 caseCode = WriteSampleEntryCase(folder);
             // The dialog receives a bare pointer to the connection and is used after this
             // function returns, so the connection has to be static.
             static DatabasePtr db;
             OpenDatabaseByKind(db, folder, DatabaseKind::kCase, false);
             auto dialog = std::make_unique<frmDlgListBkn>();
             PropertyPickerModel land;
             // Loaded with the same case and the same 2 and 0 as the dialog below, so the codes
             // ticked are codes that its list holds.
             land.Load(db.get(), caseCode, 2, 0, QString());
             QStringList ticked;
             // Takes two codes at most, and fewer when the case has fewer entries; codes 1 and 2
             // would be passed on as "1,2".
             for (std::size_t i = 0; i < land.Entries().size() && i < 2; ++i) ticked.append(QString::number(land.Entries()[i].code));
             dialog->PrepareForm(db.get(), caseCode, 2, 0, true, ticked.join(u','));
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("frmDlgJiken"), [] {
             auto dialog = std::make_unique<frmDlgJiken>();
             // Run has already tried to create a data folder if none was set, so this factory
             // relies on being called from there.
             dialog->PrepareForm(DialogMode::New, Folders().datFolder);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("frmOptions"), [] {
             auto dialog = std::make_unique<frmOptions>(Folders());
             dialog->PrepareForm();
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("frmSplash"), [] { return std::unique_ptr<QWidget>(std::make_unique<frmSplash>()); }},
        // The wizards of the guide, on the demo folder (step after the colon).
        {QStringLiteral("frmWizImportMDB-demo"), [] { return WizardScreenshot(QStringLiteral("frmWizImportMDB")); }},
        {QStringLiteral("frmWizExportCSV-demo"), [] {
             // The empty second argument leaves the source alone; only the destination is set.
             // Since the table is searched before the registry, the -demo suffix keeps the plain
             // name free for the wizard opened through the registry.
             return WizardScreenshot(QStringLiteral("frmWizExportCSV"), QString(), QStringLiteral("/media/usb/quorvel-csv/"));
         }},
        {QStringLiteral("frmWizJoint-demo"), [] {
             return WizardScreenshot(QStringLiteral("frmWizJoint"), QString(), Folders().appFolder + QStringLiteral("Dat/0002/"));
         }},
        {QStringLiteral("frmWizExportMst-demo"), [] {
             return WizardScreenshot(QStringLiteral("frmWizExportMst"), QString(), QStringLiteral("/media/usb/quorvel-mst/"));
         }},
        // A question box as the repair command asks it: Qt's own buttons must read in Japanese.
        {QStringLiteral("QuestionBox"), [] {
             // The box is only built here and shown by Run like any widget; exec would wait for
             // someone to answer it.
             auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QApplication::applicationDisplayName(),
                                                      RepairCompact::Question(Folders().datFolder),
                                                      QMessageBox::Yes | QMessageBox::No);
             box->setDefaultButton(QMessageBox::No);
             return std::unique_ptr<QWidget>(std::move(box));
         }},
    };
    return table;
}

// The ShowForm arguments of a screen: what follows the output file on the command line (options
// aside), else the data folder, and for the master screen a master to show.
QVariantList screenArguments(const QString &name, const QStringList &arguments) {
    QVariantList result;
    // The option is present whenever Run gets here, because Run took the screen's name from the
    // argument behind it.
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot"));
    // Starts behind the option, the name and the file: with --screenshot at 1, the first argument
    // of the screen is at 4.
    for (qsizetype i = at + 3; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(QLatin1String("--"))) {
            // An option is skipped together with its value, one step here and one in the loop, so
            // "--trigger ID 5" leaves only 5. A switch without a value would swallow the argument
            // behind it.
            ++i;
            continue;
        }
        result.append(arguments.at(i));
    }
    if (!result.isEmpty()) return result;
    // This screen takes two arguments, the folder of the masters and the name of one of them.
    if (name == QLatin1String("frmMst")) return {Folders().mstFolder, QStringLiteral("地目")};
    return {Folders().datFolder};
}

// Gives the argument offset places behind the option. A missing option and a missing value both
// give an empty string, and callers treat the two alike.
QString argumentAfter(const QStringList &arguments, const QString &option, int offset = 1) {
    qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + offset < arguments.size() ? arguments.at(at + offset) : QString();
}

}  // namespace

// Looks for the option alone; a missing name or file is answered later by Run with the usage line.
bool ScreenshotRenderer::Requested(const QStringList &arguments) {
    return arguments.contains(QStringLiteral("--screenshot"));
}

// Joins the registry, as it stands at the call, with the table above. A name found in both is
// listed once. Run fills the registry before it asks for the list.
QStringList ScreenshotRenderer::ScreenNames() {
    QStringList names = RegisteredScreens();
    for (const auto &entry : factories()) names.append(entry.first);
    names.removeDuplicates();
    names.sort();
    return names;
}

// Returns 1 when a folder or the picture cannot be written, and 2 when the request itself does not
// fit: an unknown screen, no output file or an unknown command.
int ScreenshotRenderer::Run(const QStringList &arguments) {
    QTextStream err(stderr);
    // "frmH30:4": an entry screen scrolled to its page 4.
    const QStringList nameAndPage = argumentAfter(arguments, QStringLiteral("--screenshot")).split(u':');
    const QString name = nameAndPage.value(0);
    // Without a colon there is no second part, and the empty string converts to 0, which means
    // that no page was asked for; so does text that is not a number.
    const int page = nameAndPage.value(1).toInt();
    const QString output = argumentAfter(arguments, QStringLiteral("--screenshot"), 2);
    // Screens that show data need a data folder to show.
    if (Folders().datFolder.isEmpty() && DataFolders::Create(1)) Folders().datFolder = DataFolders::FolderPath(1);
    givenDataFolder() = argumentAfter(arguments, QStringLiteral("--data-folder"));
    // "/tmp/x" becomes "/tmp/x/". An empty value must stay empty, as it means that no folder was
    // given; with a separator it would name the root.
    if (!givenDataFolder().isEmpty() && !givenDataFolder().endsWith(u'/')) givenDataFolder() += u'/';
    if (!givenDataFolder().isEmpty() && !FolderExists(givenDataFolder()) && !CreateFolderPath(givenDataFolder())) {
        err << "cannot create " << givenDataFolder() << Qt::endl;
        return 1;
    }
    // Has to come before the lookups below and the usage text, which all read the registry.
    RegisterAllScreens();
    auto found = factories().find(name);
    std::unique_ptr<QWidget> screen;
    if (found != factories().end()) {
        // This branch does not ask for an output file first; the common check further down catches
        // a missing one after the widget is built.
        screen = found->second();
    } else if (FindEntryScreenDefinition(name) && !output.isEmpty()) {
        // Entry screens are shown with a realistic case: the sample case, in the folder given when
        // that has no case yet (else its first case), or in a temporary folder of its own.
        static QTemporaryDir sampleFolder;
        const QString folder = caseDataFolder(sampleFolder);
        const qint32 caseCode = givenDataFolder().isEmpty() ? WriteSampleEntryCase(folder) : sampleOrFirstCase(folder);
        auto window = std::make_unique<frmMain>();
        window->resize(1400, 860);
        window->show();
        if (auto *child = qobject_cast<ScreenForm *>(OpenFormByName(name))) {
            // If the form does not open as a ScreenForm, this is skipped and the picture shows the
            // main window alone.
            child->ShowForm({folder, caseCode});
            // The frame is the parent that the screen has after ShowForm; it is set to a fixed
            // place and size inside the 1400 by 860 window.
            if (auto *frame = child->parentWidget()) frame->setGeometry(0, 0, 1380, 740);
        }
        screen = std::move(window);
    } else if (FindAnalysisScreenDefinition(name) && !output.isEmpty()) {
        // Analysis lists are shown filled from the sample case, or from the data folder given
        // (generated data, for charts with many points).
        static QTemporaryDir sampleFolder;
        const QString folder = caseDataFolder(sampleFolder);
        // A given folder is taken as it is: unlike for the entry screens, no sample case is added
        // when it has none.
        if (givenDataFolder().isEmpty()) WriteSampleEntryCase(folder);
        auto window = std::make_unique<frmMain>();
        window->resize(1400, 860);
        window->show();
        if (auto *child = qobject_cast<AnalysisScreen *>(OpenFormByName(name))) {
            child->ShowForm({1, 1, folder});
            // Screens without a table page skip this step. The list is filled after it, and the
            // jump to the first panel comes last, when the contents are there.
            if (child->TablePage()) child->BuildTable();
            child->FillList();
            child->SelectJumpPanel(0);
            if (auto *frame = child->parentWidget()) frame->setGeometry(0, 0, 1380, 740);
        }
        screen = std::move(window);
    } else if (IsScreenRegistered(name) && !output.isEmpty()) {
        // The pointer owns nothing yet, and each case below settles it: a wizard goes into screen,
        // a ScreenForm is shown, anything else is deleted.
        QWidget *made = OpenFormByName(name);
        if (auto *wizard = qobject_cast<WizardFrame *>(made)) {
            // A wizard on its own, on the step asked for, with the sample folder as its destination.
            static QTemporaryDir sampleFolder;
            WriteSampleEntryCase(sampleFolder.path() + u'/');
            // The page is used here as the step, since the paging further down looks only for
            // analysis and entry screens.
            PrepareWizardScreenshot(*wizard, sampleFolder.path() + u'/', page);
            screen.reset(wizard);
        } else {
            // A screen of the main window: shown inside it, as a user sees it.
            auto window = std::make_unique<frmMain>();
            window->resize(1100, 760);
            window->show();
            if (auto *child = qobject_cast<ScreenForm *>(made)) child->ShowForm(screenArguments(name, arguments));
            else delete made;
            screen = std::move(window);
        }
    }
    // Also reached with a null screen when a factory could not open its wizard.
    if (!screen || output.isEmpty()) {
        err << "usage: --screenshot NAME[:PAGE] FILE.png [ARGS]; screens: " << ScreenNames().join(u' ') << Qt::endl;
        return 2;
    }
    screen->show();
    // Layout and painting post further events while they run, so several passes are made before
    // the picture is taken.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // Pages count from 1 and panels from 0: page 4 selects panel 3. Page 0 leaves the screen where
    // it opened.
    if (auto *analysis = screen->findChild<AnalysisScreen *>(); analysis && page > 0) {
        analysis->SelectJumpPanel(page - 1);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    if (auto *entry = screen->findChild<EntryScreen *>(); entry && page > 0) {
        entry->SelectJumpPanel(page - 1);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // "--trigger ID": a command of the screen run once it is shown, e.g. a panel of conditions.
    if (const QString id = argumentAfter(arguments, QStringLiteral("--trigger")); !id.isEmpty()) {
        // The ID is the object name of a QAction below the widget; if none matches, Run ends
        // before a file is written.
        auto *command = screen->findChild<QAction *>(id);
        if (!command) {
            err << "no command " << id << " on " << name << Qt::endl;
            return 2;
        }
        // Comes after the paging, so the command acts on the page that was asked for. Qt ignores
        // the call for a disabled action.
        command->trigger();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // The format is named, so the file is a PNG whatever its suffix. grab draws the widget and its
    // children, without the title bar of the system.
    if (!screen->grab().save(output, "PNG")) {
        err << "cannot write " << output << Qt::endl;
        return 1;
    }
    return 0;
}

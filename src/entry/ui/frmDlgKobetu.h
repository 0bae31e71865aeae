#pragma once

#include "grid/ui/ClaSpread.h"
#include "app/ui/ScreenDialog.h"
#include "data/MduDBCom.h"
#include "entry/KobetuBreakdown.h"

#include <QString>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class SpreadView;

// "格差率算出": the breakdown of one property's difference rate in a grid of twelve factor lines
// and a total line. The breakdown itself (totals, load, save, line commands) is KobetuModel's;
// the dialog binds the cells to it. Closing in any way saves the breakdown.
class frmDlgKobetu : public ScreenDialog {
    Q_OBJECT
public:
    // Columns of the first example; example e has its content in 2e + 1, its difference in 2e + 2.
    enum Column : long { kConditionCol = 1, kWasekiCol = 2, kContentCol = 3, kDifferenceCol = 4 };
    // Picks an entry of a master on the master screen; "" when nothing is picked. Tests replace it.
    using MasterPicker = std::function<QString(const QString &master, qint32 division)>;

    explicit frmDlgKobetu(QWidget *parent = nullptr);
    ~frmDlgKobetu() override;

    // Runs the dialog modally. The totals joined by "," after "OK", "" after "ｷｬﾝｾﾙ" or the close
    // box. dblRitu, the field's current value, is not used.
    QString ShowForm(const QString &strFolder, int intKakusaKbn, qint32 lngCode, qint32 lngBknCode, double dblRitu,
                     int intWaseki, long lngKeta, long lngJireiCount);
    // What ShowForm does before the dialog is shown; false (after the error box) when the case
    // database cannot be opened or the breakdown not read.
    bool PrepareForm(const QString &strFolder, int intKakusaKbn, qint32 lngCode, qint32 lngBknCode, double dblRitu,
                     int intWaseki, long lngKeta, long lngJireiCount);

    // What the dialog returned when it closed.
    QString Result() const { return result_; }
    // Only after PrepareForm.
    const KobetuModel &Model() const { return *model_; }
    ClaSpread &Spread() { return spread_; }
    SpreadView *Grid() const { return grid_; }

    void SetMasterPicker(MasterPicker picker) { picker_ = std::move(picker); }
    // The right-click menu "編集(&E)" for a cell, built anew each time (owned by the dialog).
    QMenu *EditMenu(long col, long row);
    // "マスタ表示(&M)" and "マスタへ逆登録" on a cell.
    void ShowMaster(long col, long row);
    void RegisterToMaster(long col, long row);

protected:
    void done(int result) override;

private:
    void buildGrid();
    void fillConditionLists();
    void showLine(int line);
    void showWasekiCell(int line);
    void showTotal(int example);
    void showAll();
    void onCellChanged(long col, long row);
    void onCellEntered(long col, long row);
    void onContextMenu(const QPoint &position);
    void insertLine();
    void deleteLine();
    bool askForLine(int line, const QString &question);
    // A cell written by the program as the user would have written it.
    void takeUserText(long col, long row, const QString &text);
    void closeDatabases();
    int exampleOf(long col) const;
    bool isDifferenceCol(long col) const;

    std::optional<KobetuModel> model_;
    DatabasePtr caseDb_;
    DatabasePtr mstDb_;
    SpreadView *grid_;
    ClaSpread spread_;
    QLabel *hint_;
    QAction *insertAction_;
    QAction *deleteAction_;
    QPushButton *okButton_;
    QPushButton *cancelButton_;
    QString folder_;
    MasterPicker picker_;
    QString result_;
    bool open_ = false;
};

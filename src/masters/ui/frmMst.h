#pragma once

#include "grid/ui/ClaSpread.h"
#include "grid/ui/SpreadView.h"
#include "app/ui/ScreenForm.h"
#include "data/MduDBCom.h"
#include "masters/MasterEditor.h"

#include <QPointer>

class QComboBox;
class QEventLoop;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class SpreadView;

// The master maintenance screen ("マスタ"): every master of the catalogue as a grid, saved
// whenever the user moves to another master or division, saves or closes; a cell whose text CP932
// cannot hold stops that save and keeps the screen where it is. A divided master takes no rows
// until a division is chosen: its grid is locked and typing into it says so, so that nothing
// typed is thrown away unsaid. In selection mode it hands the chosen entries back to the screen
// that opened it.
class frmMst : public ScreenForm {
    Q_OBJECT
public:
    explicit frmMst(QWidget *parent = nullptr);
    ~frmMst() override;

    // Arguments: folder, master (number, key or table name), selection mode, division.
    void ShowForm(const QVariantList &arguments = {}) override;
    // Opens the screen in selection mode and waits until it closes: the chosen text, or "". The
    // screen shows the caller's folder (the master folder when none is given).
    QString ShowModalSelection(const QVariant &master, qint32 division = 0, const QString &folder = QString());
    // A new master screen in selection mode for a screen of this folder: the chosen text, or "".
    static QString Pick(const QString &folder, const QVariant &master, qint32 division = 0);

    void ChooseMaster(int catalogueNumber);
    // Chooses the division item at this index of the division list (0: none).
    void ChooseDivisionItem(int index);
    // Saves the shown master. False when a cell holds text CP932 cannot hold (nothing is saved,
    // the user is told, and the cell becomes the active one so the screen can stay on it) or when
    // the database refused the rows (a full or read-only disk, a lock): the error is shown and the
    // grid keeps the edits.
    Q_INVOKABLE bool Save_Data();
    // A command of the screen's tool bar.
    void Command(const QString &commandId);
    // Selection mode's "評価書へ代入(複数選択可)".
    void ReturnChoice();

    int CurrentMaster() const { return editor_.Current(); }
    ClaSpread &Grid() { return grid_; }
    SpreadView *GridView() const { return view_; }
    QComboBox *DivisionList() const { return division_; }
    QString SelectionResult() const { return result_; }

protected:
    bool OpensMaximised() const override { return true; }
    bool OnClosing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar(class QVBoxLayout *layout);
    void loadGrid();
    void setUpColumns();
    QList<QStringList> gridRows() const;
    void keepOneEmptyRow();
    void onCellChanged(long col, long row);
    void onButton(long col, long row, int state);
    void tickAll(bool ticked);
    QString shownFolder() const;
    void restoreMasters();
    // After a save the database refused: whether the user lets the screen close without it.
    bool closesWithoutSaving();
    void importFromOtherInstallation();
    void importFromDisk();
    // The rows (data columns from the first) in place of the grid's, not yet saved.
    void fillGrid(const QList<QStringList> &rows);
    void deleteTickedRows();
    void insertRows();
    void sortRows(bool descending);
    int textColumn() const { return 2; }

    DatabasePtr db_;
    MasterEditor editor_{nullptr};
    ClaSpread grid_;
    QString folder_;
    bool selectionMode_ = false;
    QString result_;
    QPointer<QEventLoop> waiting_;
    bool saveWasRefused_ = false;

    QSplitter *splitter_ = nullptr;
    QTreeWidget *tree_ = nullptr;
    QLabel *nameLabel_ = nullptr;
    QLabel *folderLabel_ = nullptr;
    QLabel *divisionLabel_ = nullptr;
    QLabel *divisionHint_ = nullptr;
    QLabel *chooseHint_ = nullptr;
    QComboBox *division_ = nullptr;
    SpreadView *view_ = nullptr;
    QPushButton *tickAllButton_ = nullptr;
    QPushButton *untickButton_ = nullptr;
    QPushButton *diskButton_ = nullptr;
    QPushButton *otherButton_ = nullptr;
    QPushButton *returnButton_ = nullptr;
};

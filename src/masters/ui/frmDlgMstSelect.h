#pragma once

#include "app/ui/ScreenDialog.h"
#include "data/SqlCondition.h"

class QListWidget;
class SqliteDatabase;

// "項目の選択": several entries of a master (or distinct values of a property column) at once,
// for search conditions.
class frmDlgMstSelect : public ScreenDialog {
    Q_OBJECT
public:
    explicit frmDlgMstSelect(QWidget *parent = nullptr);

    // The ticked items joined by "," on OK; the given list unchanged on cancel.
    QString ShowForm(SqliteDatabase *db, const QString &key, qint32 division, const QString &lists,
                     const SqlCondition &where = SqlCondition());
    void Prepare(SqliteDatabase *db, const QString &key, qint32 division, const QString &lists, const SqlCondition &where = SqlCondition());
    QString CheckedItems() const;
    QListWidget *List() const { return list_; }

private:
    QListWidget *list_ = nullptr;
    QString lists_;
};

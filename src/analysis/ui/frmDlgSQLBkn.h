#pragma once

#include "analysis/PropertySearchCondition.h"
#include "app/ui/ScreenDialog.h"
#include "data/SqlCondition.h"
#include "data/MduDBCom.h"

#include <QHash>
#include <QString>

class DropDownHelp;
class NumberField;
class QFrame;
class QLineEdit;

// "物件データ検索": conditions on the case, its sale groups and its properties, handed back as a
// condition over those tables and the texts of a case-number range. Runs no query on case data
// itself; reads only the master database for its drop-down lists.
class frmDlgSQLBkn : public ScreenDialog {
    Q_OBJECT
public:
    static constexpr int kConfirmed = 1;
    static constexpr int kCancelled = 2;
    static constexpr int kFailed = 0;

    explicit frmDlgSQLBkn(QWidget *parent = nullptr);
    ~frmDlgSQLBkn() override;

    // Panel set 1: the sale panel only; 2: sale and property panels; any other: all three.
    // Shows the dialog modally with every field cleared: 1 confirmed, 2 cancelled, 0 when it
    // could not be opened (after the error box).
    int ShowForm(int panelSet);
    // Everything ShowForm does before it waits: for a look at the dialog without a user.
    bool PrepareForm(int panelSet);

    // The condition of "検索開始(&G)"; empty after a cancel or with every field empty.
    const SqlCondition &SQLString() const { return condition_; }
    // The case-number range as typed.
    const QString &JikenNoFrom() const { return jikenNoFrom_; }
    const QString &JikenNoTo() const { return jikenNoTo_; }

    // The fields as they stand.
    PropertySearchFields Fields() const;

protected:
    void done(int result) override;

private:
    QFrame *buildPanel(const char *name, int firstRow, int endRow, int labelWidth);
    void arrangePanels(int panelSet);
    void attachMasters();
    QStringList masterItems(const QString &masterKey) const;
    // A code master's entry put into a code field becomes its code.
    void takeCodeEntry(NumberField *field, const QString &masterKey, const QString &text);
    void fillNames(NumberField *field);
    void confirm();
    QString text(const QByteArray &name) const;
    double number(const QByteArray &name) const;

    QFrame *casePanel_;
    QFrame *salePanel_;
    QFrame *propertyPanel_;
    QHash<QString, QLineEdit *> fields_;
    DropDownHelp *dropDown_;
    DatabasePtr masterDb_;
    SqlCondition condition_;
    QString jikenNoFrom_;
    QString jikenNoTo_;
    int result_ = kCancelled;
};

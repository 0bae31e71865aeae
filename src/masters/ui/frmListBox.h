#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
class SqliteDatabase;

// The drop-down list beside a field bound to a master: a tool window that shows the entries of
// the field's master without taking the focus.
class frmListBox : public QWidget {
    Q_OBJECT
public:
    explicit frmListBox(QWidget *parent = nullptr);

    void ShowForm(SqliteDatabase *db, const QString &folder, const QString &tableName, qint32 division, const QString &text);
    void LoadList(const QString &tableName, qint32 division, const QString &text);
    // Beside the field: below it, or to its right; above it when it sits low on the screen.
    void SetPos(QWidget *field, bool toTheRight);
    void SetColor(unsigned int vbColor);
    // Reverse registration of a typed value "a,b,c,d"; the list then shows it selected.
    void AddItem(const QString &value);

    QListWidget *List() const { return list_; }
    QString TableName() const { return tableName_; }

signals:
    void ListEnter(const QString &text);
    void AddItemClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enterCurrent();

    SqliteDatabase *db_ = nullptr;
    QString folder_;
    QString tableName_;
    qint32 division_ = 0;
    QListWidget *list_ = nullptr;
    QPushButton *addButton_ = nullptr;
};

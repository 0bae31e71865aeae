#pragma once

#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class SpreadModel;
struct SpreadCellFormat;

// Draws grid cells by their kind and gives each kind its editor: a line edit for text (Japanese
// through the input method), numbers and dates, a drop-down list for drop-down cells. Check
// boxes and buttons have no editor: a click or the space bar ticks or presses them.
//
// A number editor shows exactly what was typed. A number its cell does not take is never
// committed as another one: Enter and Tab leave the editor open with the text and say why
// (numberRefused); leaving the editor for another field keeps the cell's old value and says why
// in a message of its own, shown after the click or key that left; while the window is inactive
// (a message box, another program) the editor simply stays open.
class SpreadDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SpreadDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void buttonClicked(const QModelIndex &index);
    // A check box the user ticked (state 1) or cleared (0).
    void checkClicked(const QModelIndex &index, int state);
    // Enter or Tab in a number editor whose text its cell does not take (SpreadNumberRefusal's
    // message); the editor stays open.
    void numberRefused(const QString &message);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    static const SpreadModel *spreadModel(const QModelIndex &index);
    QIcon picture(const QString &name) const;
    void drawBorder(QPainter *painter, const QRect &rect, const SpreadCellFormat &format) const;
    bool toggle(QAbstractItemModel *model, const QModelIndex &index);

    QPersistentModelIndex pressed_;
    mutable QHash<QString, QIcon> pictures_;
};

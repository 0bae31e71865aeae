#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// The row of panels above an entry screen's panes that moves to the other screens of the same
// sale group. The panel under the mouse is shown bold; a disabled panel cannot be clicked.
class EntryNavigationBar : public QWidget {
    Q_OBJECT
public:
    // Panels 0 .. 8, and the tenth ("供用") when asked for.
    EntryNavigationBar(bool withCommonUse, int ownIndex, QWidget *parent = nullptr);

    int PanelCount() const { return int(panels_.size()); }
    QLabel *Panel(int index) const { return panels_.value(index); }
    void SetPanelEnabled(int index, bool enabled);
    bool IsPanelEnabled(int index) const;

signals:
    void PanelClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setBold(QLabel *panel, bool bold);

    QList<QLabel *> panels_;
};

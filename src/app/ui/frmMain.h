#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: a multiple-document frame in which every screen is a child window.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);

    QMdiArea *MdiArea() const { return mdiArea_; }
    // Takes the application title, restores its placement (maximised when none is kept) and shows.
    void ShowForm();

private:
    QMdiArea *mdiArea_ = nullptr;
};

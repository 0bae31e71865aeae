#pragma once

#include <QWidget>

// The window shown while the application starts: borderless, centred, rounded corners, with the
// program's version.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    static QString VersionText();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

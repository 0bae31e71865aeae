#pragma once

#include <QToolButton>

// A tool button that underlines the Alt letter of its action's caption, as a push button does.
// It takes no shortcut of its own: the Alt letters are the tool bar's (ScreenToolBar), which
// answers them only for its own screen.
class MnemonicToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit MnemonicToolButton(QAction *action, QWidget *parent = nullptr);

    // The caption as drawn: the action's text with its "&" kept and a trailing "..." left off.
    QString DrawnText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

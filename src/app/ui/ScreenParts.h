#pragma once

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QMenu;
class QToolBar;
class QWidget;

// Pieces that the data screens share, so that they look and behave alike.

// The style of a jump panel that marks the page shown.
extern const QString kMarkedJumpPanelStyle;

// The tool bar with "保存(&S)" (ID_保存) and "戻る(&C)" (ID_戻る, which closes the screen).
QToolBar *AddSaveBackToolBar(QWidget *screen, const std::function<void()> &save);

// The Edit menu "編集(&E)": copy, paste, delete, select all and deselect on the screen's focused field.
QMenu *MakeEditMenu(QWidget *screen);

// The heading strip under the tool bar; its layout takes the screen's own labels.
QWidget *MakeHeadingStrip(QWidget *screen, QHBoxLayout **layout);
// The screen's heading word in large bold type at the front of the heading strip.
QLabel *AddHeadingWord(QWidget *heading, QHBoxLayout *layout, const QString &text, const QString &name);
// "フォルダ：" and the selectable label that shows the data folder (lblFolder).
QLabel *AddFolderLabel(QWidget *heading, QHBoxLayout *layout);

// A page's or a section's title: bold, underlined.
QLabel *MakeSectionTitle(QWidget *parent, const QString &text);
// A line of explanation under a title, in grey.
QLabel *MakeNote(QWidget *parent, const QString &text);

// Hourglass, status text and the main window's progress bar at 0 of `steps` while a screen
// loads or saves; EndScreenWork clears them.
void BeginScreenWork(const QString &status, int steps = 3);
void StepScreenWork();
void EndScreenWork();

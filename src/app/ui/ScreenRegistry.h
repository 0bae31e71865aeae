#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Screens are created by name: each screen joins the registry with one line in AllScreens.cpp.
using ScreenFactory = std::function<QWidget *()>;

void RegisterScreen(const QString &name, ScreenFactory factory);
bool IsScreenRegistered(const QString &name);
QStringList RegisteredScreens();

// A new, not yet shown instance of the named screen; each call makes another. Null (after the
// fatal error box) when the name is unknown or the window cannot be made.
QWidget *OpenFormByName(const QString &name);
// The first open window of that name, compared without regard to case.
QWidget *FindOpenForm(const QString &name);
// The last step of a screen's closing.
void ReleaseForm(QWidget *window);
// Closes a window, ignoring whatever goes wrong.
void SafeUnload(QWidget *window);
void SafeSetFocus(QWidget *control);
void FocusWindowAndControl(QWidget *window, QWidget *control);

// Registers every screen of the application (idempotent).
void RegisterAllScreens();

#pragma once

class QWidget;

// The placement of a window in WindowPos.ini, section = the window's name.
void SaveWindowPlacement(QWidget *window, bool withSize);
// False (nothing changed) when no placement is kept for the window.
bool RestoreWindowPlacement(QWidget *window, bool withSize);

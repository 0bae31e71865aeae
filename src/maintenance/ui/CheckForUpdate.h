#pragma once

class QWidget;

// The update check of the program. At start-up it runs in the background and shows the window
// "最新バージョン情報" only when a newer version is found (unless the user asked not to see it
// at start-up); nothing it meets holds start-up up or is reported. On demand it waits for the
// answer (at most the fetch's time limit) and always says what it found.
void CheckForUpdate(QWidget *owner, bool atStartup);

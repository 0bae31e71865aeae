#pragma once

#include <QString>

class EntryScreen;

// Opens an entry screen, by navigation index or by name, for a case of a data folder and shows
// the record `code` there. An open screen of that name is used only when it shows the same folder
// and case; otherwise a new one is opened. The shown record of a reused screen is saved first.
// Code 0 keeps what a reused screen shows (a new one shows its first record). Null when the index
// names no screen or the screen cannot be made.
EntryScreen *OpenEntryScreen(int navIndex, const QString &folder, qint32 caseCode, qint32 code);
EntryScreen *OpenEntryScreen(const QString &screenName, const QString &folder, qint32 caseCode, qint32 code);

#pragma once

#include <QIcon>
#include <QString>

// The system's own small icon set, drawn in code so every list looks the same on every desktop.
// Keys are the icon keys of the lists: "ID_HYOKA" (a case, an appraisal report), "ID_FOLDER"
// (a sale group), the property kinds ("ID_TOTI", "ID_TATE", "ID_FUZOKU", "ID_MAN", "ID_SHUEKI",
// "ID_HYOJUN", "ID_SIKITI", "ID_HIJUN", "ID_MAN_SIKITI", "ID_KYOYO"), and "ID_DATA_FOLDER",
// "ID_MASTER", "ID_MASTER_BOOK" for the data-folder and master screens. An unknown key gives the
// case icon.
class AppIcons {
public:
    static QIcon Icon(const QString &key);
    // The application's own icon, for the main window and the desktop entry.
    static QIcon Application();
};

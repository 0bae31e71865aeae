#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of message boxes, the folder picker) in Japanese, from the
// translations Qt installs. Without them those texts stay English; nothing else changes.
class QtTranslations {
public:
    // Loads qtbase's Japanese translation into the application; false when it is not installed.
    static bool Install(QCoreApplication *application);
};

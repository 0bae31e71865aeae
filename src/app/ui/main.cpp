#include "app/QtTranslations.h"
#include "app/ui/AppIcons.h"
#include "app/ui/MduStartUp.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(AppIcons::Application());
    // Lets the desktop match the windows to quorvel.desktop and show its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvel"));
    QtTranslations::Install(&application);
    return Main(application);
}

/*
 * Starts the Qt application with its name, icon and translations, then hands over to Main, whose
 * result becomes the exit code.
 */
#include "app/QtTranslations.h"
#include "app/ui/AppIcons.h"
#include "app/ui/MduStartUp.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setWindowIcon(AppIcons::Application());
    QtTranslations::Install(&application);
    return Main(application);
}

/*
 * Runs the GoogleTest tests under a Qt core application, with user settings redirected to a
 * temporary folder; a test child process exits earlier with its own code.
 */
#include "support/TestAppFolder.h"
#include "support/TestChildProcess.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QTemporaryDir settingsFolder;
    RedirectUserSettings(settingsFolder.path());
    if (int code = 0; RunAsTestChild(&code)) return code;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

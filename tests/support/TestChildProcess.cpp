/*
 * Starts the test program's own executable again with a routine name in its environment; the new
 * process looks that name up among its registered routines and runs the match. Registration must
 * therefore happen before RunAsTestChild is called.
 */
#include "support/TestChildProcess.h"

#include <QCoreApplication>
#include <QHash>
#include <QProcessEnvironment>

namespace {

const char *const kChildVariable = "QUORVEL_TEST_CHILD";

// The static local is built on first use, so registrations made during static initialisation in
// other source files find it ready.
QHash<QString, TestChildRoutine> &routines() {
    static QHash<QString, TestChildRoutine> registered;
    return registered;
}

}  // namespace

TestChildRegistration::TestChildRegistration(const char *name, TestChildRoutine routine) {
    routines().insert(QString::fromLatin1(name), std::move(routine));
}

bool RunAsTestChild(int *exitCode) {
    const QString name = qEnvironmentVariable(kChildVariable);
    if (name.isEmpty()) return false;
    // An unregistered name yields an empty function, which turns into exit code 99.
    const TestChildRoutine routine = routines().value(name);
    *exitCode = routine ? routine(QCoreApplication::arguments().mid(1)) : 99;
    return true;
}

std::unique_ptr<QProcess> StartTestChild(const QString &name, const QStringList &arguments, const QString &crashPoint) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), name);
    if (!crashPoint.isEmpty()) environment.insert(QStringLiteral("QUORVEL_CRASH_POINT"), crashPoint);
    process->setProcessEnvironment(environment);
    // Errors go straight to the parent's error stream, leaving standard output to the routine's
    // report.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QCoreApplication::applicationFilePath(), arguments);
    process->waitForStarted();
    return process;
}

QByteArray RunTestChild(const QString &name, const QStringList &arguments, const QString &crashPoint, int *exitCode,
                        QProcess::ExitStatus *status) {
    std::unique_ptr<QProcess> process = StartTestChild(name, arguments, crashPoint);
    process->waitForFinished(120000);
    if (exitCode) *exitCode = process->exitCode();
    // The exit code means something only when this is NormalExit, not after a crash.
    if (status) *status = process->exitStatus();
    return process->readAllStandardOutput();
}

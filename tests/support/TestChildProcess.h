#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A test program runs parts of itself as a second process: a second writer beside the test, or
// work that is killed at a chosen crash point (QUORVEL_CRASH_POINT). The routine is chosen by
// name through the environment; it writes what it did to standard output.
using TestChildRoutine = std::function<int(const QStringList &arguments)>;

struct TestChildRegistration {
    TestChildRegistration(const char *name, TestChildRoutine routine);
};

// Called first in main: in a child, runs its routine and gives its exit code.
bool RunAsTestChild(int *exitCode);

// Starts the routine in a new process of this program; crashPoint names where it is to die.
std::unique_ptr<QProcess> StartTestChild(const QString &name, const QStringList &arguments,
                                         const QString &crashPoint = QString());

// Runs the routine to its end (or its crash) and gives its standard output.
QByteArray RunTestChild(const QString &name, const QStringList &arguments, const QString &crashPoint = QString(),
                        int *exitCode = nullptr, QProcess::ExitStatus *status = nullptr);

#pragma once

#include <QString>
#include <QWidget>

#include <memory>

// A wizard as the guide shows it: opened on the application's current data folder, with the
// folders given (an empty one stays as the wizard opens it), on the step of the screenshot's
// "NAME:STEP" argument (1 without one). The paths come from the application folder, never a
// temporary one, so the picture is the same on every run.
std::unique_ptr<QWidget> WizardScreenshot(const QString &screen, const QString &source = QString(),
                                          const QString &destination = QString());

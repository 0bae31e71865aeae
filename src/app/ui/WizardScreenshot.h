#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class WizardFrame;

// A wizard as the guide shows it: opened on the application's current data folder, with the
// folders given (an empty one stays as the wizard opens it), on the step of the screenshot's
// "NAME:STEP" argument (1 without one). The paths come from the application folder, never a
// temporary one, so the picture is the same on every run.
std::unique_ptr<QWidget> WizardScreenshot(const QString &screen, const QString &source = QString(),
                                          const QString &destination = QString());

// The wizard prepared on folder, with the folders given (an empty one stays as the wizard opens
// it), shown at step (the first for 0) at the size of the pictures.
void PrepareWizardScreenshot(WizardFrame &wizard, const QString &folder, int step, const QString &source = QString(),
                             const QString &destination = QString());

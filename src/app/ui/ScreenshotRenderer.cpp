#include "app/ui/ScreenshotRenderer.h"

#include "app/ui/frmMain.h"
#include "app/ui/frmOptions.h"
#include "app/ui/frmSplash.h"
#include "foundation/FolderSettings.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace {

using ScreenFactory = std::function<std::unique_ptr<QWidget>()>;

const std::map<QString, ScreenFactory> &factories() {
    static const std::map<QString, ScreenFactory> table = {
        {QStringLiteral("frmMain"), [] {
             auto window = std::make_unique<frmMain>();
             window->resize(1024, 700);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {QStringLiteral("frmOptions"), [] {
             auto dialog = std::make_unique<frmOptions>(Folders());
             dialog->PrepareForm();
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {QStringLiteral("frmSplash"), [] { return std::unique_ptr<QWidget>(std::make_unique<frmSplash>()); }},
    };
    return table;
}

QString argumentAfter(const QStringList &arguments, const QString &option, int offset = 1) {
    qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + offset < arguments.size() ? arguments.at(at + offset) : QString();
}

}  // namespace

bool ScreenshotRenderer::Requested(const QStringList &arguments) {
    return arguments.contains(QStringLiteral("--screenshot"));
}

QStringList ScreenshotRenderer::ScreenNames() {
    QStringList names;
    for (const auto &entry : factories()) names.append(entry.first);
    return names;
}

int ScreenshotRenderer::Run(const QStringList &arguments) {
    QTextStream err(stderr);
    const QString name = argumentAfter(arguments, QStringLiteral("--screenshot"));
    const QString output = argumentAfter(arguments, QStringLiteral("--screenshot"), 2);
    auto found = factories().find(name);
    if (found == factories().end() || output.isEmpty()) {
        err << "usage: --screenshot NAME FILE.png; screens: " << ScreenNames().join(u' ') << Qt::endl;
        return 2;
    }
    std::unique_ptr<QWidget> screen = found->second();
    screen->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    if (!screen->grab().save(output, "PNG")) {
        err << "cannot write " << output << Qt::endl;
        return 1;
    }
    return 0;
}

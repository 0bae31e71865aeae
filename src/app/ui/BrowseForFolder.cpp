/*
 * Asks for a folder through Qt's dialog or, while one is set, through the interceptor, and tidies
 * both answers alike.
 */
#include "app/ui/BrowseForFolder.h"

#include <QDir>
#include <QFileDialog>

namespace {

FolderBrowseInterceptor &interceptor() {
    static FolderBrowseInterceptor instance;
    return instance;
}

}  // namespace

// An empty function brings the dialog back.
void SetFolderBrowseInterceptor(FolderBrowseInterceptor handler) { interceptor() = std::move(handler); }

QString BrowseForFolder(QWidget *owner, const QString &startFolder, const QString &title) {
    const QString caption = title.isEmpty() ? QStringLiteral("ﾌｫﾙﾀﾞを選択してください") : title;
    QString chosen = interceptor() ? interceptor()(startFolder, caption)
                                   : QFileDialog::getExistingDirectory(owner, caption, startFolder,
                                                                       QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return QString();
    // Also resolves "." and "..": "/data/a/../b/" becomes "/data/b".
    chosen = QDir::cleanPath(chosen);
    return chosen;
}

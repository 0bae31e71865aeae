#pragma once

#include <QString>

#include <functional>

class QWidget;

// The folder-browse dialog. An empty title becomes "ﾌｫﾙﾀﾞを選択してください". The result has no
// closing "/" (except the root), or is "" when the user cancelled.
QString BrowseForFolder(QWidget *owner, const QString &startFolder, const QString &title);

// While set, the dialog is not shown; the function answers with the chosen folder ("" = cancel).
using FolderBrowseInterceptor = std::function<QString(const QString &startFolder, const QString &title)>;
void SetFolderBrowseInterceptor(FolderBrowseInterceptor interceptor);

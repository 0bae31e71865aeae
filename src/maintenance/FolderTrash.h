#pragma once

#include <QString>

// Where a deleted data folder goes: the desktop's trash where the machine has one, otherwise the
// application folder's Trash/, whose contents count as deleted. Never anywhere relative to the
// working folder.
namespace FolderTrash {

// The desktop keeps a trash this user can move folders into.
bool DesktopTrashAvailable();

// Moves the folder (an absolute path) to the trash; appFolder (absolute, ending with "/") holds
// the Trash/ used when the desktop has none or refuses it. The name in Trash/ gets "-2", "-3", …
// when an earlier deletion took it. False when the folder stays where it was.
bool Send(const QString &folder, const QString &appFolder);

}  // namespace FolderTrash

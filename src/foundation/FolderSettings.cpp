/*
 * Holds the one FolderSettings instance, created on first use with empty paths.
 */
#include "foundation/FolderSettings.h"

FolderSettings &Folders() {
    static FolderSettings settings;
    return settings;
}

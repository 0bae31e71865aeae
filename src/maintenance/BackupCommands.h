#pragma once

#include "app/QuorvelCli.h"

// Backup sets from the command line, with every piece in one folder (no disks to change).
// FOLDER is a data folder number or a path. The base name is the master folder's set when
// FOLDER is the master folder, else a data folder's, unless --base names it. Exit code 1 with the
// message when the run fails, 2 on a usage error.
//
// quorvel-cli backup FOLDER DEST [--piece-mb N] [--base NAME]: the files of FOLDER packed and cut
// into pieces of N MB (0 or none: one piece) in DEST (made when missing), with the list file.
CliCommand BackupCommand();
// quorvel-cli restore SRC FOLDER [--base NAME]: the set in SRC checked whole and unpacked; only
// then do its files replace those of FOLDER (the old ones go to the trash).
CliCommand RestoreCommand();

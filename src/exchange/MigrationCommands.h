#pragma once

#include "app/QuorvelCli.h"

// Taking over the predecessor system's data from the command line. Exit code 1 with the message
// when the run fails or is refused, 2 on a usage error.
//
// quorvel-cli migrate OLD_APP_FOLDER OLD_NUMBER FOLDER: the old data folder OLD_NUMBER into the
// empty data folder FOLDER (a number or a path), its databases converted.
CliCommand MigrateCommand();
// quorvel-cli migrate-masters OLD_APP_FOLDER [--yes]: the old master database over ours; without
// --yes an existing master database is left as it is.
CliCommand MigrateMastersCommand();

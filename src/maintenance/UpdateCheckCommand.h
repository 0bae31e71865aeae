#pragma once

#include "app/QuorvelCli.h"

// quorvel-cli check-update [--base URL] [--product ID]: asks the maker's server as the version
// dialog's button does (the server and product from DefStyle.ini's [VerCheck] unless given).
// Prints the latest version and its message when it is newer, or "現在のバージョンは最新です。";
// exit code 0 for both, 1 when the check failed, 2 on a usage error.
CliCommand CheckUpdateCommand();

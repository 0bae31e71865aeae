#pragma once

#include "app/QuorvelCli.h"

// Masters moved as CSV files from the command line, one "<Key>.csv" per master. --master KEY
// (a master's Key or table name, repeatable) narrows the run to those masters. Exit code 1 when
// a master failed (the others are done; a failed import leaves its master as it was), 2 on a
// usage error.
//
// quorvel-cli export-masters DIR [--from MSTFOLDER] [--master KEY]...: the masters of the master
// database in MSTFOLDER (the configured master folder by default) written into DIR (made when
// missing).
CliCommand ExportMastersCommand();
// quorvel-cli import-masters DIR [--to MSTFOLDER] [--master KEY]...: the master files of DIR
// read into the master database in MSTFOLDER (made when missing), each replacing its master.
CliCommand ImportMastersCommand();

#pragma once

#include "app/QuorvelCli.h"

// Cases between data folders and CSV sets from the command line, as the CSV export, CSV import
// and merge wizards move them. FOLDER is a data folder number or a path; the conditions of
// ExchangeCommandOptions choose the cases as the property search does. Each case's branch, era,
// year, symbol and number is printed as it is done, then a count line. Exit code 1 with the
// message when the run fails or, for import and merge, when any case could not be copied (the
// others stay copied); 2 on a usage error.
//
// quorvel-cli export FOLDER DIR [conditions]: the listed cases of FOLDER into the eight CSV files
// of DIR (made when missing).
CliCommand ExportCasesCommand();
// quorvel-cli import DIR FOLDER [conditions]: the CSV set of DIR loaded into the scratch case
// database of the Tmp folder, and its listed cases copied into FOLDER with new codes.
CliCommand ImportCasesCommand();
// quorvel-cli merge FROM TO [conditions]: the listed cases of FROM copied into TO with new codes.
CliCommand MergeCasesCommand();

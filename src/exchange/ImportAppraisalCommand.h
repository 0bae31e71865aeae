#pragma once

#include "app/QuorvelCli.h"

// quorvel-cli import-appraisal SOURCE [--folder N|PATH] [--from NO] [--to NO]: imports the
// reports of the appraisal-report system's database SOURCE (the file, or the folder holding
// "QvHyoka.mdb") into a data folder (number or path; 1 by default), as the import wizard does:
// each report one case, replacing the case imported from it before. --from and --to keep the
// reports whose case number lies in that range (full-width digits read as half-width, --to 0 no
// upper bound). Prints each case number imported; exit code 1 when one fails (the cases before
// it stay).
CliCommand ImportAppraisalCommand();

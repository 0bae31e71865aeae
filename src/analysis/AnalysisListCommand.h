#pragma once

#include "app/QuorvelCli.h"

// quorvel-cli list SCREEN [--folder N|PATH] [conditions...] [--csv FILE]: fills the analysis list
// of that screen (frmB10, ...) as its screen does and writes it as CP932 CSV with the list's
// headers, or as tab-separated lines to standard output without --csv. Conditions:
//   --branch TEXT  --case-year-from ERA_YEAR  --case-year-to ERA_YEAR  --symbol-from TEXT  --symbol-to TEXT
//   --number-from N  --number-to N  --appraisal-from DATE  --appraisal-to DATE  --sale-count-from N
//   --sale-count-to N  --sale-from DATE  --sale-to DATE  --sale-category TEXT  --opening DATE
//   --select CAPTION=VALUE[,VALUE...]   (a row of the selection grid, e.g. 市区町村=新宿区,港区)
//   --sort COLUMN[:desc][,COLUMN[:desc]...]   (grid columns counted from 1)
// An era year or date is written as the era name followed by numbers: 令和3, 令和3/4, 令和3/4/1.
// The cross-table screens (frmS20, frmS30) list the sale groups of one cell of their table:
//   --row-item CAPTION     the item down the table's title column (列項目; frmS30: the analysis item)
//   --column-item CAPTION  the item across its title row (行項目, frmS20); defaults as on the screen
//   --bands A,B,C,D,E,F    the six amounts of "評価額階層別" (frmS30), in yen
//   --row TITLE  --column TITLE   the cell's titles ("全て", the default, for a total)
//   --table                writes the table itself (CSV with --csv) instead of the list
// Items that cannot be counted, or a title the table does not offer, give the screen's warning
// and exit code 1.
CliCommand AnalysisListCommand();

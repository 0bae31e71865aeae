#pragma once

class clsOption;

// Rounding of the entry screens' computed figures. A value that is not a finite number (a typed
// amount beyond every bound) never reaches a field or the database: it becomes 0.
double RoundFigure(double value, long kind, int digits);
// Rounded with the rounding kind and digits of the folder's option item.
double RoundFigure(double value, const clsOption &options, const char *item);

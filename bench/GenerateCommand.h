#pragma once

#include "app/QuorvelCli.h"

// quorvel-cli generate FOLDER [--cases N] [--seed S] [--title TEXT]: fills an empty data folder
// (a number 1-9999, made when missing, or a path) with generated cases and gives it a title.
CliCommand GenerateCommand();

#pragma once
// Runs what the command line asked for; the program's exit code.
#include "saver/commandline.h"

int RunSaver(const clSaverCommand& command);

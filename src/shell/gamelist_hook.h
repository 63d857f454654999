#pragma once
#include "game/game.h"

// A new game list screen, not yet initialised.
clGame* CreateGameListScreen();

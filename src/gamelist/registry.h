#pragma once
// The game registry: the factory that starts each row of the game table
// and each tile matching layout. The game list, the command line, Random,
// shortcuts and opened saved games all start games through it. A family
// joins by one line in registry.cpp.
#include <string>

class clGame;
struct clGameInfo;

// One factory may serve several rows: it is given the row to build.
using clGameFactory = clGame* (*)(const clGameInfo& info);

// The factory of a table row; nullptr while its family is not built.
clGameFactory FactoryOf(const clGameInfo& info);
// A new, uninitialised game of the row, or nullptr.
clGame* CreateTableGame(const clGameInfo& info);
// A new, uninitialised tile matching game of Settings().layoutName.
clGame* CreateLayoutGame();
// What a player reads when a row cannot start yet.
std::string NotAvailableMessage(const clGameInfo& info);

// The layout index every game and the list read: loaded from the current
// folder at start-up ("" on success, else the message that ends the start)
// and freed at shut-down.
std::string LoadSharedGameData();
void FreeSharedGameData();

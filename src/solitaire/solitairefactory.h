#pragma once
// The solitaire game types whose rules are built, found by the name or key
// of the game table.
#include <memory>
#include <string>
#include <vector>

#include "kestlib/random.h"
#include "solitaire/gamedescriptor.h"
#include "solitaire/solitairerules.h"

// Every built game type, in the game table's order.
std::vector<const clGameDescriptor*> SolitaireGames();
// The game type whose name or key equals `nameOrKey` ignoring case, or null.
const clGameDescriptor* FindSolitaireGame(const std::string& nameOrKey);
// A rules object for that game type dealing from `random`, or null.
std::unique_ptr<clSolitaireRules> CreateSolitaireRules(const std::string& nameOrKey, clRandom& random);

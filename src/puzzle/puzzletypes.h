#pragma once
// The puzzle game types whose rules live here, by the names and keys of the
// game table.
#include <memory>
#include <string_view>
#include <vector>

#include "kestlib/random.h"
#include "puzzle/puzzlerules.h"

// The descriptors of every puzzle type built here, in game table order.
const std::vector<const clPuzzleDescriptor*>& PuzzleTypes();

// The rules object for a game type's name or key (either, ignoring case);
// none for a name that is no puzzle type built here.
std::unique_ptr<clPuzzleRules> CreatePuzzleRules(std::string_view nameOrKey, clRandom& random = SharedRandom());

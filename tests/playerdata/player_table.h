/*
 * Pairs the stored names of a player's values with the defaults expected for them, numbers and
 * flags in one map, texts in the other. The tests walk both maps twice, once to compare the values
 * in a player's key and once to build the list of names that key may hold. An added or dropped
 * entry therefore changes both checks, and the code that creates players has to match.
 */
#pragma once
// The player table: every value a new player gets, and its default, as
// the settings tests and the start test expect them.
#include <cstdint>
#include <map>
#include <string>

namespace testing_support {

// Flags are held as 0 or 1 and colours as one packed number: color 0x008000 is Rgb(0, 128, 0).
inline const std::map<std::string, uint32_t> kPlayerDwords = {
    {"sounds", 1},         {"toolbar", 1},       {"statusbar", 1},     {"showtimer", 1},
    {"datetime", 1},       {"autoscroll", 1},    {"taskbaricon", 0},   {"listlabels", 1},
    {"gamelabels", 0},     {"autosave", 1},      {"prompt", 1},        {"blockdrag", 1},
    {"animation", 1},      {"climbmode", 0},     {"forcevirtual", 0},  {"virtualwidth", 640},
    {"virtualheight", 480}, {"background", 3},   {"color", 0x008000},  {"mintilewidth", 0},
    {"maxtilewidth", 0},   {"mintileheight", 0}, {"maxtileheight", 0}, {"view", 0},
    {"filter", 0},         {"sort", 0},          {"played", 5},        {"recent", 5},
    {"online", 0},         {"timeout", 15},      {"guaranteed", 1},    {"Shading", 1},
    {"DynamicShading", 1}, {"BlockShading", 0},  {"FreeShading", 0},   {"Highlighting", 0},
    {"ShadeColor", 0x404040}, {"BlockColor", 0}, {"FreeColor", 0x80FFFF}, {"HighlightColor", 0x0000FF},
    {"gridsize", 0},       {"SmartHint", 0},
};
inline const std::map<std::string, std::string> kPlayerTexts = {
    {"tiles", "tsln.tiles"}, {"normal", "tsln.tiles"}, {"abstract", "tsln.tiles"}, {"image", "tsln.jpg"},
    {"name", ""},            {"location", ""},         {"email", ""},
};

}  // namespace testing_support

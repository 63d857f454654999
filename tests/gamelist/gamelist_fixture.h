#pragma once
// A small world for the game list: a layout folder of its own (three
// layouts: shipped, player-made and large), players made fresh per test and
// per-game summaries written straight into the player's keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamelist/gameinfo.h"
#include "kestlib/registry.h"
#include "matching/layoutfile.h"
#include "matching/layoutindex.h"
#include "matching/placelist.h"
#include "playerdata/datetime.h"
#include "playerdata/settings.h"
#include "test_support.h"

namespace gamelist_testing {

// Names of the fixture's layouts in index order ("tsln.layout" first, then
// by file name).
inline const std::vector<std::string>& FixtureLayouts() {
  static const std::vector<std::string> names = {"Alpha", "Bridge Path", "Great Hall"};
  return names;
}

inline std::vector<clPlacePosition> Block(int columns, int rows, int levels) {
  std::vector<clPlacePosition> places;
  for (int z = 0; z < levels; ++z)
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) places.push_back({2.0 * x, 2.0 * y, static_cast<double>(z)});
  return places;
}

// Writes the three layouts into a fresh folder and returns it: "tsln.layout"
// ("Alpha", shipped, 24 places), "bridge.layout" ("Bridge Path", a player's,
// 16 places in a long row) and "hall.layout" ("Great Hall", 160 places).
inline std::string MakeLayoutFolder(const std::string& name) {
  const std::filesystem::path dir = testing_support::ScratchFolder(name);
  auto write = [&](const std::string& file, const std::vector<clPlacePosition>& places, const std::string& title,
                   uint16_t flags) {
    EXPECT_TRUE(layoutfile::Write((dir / file).string(), placelist::MakeLayout(places, title, flags))) << file;
  };
  write("tsln.layout", Block(6, 2, 2), "Alpha", layoutfile::kWriteProtected);
  write("bridge.layout", Block(16, 1, 1), "Bridge Path", 0);
  write("hall.layout", Block(10, 8, 2), "Great Hall", 0);
  return dir.string();
}

// The per-game summary the statistics keep, as the list reads it.
struct Summary {
  uint32_t games = 0, wins = 0, best = 0, mean = 0;
  uint64_t lastPlayed = 0;
  uint32_t score = 0, level = 0, climbTime = 0;
};

inline void WriteSummary(const std::string& game, const Summary& v) {
  clRegistryKey key;
  ASSERT_TRUE(Settings().CreateGameKey(game, key)) << game;
  key.WriteDword("GamesPlayed", v.games);
  key.WriteDword("GamesWon", v.wins);
  key.WriteDword("BestTime", v.best);
  key.WriteDword("AverageTime", v.mean);
  key.WriteDword("LastTimeLow", static_cast<uint32_t>(v.lastPlayed));
  key.WriteDword("LastTimeHigh", static_cast<uint32_t>(v.lastPlayed >> 32));
  key.WriteDword("ClimbScore", v.score);
  key.WriteDword("ClimbGames", v.level);
  key.WriteDword("ClimbTime", v.climbTime);
}

// A FILETIME `days` before today at the given hour.
inline uint64_t DaysAgo(int days, int hour = 12) {
  clSystemTime t = LocalTimeNow();
  t.hour = static_cast<uint16_t>(hour);
  t.minute = 0;
  t.second = 0;
  t.milliseconds = 0;
  clFileTime ft;
  EXPECT_TRUE(ToFileTime(t, ft));
  return ft.Value() - static_cast<uint64_t>(days) * 24ull * 3600ull * 10000000ull;
}

// A player of its own for one test, created fresh.
inline void FreshPlayer(const std::string& name) {
  clSettings& s = Settings();
  if (s.playerName != name && clSettings::PlayerExists(name)) s.DeletePlayer(name);
  ASSERT_TRUE(s.SwitchPlayer(name));
}

}  // namespace gamelist_testing

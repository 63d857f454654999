// The option pages of Game Options: which pages each game type opens, and
// each page driven through its controls.
#include "dialogs/gamepages.h"
#include "game/commands.h"
#include "matching/ui/match.h"
#include "options_fixture.h"
#include "shell/app.h"
#include "shell/startup_hooks.h"

using namespace optionstest;

namespace {

using Match = clMatchPage;

// Looks up the request by name alone, with no sheet opened. Solitaire games come in both kinds,
// with and without auto play, and the table ends with two names that have no pages. Even for
// those, the name passed in has to come back in r.game, so a failed lookup still echoes its input.
TEST_F(Program, EachFamilyOpensItsPages) {
  struct Case {
    std::string game;
    clGamePages pages;
    bool autoPlay;
  } cases[] = {
      {"MahJongg Klondike", clGamePages::kSolitaire, true},
      {"Sea Towers", clGamePages::kSolitaire, true},
      {"MahJongg Spider", clGamePages::kSolitaire, true},
      {"Pyramid of Wild Dragons", clGamePages::kSolitaire, false},
      {"Valet Parking", clGamePages::kSolitaire, false},
      {"Crazy Quilt", clGamePages::kSolitaire, false},
      {"Great Wall", clGamePages::kGreatWall, false},
      {"Waterfall", clGamePages::kGreatWall, false},
      {"Pelmanism", clGamePages::kMemory, false},
      {"Four Rivers", clGamePages::kPuzzle, false},
      {"Tiny Pebbles", clGamePages::kPuzzle, false},
      {FirstLayout(), clGamePages::kMatching, false},
      {"Layout Editor", clGamePages::kNone, false},
      {"No Such Game", clGamePages::kNone, false},
  };
  for (const Case& c : cases) {
    const clGameOptionsRequest r = GameOptionsFor(c.game);
    EXPECT_EQ(r.pages, c.pages) << c.game;
    EXPECT_EQ(r.offersAutoPlay, c.autoPlay) << c.game;
    EXPECT_EQ(r.game, c.game);
  }
}

TEST_F(Program, GameOptionsOfTheMatchingGame) {
  clMatch* game = matchtest::StartLayout(FirstLayout());
  ASSERT_NE(game, nullptr);
  // Shading must start off, because the one click on kBlockShading below flips it. If it were on
  // already, that click would turn it off and no tile would be coloured at the end.
  Settings().blockShading = false;
  // The action is queued before the command is routed. RouteCommand does not return until the
  // sheet closes, so anything that drives the sheet has to be waiting already.
  WhenModal([](QWidget* sheet) {
    ASSERT_EQ(Tabs(sheet)->count(), 2);
    EXPECT_EQ(Tabs(sheet)->tabText(0), "Tile Matching");
    EXPECT_EQ(Tabs(sheet)->tabText(1), "Layout");
    EXPECT_FALSE(ApplyEnabled(sheet));
    Screenshot(sheet, "gameoptions_150_tile_matching");
    Click(Page(sheet, 0), clMatchPage::kBlockShading);
    // Called for its side effect: Page makes the tab current, which puts the Layout page into the
    // next screenshot.
    Page(sheet, 1);
    Screenshot(sheet, "gameoptions_157_layout");
    Click(Page(sheet, 1), clLayoutPage::kFavorite);
    PressOk(sheet);
  });
  // The starting value may be either one, so the test remembers it and expects the opposite. The
  // queued action has not run yet at this point, so this is still the old value.
  const bool before = Settings().favorite;
  EXPECT_TRUE(RouteCommand(cmd::kGameOptions, 0, nullptr));
  EXPECT_EQ(Settings().favorite, !before);
  // The old value is also the fallback. If the page had written nothing, the read would give back
  // the old value and the check would fail.
  EXPECT_EQ(ReadGameFlag(FirstLayout(), "Favorite", before), !before);
  // Blocked tiles are coloured at once.
  int coloured = 0;
  // Counted before Pump runs, so the overlays must have been set while the command was handled and
  // not by some later event.
  for (int i = 0; i < game->Board().Count(); ++i) coloured += game->Board().Place(i).overlay != 0 ? 1 : 0;
  EXPECT_GT(coloured, 0);
  matchtest::Pump();
  Screenshot(Interface().MainWindow().Handle(), "gameoptions_effect_blocked_tiles");
  Settings().blockShading = false;
}

TEST_F(Program, GameOptionsOfASolitaireGame) {
  // The two calls belong together: a game is requested, then switched to. The assertion after them
  // makes sure that the game list has gone, since the options opened below depend on what is
  // showing.
  Interface().RequestGame("MahJongg Klondike", "");
  Interface().SwitchGame();
  ASSERT_FALSE(Settings().gameListShown);
  WhenModal([](QWidget* sheet) {
    ASSERT_EQ(Tabs(sheet)->count(), 1);
    QWidget* p = Page(sheet, 0);
    EXPECT_EQ(Tabs(sheet)->tabText(0), "Solitaire");
    EXPECT_TRUE(IsEnabled(p, clSolitairePage::kAutoPlay));
    Screenshot(sheet, "gameoptions_151_solitaire");
    Click(p, clSolitairePage::kAutoPlay);
    PressOk(sheet);
  });
  const bool before = Settings().autoPlay;
  RouteCommand(cmd::kGameOptions, 0, nullptr);
  EXPECT_EQ(Settings().autoPlay, !before);
  // Checks the stored copy as well as the one in memory. The fallback is the old value, so a
  // missing write shows up as a failure.
  EXPECT_EQ(ReadGameFlag("MahJongg Klondike", "AutoPlay", before), !before);
  Settings().autoPlay = true;
}

// Pages over a game key of their own, with the redraw counted.
struct PageRun {
  // Handed to the pages or to RunGameOptions. Several pages may share one request, and their
  // redraws then add up in the same counter.
  clGameOptionsRequest request;
  int refreshed = 0;
  explicit PageRun(clGamePages pages, const std::string& game, bool autoPlay = false) {
    request.pages = pages;
    request.game = game;
    request.offersAutoPlay = autoPlay;
    // The callback holds a pointer to this object. A copy of a PageRun would still count in the
    // one it was copied from, so keep the object in place while its request is in use.
    request.refresh = [this] { ++refreshed; };
  }
};

// Runs the matching page twice on one request: first a change that needs no redraw, then two
// changes that do. The counter goes from 0 to 1 over both sheets.
TEST_F(Program, MatchPageShadingHighlightAndColours) {
  clSettings& s = Settings();
  // Known starting values: shading on, so that the dynamic shading box is enabled, and
  // highlighting off, so that one click turns it on.
  s.shading = true;
  s.dynamicShading = true;
  s.highlighting = false;
  PageRun run(clGamePages::kMatching, "Options Layout");
  {
    Match page(run.request);
    page.chooseColour = [](WindowHandle, uint32_t& colour) {
      colour = Rgb(1, 2, 3);
      return true;
    };
    RunPages({&page}, [](QWidget* sheet) {
      QWidget* p = Page(sheet, 0);
      EXPECT_TRUE(IsEnabled(p, Match::kDynamicShading));
      Click(p, Match::kShading);
      EXPECT_FALSE(IsEnabled(p, Match::kDynamicShading)) << "greyed at once";
      // The second click returns the box to its stored state and Apply goes off again. Apply
      // therefore reflects a difference from the stored values, not the fact that something was
      // clicked.
      Click(p, Match::kShading);
      EXPECT_FALSE(ApplyEnabled(sheet));
      Click(p, Match::kHighlighting);
      EXPECT_TRUE(ApplyEnabled(sheet));
      // Apply stores the highlighting and Cancel then closes the sheet. The check after the block
      // shows that Cancel does not take back what was applied.
      PressApply(sheet);
      CancelSheet(sheet);
    });
  }
  EXPECT_TRUE(s.highlighting);
  EXPECT_EQ(run.refreshed, 0) << "highlighting alone does not redraw the board";
  {
    Match page(run.request);
    // Answers with a fixed colour and returns true for accepted, so the click on the colour button
    // opens no chooser over the sheet.
    page.chooseColour = [](WindowHandle, uint32_t& colour) {
      colour = Rgb(1, 2, 3);
      return true;
    };
    RunPages({&page}, [](QWidget* sheet) {
      QWidget* p = Page(sheet, 0);
      EXPECT_TRUE(IsChecked(p, Match::kHighlighting)) << "reopened with the stored values";
      EXPECT_FALSE(ApplyEnabled(sheet));
      Click(p, Match::kBlockColour);
      Click(p, Match::kBlockShading);
      Screenshot(sheet, "gameoptions_150_changed");
      PressOk(sheet);
    });
  }
  // Colour and shading both changed, yet the count is 1: the redraw comes once for the accepted
  // page, not once per control.
  EXPECT_EQ(run.refreshed, 1);
  EXPECT_TRUE(s.blockShading);
  EXPECT_EQ(s.blockColour, Rgb(1, 2, 3));
  s.blockShading = false;
  s.blockColour = 0;
  s.highlighting = false;
}

// Auto play is on in the settings, but this request does not offer it. The box must show greyed
// and unchecked, and OK must leave the setting off without writing a value under the game's key.
TEST_F(Program, SolitaireWithoutAutoPlayGreysItAndStoresOff) {
  Settings().autoPlay = true;
  PageRun run(clGamePages::kSolitaire, "Pyramid of Wild Dragons", false);
  WhenModal([](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    EXPECT_FALSE(IsEnabled(p, clSolitairePage::kAutoPlay));
    EXPECT_FALSE(IsChecked(p, clSolitairePage::kAutoPlay));
    Click(p, clSolitairePage::kFavorite);
    Screenshot(sheet, "gameoptions_151_no_autoplay");
    PressOk(sheet);
  });
  EXPECT_EQ(RunGameOptions(Interface().MainWindow().Handle(), run.request), 1);
  EXPECT_FALSE(Settings().autoPlay);
  clRegistryKey key;
  bool written = false;
  if (Settings().OpenGameKey("Pyramid of Wild Dragons", key)) {
    // Only the result of ReadBool matters here, as it tells whether the value exists; what it
    // reads is ignored. A game key that cannot be opened leaves written false, which also means
    // that nothing was stored.
    bool any = false;
    written = key.ReadBool("AutoPlay", any);
  }
  EXPECT_FALSE(written) << "no AutoPlay value for a game that does not play by itself";
  Settings().autoPlay = true;
}

// The three pages share the control numbers of clPuzzlePage, so one loop can drive them. Four
// Rivers changes just the favourite and expects 0 redraws. Great Wall also flips its colours and
// expects 1. Pelmanism flips Quick Play too and still expects 1.
TEST_F(Program, PuzzlePagesWriteTheirValues) {
  struct Case {
    clGamePages pages;
    const char* game;
    const char* tab;
    const char* shot;
    bool colours;
  } cases[] = {
      {clGamePages::kPuzzle, "Four Rivers", "Puzzle", "gameoptions_152_puzzle", false},
      {clGamePages::kGreatWall, "Great Wall", "Great Wall", "gameoptions_154_great_wall", true},
      {clGamePages::kMemory, "Pelmanism", "Memory", "gameoptions_155_memory", true},
  };
  for (const Case& c : cases) {
    PageRun run(c.pages, c.game);
    // Read before the sheet opens. These old values are the fallbacks of the reads afterwards, so
    // a page that stores nothing fails the comparisons.
    const bool favorite = ReadGameFlag(c.game, "Favorite", false);
    const bool shading = ReadGameFlag(c.game, "Shading", true);
    const bool quick = ReadGameFlag(c.game, "Quick", false);
    WhenModal([&c](QWidget* sheet) {
      EXPECT_EQ(Tabs(sheet)->tabText(0), c.tab);
      QWidget* p = Page(sheet, 0);
      EXPECT_EQ(FindControl(p, clPuzzlePage::kColours) != nullptr, c.colours) << c.game;
      Screenshot(sheet, c.shot);
      Click(p, clPuzzlePage::kFavorite);
      if (c.colours) Click(p, clPuzzlePage::kColours);
      if (c.pages == clGamePages::kMemory) Click(p, clMemoryPage::kQuick);
      PressOk(sheet);
    });
    RunGameOptions(Interface().MainWindow().Handle(), run.request);
    EXPECT_EQ(ReadGameFlag(c.game, "Favorite", favorite), !favorite) << c.game;
    if (c.colours) {
      EXPECT_NE(ReadGameFlag(c.game, "Shading", shading), shading) << c.game;
      EXPECT_EQ(run.refreshed, 1) << c.game;
    } else {
      EXPECT_EQ(run.refreshed, 0) << c.game;
    }
    if (c.pages == clGamePages::kMemory) {
      EXPECT_EQ(ReadGameFlag(c.game, "Quick", quick), !quick);
    }
  }
  // Quick Play alone also reaches the game in play at once.
  PageRun run(clGamePages::kMemory, "Pelmanism");
  // Read afresh, because the last round of the loop has just flipped the stored value.
  const bool quick = ReadGameFlag("Pelmanism", "Quick", false);
  WhenModal([](QWidget* sheet) {
    Click(Page(sheet, 0), clMemoryPage::kQuick);
    PressOk(sheet);
  });
  RunGameOptions(Interface().MainWindow().Handle(), run.request);
  EXPECT_EQ(ReadGameFlag("Pelmanism", "Quick", quick), !quick);
  EXPECT_EQ(run.refreshed, 1);
}

}  // namespace

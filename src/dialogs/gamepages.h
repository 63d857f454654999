#pragma once
// The option pages of a game type's Game Options (command 40031): the tile
// matching page with its colour buttons and the layout page, and the pages
// of the solitaire games and the puzzles.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "dialogs/colourchooser.h"
#include "dialogs/optionsheet.h"

// Which pages a game type's options sheet holds.
enum class clGamePages {
  kNone,
  kMatching,   // "Tile Matching" and "Layout"
  kSolitaire,  // "Solitaire"
  kPuzzle,     // "Puzzle"
  kGreatWall,  // "Great Wall"
  kMemory,     // "Memory"
};

struct clGameOptionsRequest {
  clGamePages pages = clGamePages::kNone;
  std::string game;               // the per-game key: the game type or layout name
  bool offersAutoPlay = false;    // solitaire games that play automatically
  bool colourDefault = true;      // "Shading" when the game key has none
  std::string caption;
  // Redraws the current game (a changed picture); none: the current game's Refresh.
  std::function<void()> refresh;
};

// The sheet of a request over `owner`; 1 when something was applied.
int RunGameOptions(WindowHandle owner, const clGameOptionsRequest& request);

// A game page: Apply follows the check, every command of the page runs it.
class clGamePage : public clOptionPage {
 public:
  clGamePage(int resource, const clGameOptionsRequest& request) : clOptionPage(resource), request_(request) {}
  bool OnCommand(WindowHandle page, int code, int id, WindowHandle control) override;

 protected:
  void Refresh() const;
  const clGameOptionsRequest& request_;
};

class clMatchPage : public clGamePage {
 public:
  static constexpr int kResource = 150;
  static constexpr int kGuaranteed = 1066;
  static constexpr int kShading = 1069;
  static constexpr int kDynamicShading = 1071;
  static constexpr int kBlockShading = 1072;
  static constexpr int kFreeShading = 1073;
  static constexpr int kHighlighting = 1074;
  static constexpr int kShadeColour = 1075;
  static constexpr int kBlockColour = 1076;
  static constexpr int kFreeColour = 1077;
  static constexpr int kHighlightColour = 1027;

  explicit clMatchPage(const clGameOptionsRequest& request);
  void OnInit(WindowHandle page) override;
  bool OnCommand(WindowHandle page, int code, int id, WindowHandle control) override;
  bool OnDrawItem(WindowHandle page, int id, const clDrawItem& item) override;
  bool OnApply(WindowHandle page) override;

  clColourChooser chooseColour;
  // Depth, blocked, free and highlight colours as the page holds them.
  const std::array<uint32_t, 4>& Colours() const { return colours_; }

 protected:
  bool Differs(WindowHandle page) const override;
  void UpdateEnabling(WindowHandle page) override;

 private:
  std::array<uint32_t, 4> colours_ = {0x404040, 0, 0x80FFFF, 0xFF};
};

// "Include in Favorites" under the current game's key (for tile matching,
// the layout's key).
class clLayoutPage : public clGamePage {
 public:
  static constexpr int kResource = 157;
  static constexpr int kFavorite = 1065;

  explicit clLayoutPage(const clGameOptionsRequest& request) : clGamePage(kResource, request) {}
  void OnInit(WindowHandle page) override;
  bool OnApply(WindowHandle page) override;

 protected:
  bool Differs(WindowHandle page) const override;
};

class clSolitairePage : public clGamePage {
 public:
  static constexpr int kResource = 151;
  static constexpr int kFavorite = 1065;
  static constexpr int kAutoPlay = 1067;

  explicit clSolitairePage(const clGameOptionsRequest& request) : clGamePage(kResource, request) {}
  void OnInit(WindowHandle page) override;
  bool OnApply(WindowHandle page) override;

 protected:
  bool Differs(WindowHandle page) const override;
};

// "Puzzle" (152), or "Great Wall" (154) with "Use Color Highlighting".
class clPuzzlePage : public clGamePage {
 public:
  static constexpr int kPuzzleResource = 152;
  static constexpr int kWallResource = 154;
  static constexpr int kFavorite = 1065;
  static constexpr int kColours = 1069;

  clPuzzlePage(int resource, const clGameOptionsRequest& request) : clGamePage(resource, request) {}
  void OnInit(WindowHandle page) override;
  bool OnApply(WindowHandle page) override;

 protected:
  bool Differs(WindowHandle page) const override;
  bool HasColours(WindowHandle page) const;
};

// "Memory" (155): "Show Removed Tile Pairs" is the colour box of the
// puzzle page, plus "Enable Quick Play".
class clMemoryPage : public clPuzzlePage {
 public:
  static constexpr int kResource = 155;
  static constexpr int kQuick = 1081;

  explicit clMemoryPage(const clGameOptionsRequest& request) : clPuzzlePage(kResource, request) {}
  void OnInit(WindowHandle page) override;
  bool OnApply(WindowHandle page) override;

 protected:
  bool Differs(WindowHandle page) const override;
};

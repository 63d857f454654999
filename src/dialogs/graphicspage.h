#pragma once
// "Graphics" (dialog 131): the two tile sets, the tile size and its limits,
// the virtual screen and the dragging and animation flags; and the
// "Advanced Tile Options" dialog (134) it opens.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/optionsheet.h"

// The tile size limits and the virtual screen the two dialogs edit.
struct clTileLimits {
  int32_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
  bool forceVirtual = false;
  uint32_t virtualWidth = 640, virtualHeight = 480;

  static clTileLimits FromSettings();
  bool operator==(const clTileLimits&) const = default;
};

// The named tile sizes: 0 automatic, 1 huge 72 x 96, 2 large 54 x 72,
// 3 normal 45 x 60, 4 small 36 x 48, 5 tiny 27 x 36, 6 custom.
namespace tilesize {
constexpr int kAutomatic = 0;
constexpr int kCustom = 6;
constexpr int kPresets = 5;
struct Preset {
  int32_t width, height;
};
constexpr Preset kPreset[kPresets + 1] = {{0, 0}, {72, 96}, {54, 72}, {45, 60}, {36, 48}, {27, 36}};
// The choice the size list shows for the limits.
int Choice(const clTileLimits& limits);
// The preset (1..5) of a size, 0 for none.
int PresetOf(int32_t width, int32_t height);
}  // namespace tilesize

class clAdvancedDialog : public clDialog {
 public:
  static constexpr int kResource = 134;
  static constexpr int kMinimum = 1037;
  static constexpr int kMaximum = 1038;
  static constexpr int kWidth = 1039;
  static constexpr int kHeight = 1040;
  static constexpr int kForceVirtual = 1041;

  clTileLimits limits;
  // The message of a virtual screen that is too small; a message box by
  // default, tests answer it.
  std::function<void(WindowHandle dialog, const std::string& text)> tell;

  clAdvancedDialog();
  void OnInit(WindowHandle dialog) override;
  bool OnOK(WindowHandle dialog) override;
};

class clGraphicsPage : public clOptionPage {
 public:
  static constexpr int kResource = 131;
  static constexpr int kSolitaireTiles = 1016;
  static constexpr int kMatchingTiles = 1017;
  static constexpr int kTileSize = 1018;
  static constexpr int kAdvanced = 1019;
  static constexpr int kDownload = 1020;
  static constexpr int kBlockDrag = 1021;
  static constexpr int kAnimation = 1022;

  clGraphicsPage();
  void OnInit(WindowHandle page) override;
  bool OnCommand(WindowHandle page, int code, int id, WindowHandle control) override;
  bool OnApply(WindowHandle page) override;

  // The advanced dialog over the page; replaceable by tests.
  std::function<bool(WindowHandle page, clTileLimits& limits)> runAdvanced;
  // Opens a product web page; replaceable by tests.
  std::function<void(const std::string& page)> openWebPage;

  const clTileLimits& Limits() const { return limits_; }

 protected:
  bool Differs(WindowHandle page) const override;

 private:
  void FillSizes(WindowHandle page);
  int SizeSelection(WindowHandle page) const;
  std::string SelectedSet(WindowHandle page, int id) const;
  std::string CurrentDescription(const std::string& file) const;

  clTileLimits limits_;
  // Positions in the settings' tile set list of each solitaire entry.
  std::vector<int> solitaireSets_;
};

#pragma once
// What the discards window and the tile legend share: where each face goes
// on their sheets for the three layouts (ordinary, "[custom]" sets and sets
// of type 3), the glyph marks, and an off-screen surface shown in a pop-up
// window of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "kestlib/ui/window.h"

class clTileSetInfo;
class clDisplay;

namespace tilesheet {

constexpr clColour kBackground = 0x404040;
constexpr uint32_t kYellow = 0x00FFFF;  // red and green: yellow

enum Kind { kOrdinary = 0, kCustom = 2, kAbstract = 3 };

// The layout kind of a tile set: 2 for a "[custom]" set, 3 for type 3.
int KindOf(const clTileSetInfo* info);

struct clPlace {
  bool shown = false;
  int x = 0, y = 0;  // pixels on the sheet: the place's top-left
};

// Where face f lies on the discards sheet and on the legend sheet. `depth`
// is the tile side's height (pixels): a full pile reaches three of them
// above its place, and the ordinary discards rows make room for that below
// each caption.
clPlace DiscardPlace(int kind, int face, int w, int h, int depth = 0);
clPlace LegendPlace(int kind, int face, int w, int h);

// Sheet heights in pixels: 8 H for the ordinary layout (its rows leave room
// for captions) and the piles' room on the discards sheet, 7 H for
// "[custom]" sets, 23/4 H for kind 3.
int DiscardHeight(int kind, int h, int depth = 0);
int LegendHeight(int kind, int h);
constexpr int Width(int w) { return 10 * w; }

// The suit captions of the ordinary layout ("Circles (Dots)" ...), each
// just above its row and clear of its piles' rise.
struct clCaptionBox {
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;
};
std::vector<clCaptionBox> Captions(int w, int h, int depth = 0);
void DrawCaptions(clImage& surface, int w, int h, int depth = 0);

// The glyph on a face's discards place, -1 for none.
int MarkGlyph(int kind, int face);

}  // namespace tilesheet

// An off-screen surface of the sheet's size and the pop-up window that
// shows it, owned by the main window and centred over it.
class clTileSheet {
 public:
  clTileSheet() = default;
  ~clTileSheet();
  clTileSheet(const clTileSheet&) = delete;
  clTileSheet& operator=(const clTileSheet&) = delete;

  // The surface grows, never shrinks; false when it cannot be had.
  bool MakeSurface(int width, int height);
  void Clear();
  // A window of a registered class whose client area is width x height.
  bool CreateWindow(const std::string& className, const std::string& title, int width, int height,
                    bool keepTopOnScreen);
  void SetClientSize(int width, int height);
  void Close();
  void Invalidate();
  // The paint message: the surface under the damaged rectangle.
  void Paint();

  // Tile images and glyphs of the display at the sheet's places.
  void DrawImage(const clImage* image, int x, int y);

  clImage& Surface() { return surface_; }
  clWindow& Window() { return window_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  // Logical window pixels for a size in surface pixels.
  int Logical(int pixels) const;

  clImage surface_;
  clWindow window_;
  int width_ = 0, height_ = 0;
  double scale_ = 1.0;  // surface pixels per window pixel
};

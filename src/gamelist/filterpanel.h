#pragma once
// The game list's left panel: seven filter buttons over a repeated pattern,
// both cut from the interface image. Button b is at y = 40 * b; it shows the
// current filter in its own state and is pressed while the mouse holds it.
// Plain pictures and mouse state: the list paints it into the display's
// surface and feeds it the mouse in game coordinates.
#include "graphics/image.h"

class clFilterPanel {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kButtonHeight = 40;
  static constexpr int kButtons = 7;
  static constexpr int kButtonsHeight = kButtons * kButtonHeight;  // 280
  static constexpr int kPatternWidth = 164;
  static constexpr int kPatternHeight = 128;
  // Behind everything when the image has no pattern.
  static constexpr clColour kPlainColour = MakeColour(120, 0, 144);
  enum State { kNormal = 0, kCurrent = 1, kPressed = 2 };

  // Cuts the buttons and the pattern from the interface image; false when
  // the image cannot be read.
  bool Load();
  bool IsLoaded() const { return loaded_; }

  // The button under a point of the panel, -1 for none.
  static int ButtonAt(int x, int y);
  static clRect ButtonRect(int button) { return clRect::Sized(0, button * kButtonHeight, kWidth, kButtonHeight); }

  // Mouse handling; each returns whether a button's picture changed.
  bool Press(int x, int y);
  bool Move(int x, int y);
  // The button released over the one it was pressed on, else -1; the press
  // ends either way.
  int Release(int x, int y);
  // The button drawn pressed, -1 for none.
  int Pressed() const { return pressed_ >= 0 && over_ ? pressed_ : -1; }
  bool Holding() const { return pressed_ >= 0; }
  int StateOf(int button, int filter) const;

  // Pattern (or plain colour) over the w x h area from its top-left, the
  // buttons over it at the left.
  void Paint(clImage& surface, int w, int h, int filter) const;
  // Only the buttons.
  void PaintButtons(clImage& surface, int filter) const;

 private:
  clImage buttons_;  // view of the 7 x 3 grid
  clImage pattern_;  // view; empty when the image has none
  bool loaded_ = false;
  int pressed_ = -1;
  bool over_ = false;
};

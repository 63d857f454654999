/*
 * Draws a column of filter buttons over a tiled background and tracks one mouse press on them.
 * Press, Move and Release keep the held button and whether the mouse is over it; Paint turns that
 * state and the current filter into pictures. Load must succeed before buttons appear.
 */
#include "gamelist/filterpanel.h"

#include <algorithm>

#include "graphics/device.h"

namespace {

constexpr int kPatternX = 800, kPatternY = 120;

}  // namespace

bool clFilterPanel::Load() {
  loaded_ = clCache::GetInterfaceImage(buttons_, 0, 0, kWidth * kButtons, kButtonHeight * 3);
  if (!loaded_) return false;
  // A missing or wrongly sized pattern is no failure: it is emptied, and Paint then fills with the
  // plain colour.
  if (!clCache::GetInterfaceImage(pattern_, kPatternX, kPatternY, kPatternWidth, kPatternHeight) ||
      pattern_.Width() != kPatternWidth || pattern_.Height() != kPatternHeight)
    pattern_.Free();
  return true;
}

int clFilterPanel::ButtonAt(int x, int y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kButtonsHeight) return -1;
  return y / kButtonHeight;
}

bool clFilterPanel::Press(int x, int y) {
  const int button = ButtonAt(x, y);
  if (button < 0) return false;
  pressed_ = button;
  over_ = true;
  return true;
}

bool clFilterPanel::Move(int x, int y) {
  if (pressed_ < 0) return false;
  const bool over = ButtonAt(x, y) == pressed_;
  // Only crossing the held button's edge counts as a change.
  if (over == over_) return false;
  over_ = over;
  return true;
}

int clFilterPanel::Release(int x, int y) {
  const int button = pressed_;
  pressed_ = -1;
  over_ = false;
  return button >= 0 && ButtonAt(x, y) == button ? button : -1;
}

int clFilterPanel::StateOf(int button, int filter) const {
  if (button == Pressed()) return kPressed;
  return button == filter ? kCurrent : kNormal;
}

void clFilterPanel::Paint(clImage& surface, int w, int h, int filter) const {
  const clRect area = clRect::Sized(0, 0, std::min(w, surface.Width()), std::min(h, surface.Height()));
  if (area.IsEmpty()) return;
  if (pattern_.IsEmpty()) {
    surface.FillRect(kPlainColour | 0xFF000000u, area);
  } else {
    for (int y = 0; y < area.bottom; y += kPatternHeight)
      for (int x = 0; x < area.right; x += kPatternWidth) surface.Copy(pattern_, x, y, nullptr, &area);
  }
  PaintButtons(surface, filter);
}

void clFilterPanel::PaintButtons(clImage& surface, int filter) const {
  if (!loaded_) return;
  for (int b = 0; b < kButtons; ++b) {
    // Columns are buttons and rows are states: button 2 as the current filter is cut from (320,
    // 40) and drawn at y 80.
    const clRect source = clRect::Sized(b * kWidth, StateOf(b, filter) * kButtonHeight, kWidth, kButtonHeight);
    surface.AlphaOver(buttons_, 0, b * kButtonHeight, &source);
  }
}

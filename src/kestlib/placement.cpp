#include "kestlib/placement.h"

#include <algorithm>

namespace {

int64_t Overlap(const clScreenRect& a, const clScreenRect& b) {
  const int64_t w = int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
  const int64_t h = int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Where a span of `size` starting at `start` lies within [low, high).
int32_t Within(int64_t start, int64_t size, int32_t low, int32_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(start, low, std::max<int64_t>(low, high - size)));
}

}  // namespace

clScreenRect FitToScreens(const clScreenRect& rect, const std::vector<clScreenRect>& screens) {
  const int64_t width = int64_t{rect.right} - rect.left, height = int64_t{rect.bottom} - rect.top;
  if (screens.empty() || width <= 0 || height <= 0) return rect;
  const clScreenRect* best = &screens.front();
  int64_t bestOverlap = 0;
  for (const clScreenRect& screen : screens) {
    const int64_t overlap = Overlap(rect, screen);
    if (overlap > bestOverlap) {
      best = &screen;
      bestOverlap = overlap;
    }
  }
  const clScreenRect& s = *best;
  const int64_t screenWidth = int64_t{s.right} - s.left, screenHeight = int64_t{s.bottom} - s.top;
  int64_t left = rect.left, top = rect.top, w = width, h = height;
  if (bestOverlap == 0) {
    // Lost: centred on the main screen.
    w = std::min(w, screenWidth);
    h = std::min(h, screenHeight);
    left = s.left + (screenWidth - w) / 2;
    top = s.top + (screenHeight - h) / 2;
  }
  // Larger than its screen: the screen's size, and on it. A window partly
  // off its screen but no larger stays where the player left it.
  if (w > screenWidth) {
    w = screenWidth;
    left = Within(left, w, s.left, s.right);
  }
  if (h > screenHeight) {
    h = screenHeight;
    top = Within(top, h, s.top, s.bottom);
  }
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + w),
          static_cast<int32_t>(top + h)};
}

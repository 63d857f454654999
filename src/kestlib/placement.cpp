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
  const int64_t w = std::min<int64_t>(width, int64_t{s.right} - s.left);
  const int64_t h = std::min<int64_t>(height, int64_t{s.bottom} - s.top);
  int64_t left = rect.left, top = rect.top;
  if (bestOverlap == 0) {
    left = s.left + (int64_t{s.right} - s.left - w) / 2;
    top = s.top + (int64_t{s.bottom} - s.top - h) / 2;
  }
  clScreenRect out;
  out.left = Within(left, w, s.left, s.right);
  out.top = Within(top, h, s.top, s.bottom);
  out.right = static_cast<int32_t>(out.left + w);
  out.bottom = static_cast<int32_t>(out.top + h);
  return out;
}

/*
 * Paints a small overhead picture of a tile layout for a child window to show. Create has to come
 * first, as it cuts the tile pictures, makes picture_ and gives the window its address. Draw then
 * loads a layout, picks a scale, centres the board and pastes its tiles into picture_, which the
 * window shows at its next paint.
 */
#include "gamelist/layoutpreview.h"

#include <cmath>
#include <memory>

#include "gamelist/picturewindow.h"
#include "graphics/device.h"
#include "matching/layout.h"

namespace {

constexpr const char* kClassName = "TSLNPreviewClass";

struct clPreviewTile {
  int x, w, h;
};
// The three tile pictures at y = 362 of the interface image.
constexpr clPreviewTile kTiles[3] = {{800, 16, 20}, {816, 12, 16}, {832, 8, 12}};
constexpr int kTilesY = 362;
constexpr clLayoutPreview::Scale kScales[3] = {{12, 16, 0}, {9, 12, 1}, {6, 8, 2}};

// Draw shifts each level by one pixel, so the levels add to both sides. With 12 columns, 7 rows
// and 4 levels the first scale needs 148 x 116 and fits; 14 columns would need 172, so the second
// is tried.
bool Fits(const clLayoutPreview::Scale& s, int columns, int rows, int levels) {
  return levels + s.stepX * columns <= clLayoutPreview::kWidth && levels + s.stepY * rows <= clLayoutPreview::kHeight;
}

}  // namespace

// The window holds a pointer to picture_, so it has to go before the members do.
clLayoutPreview::~clLayoutPreview() { Destroy(); }

clLayoutPreview::Scale clLayoutPreview::ChooseScale(int columns, int rows, int levels) {
  if (Fits(kScales[0], columns, rows, levels)) return kScales[0];
  if (Fits(kScales[1], columns, rows, levels)) return kScales[1];
  return kScales[2];
}

intptr_t clLayoutPreview::Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (PictureWindowMessage(window, message, lParam)) return 0;
  return DefaultWindowProc(window, message, wParam, lParam);
}

bool clLayoutPreview::Create(WindowHandle parent, int x, int y) {
  Destroy();
  for (int i = 0; i < 3; ++i)
    if (!clCache::GetInterfaceImage(tiles_[i], kTiles[i].x, kTilesY, kTiles[i].w, kTiles[i].h)) return false;
  if (!picture_.CreateImage(kWidth, kHeight)) return false;
  picture_.Fill(kBackground);
  if (!IsWindowClassRegistered(kClassName)) RegisterWindowClass({kClassName, Procedure});
  const QRect rect(x, y, kWidth, kHeight);
  return window_.Create(kClassName, "", kStyleChild, &rect, parent, 0, 0, &picture_);
}

void clLayoutPreview::Destroy() {
  if (window_.IsValid()) window_.Destroy();
  window_.Forget();
}

bool clLayoutPreview::Draw(const std::string& path) {
  if (picture_.IsEmpty()) return false;
  if (!path.empty() && path == drawn_) return true;
  auto board = std::make_unique<clLayout>();
  if (path.empty() || !board->LoadFile(path) || board->Count() == 0) return false;
  const int levels = board->Levels();
  const Scale s = ChooseScale(board->Columns(), board->Rows(), levels);
  // Half the free space centres the board, and levels / 2 makes up for the shift by z: 12 columns
  // at step 12 with 4 levels give 2 + (164 - 148) / 2 = 10.
  const int offsetX = levels / 2 + (kWidth - (levels + s.stepX * board->Columns())) / 2;
  const int offsetY = levels / 2 + (kHeight - (levels + s.stepY * board->Rows())) / 2;
  picture_.Fill(kBackground);
  // Later places are pasted over earlier ones, so the board's order decides which tile lies on
  // top.
  for (int i = 0; i < board->Count(); ++i) {
    const clTile& t = board->Place(i);
    const int z = static_cast<int>(std::floor(t.z));
    picture_.AlphaOver(tiles_[s.picture], static_cast<int>(s.stepX * t.x) + offsetX - z,
                       static_cast<int>(s.stepY * t.y) + offsetY - z);
  }
  drawn_ = path;
  window_.Invalidate();
  return true;
}

/*
 * Paints the number of removed tiles of each face onto an off-screen sheet and shows that sheet in
 * its own window. TakeSizes copies tile size and layout kind from the display, MakeSurface sizes
 * the sheet from them, and Draw paints everything from counts_. Paint messages only copy the
 * finished sheet, so a change becomes visible after Draw and then Invalidate. The window procedure
 * is a free function that reaches the object through openDiscards, so one window at a time can be
 * served.
 */
#include "matching/ui/discards.h"

#include <algorithm>

#include "game/commands.h"
#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/text.h"
#include "kestlib/ui/textpainter.h"

namespace {

// Does not own the object. While it is null, paint messages are ignored.
clDiscards* openDiscards = nullptr;

// F9, Esc and the close box uncheck Show Discards: the game closes the
// window through its command.
intptr_t DiscardProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case msg::kPaint:
      if (openDiscards) openDiscards->Sheet().Paint();
      return 0;
    case msg::kKeyDown:
      if (static_cast<int>(wParam) == Qt::Key_F9 || static_cast<int>(wParam) == Qt::Key_Escape)
        Interface().MainWindow().Post(msg::kCommand, MakeWParam(cmd::kDiscards, 0), 0);
      return 0;
    case msg::kClose:
      Interface().MainWindow().Post(msg::kCommand, MakeWParam(cmd::kDiscards, 0), 0);
      return 0;
    default:
      return DefaultWindowProc(window, message, wParam, lParam);
  }
}

// Faces 34 to 37 are the flowers and 38 to 41 the seasons; everything below 34 is a suit or honour
// tile.
bool IsBonus(int face) { return face >= 34; }

}  // namespace

clDiscards::clDiscards() = default;

clDiscards::~clDiscards() {
  // sheet_ closes its window in its own destructor, which runs after this body, so the pointer
  // must be cleared by then.
  if (openDiscards == this) openDiscards = nullptr;
}

void clDiscards::TakeSizes() {
  const clDisplay& display = GameDisplay();
  // At least 1, because MakeSurface refuses a width or height below 1.
  w_ = std::max(display.TileWidth(), 1);
  h_ = std::max(display.TileHeight(), 1);
  dx_ = display.DepthX();
  dy_ = display.DepthY();
  kind_ = tilesheet::KindOf(display.SetInUse());
}

bool clDiscards::Create() {
  TakeSizes();
  if (!sheet_.MakeSurface(tilesheet::Width(w_), tilesheet::DiscardHeight(kind_, h_, Depth()))) return false;
  RegisterWindowClass({kClassName, &DiscardProc, 0, -1, 100});
  // Set before CreateWindow, which shows and updates the window and may thus need the object for
  // painting. For the same reason the sheet is drawn first.
  openDiscards = this;
  Draw();
  if (!sheet_.CreateWindow(kClassName, "Discarded Tiles", sheet_.Width(), sheet_.Height(), false)) {
    openDiscards = nullptr;
    return false;
  }
  return true;
}

void clDiscards::Update(const std::array<int32_t, kFaces>& counts) {
  counts_ = counts;
  Draw();
  sheet_.Invalidate();
}

void clDiscards::Relayout() {
  TakeSizes();
  if (!sheet_.MakeSurface(tilesheet::Width(w_), tilesheet::DiscardHeight(kind_, h_, Depth()))) return;
  sheet_.SetClientSize(sheet_.Width(), sheet_.Height());
  // MakeSurface has cleared the sheet, so everything is drawn again from the counts kept in
  // counts_.
  Draw();
  sheet_.Invalidate();
}

void clDiscards::Close() {
  sheet_.Close();
  if (openDiscards == this) openDiscards = nullptr;
}

// The order is the stacking order: marks lie under the piles, and numbers go last so that no tile
// covers them.
void clDiscards::Draw() {
  sheet_.Clear();
  DrawMarks();
  DrawPiles();
  if (kind_ == tilesheet::kOrdinary) tilesheet::DrawCaptions(sheet_.Surface(), w_, h_, Depth());
  DrawNumbers();
}

void clDiscards::DrawMarks() {
  const clSymbols& symbols = GameDisplay().Symbols();
  for (int f = 0; f < kFaces; ++f) {
    const int g = tilesheet::MarkGlyph(kind_, f);
    const tilesheet::clPlace p = tilesheet::DiscardPlace(kind_, f, w_, h_, Depth());
    if (g >= 0 && p.shown) sheet_.DrawImage(symbols.Glyph(g), p.x, p.y);
  }
}

void clDiscards::DrawPiles() {
  const clDisplay& display = GameDisplay();
  const bool merged = kind_ == tilesheet::kAbstract;
  std::array<int32_t, kFaces> piles = counts_;
  if (merged) {
    // One pile of face 34 for every flower, one of 38 for every season.
    piles[34] = counts_[34] + counts_[35] + counts_[36] + counts_[37];
    piles[38] = counts_[38] + counts_[39] + counts_[40] + counts_[41];
    for (int f : {35, 36, 37, 39, 40, 41}) piles[static_cast<std::size_t>(f)] = 0;
  }
  // Level by level rather than pile by pile, so a raised tile is drawn after every tile of the
  // levels below, neighbouring piles included. A count of 3 draws levels 0, 1 and 2; a count of 6
  // still draws four tiles, and DrawNumbers gives the rest.
  for (int level = 0; level < 4; ++level) {
    for (int f = 0; f < kFaces; ++f) {
      const int32_t count = piles[static_cast<std::size_t>(f)];
      const bool single = IsBonus(f) && !merged;
      if (count <= level || (single && level > 0)) continue;
      const tilesheet::clPlace p = tilesheet::DiscardPlace(kind_, f, w_, h_, Depth());
      if (!p.shown) continue;
      // The first tile lies on its place's mark; the others stack up and
      // to the left of it.
      sheet_.DrawImage(display.FaceImage(f, false), p.x - dx_ * level, p.y - dy_ * level);
    }
  }
}

void clDiscards::DrawNumbers() {
  const bool merged = kind_ == tilesheet::kAbstract;
  for (int f = 0; f < kFaces; ++f) {
    const tilesheet::clPlace p = tilesheet::DiscardPlace(kind_, f, w_, h_, Depth());
    if (!p.shown) continue;
    int32_t count = counts_[static_cast<std::size_t>(f)];
    // Over the top tile of the pile: the fourth, or the single bonus tile.
    if (!IsBonus(f)) {
      if (count > 4) DrawNumber(count, p.x, p.y, 3);
    } else if (!merged) {
      if (count > 1) DrawNumber(count, p.x, p.y, 0);
    } else if (f == 34 || f == 38) {
      // The merged pile's number sums four faces: counts of 2, 1, 1 and 1 for faces 34 to 37 give
      // 5, which is shown; a sum of 4 is not, as the pile itself shows it.
      count = 0;
      for (int k = f; k < f + 4; ++k) count += counts_[static_cast<std::size_t>(k)];
      if (count > 4) DrawNumber(count, p.x, p.y, 3);
    }
  }
}

// Centred on the face of the top pile tile, its bottom on that face's.
void clDiscards::DrawNumber(int count, int x, int y, int shift) {
  clTextPainter text;
  if (!text.CreateFont(w_, 700, false) || !text.Attach(sheet_.Surface())) return;
  text.SetTextColour(tilesheet::kYellow);
  // A dark edge keeps the yellow readable over the white tile faces.
  text.SetShadowColour(0x202020);
  text.SetShadowOffset(1, 1);
  const std::string number = kest::Format("%d", count);
  const int width = text.TextWidth(number), height = text.TextHeight();
  // The shift follows the offset DrawPiles gives that level. With w_ 40, a text width of 10, dx_ 4
  // and shift 3, left is x + 15 - 12, or x + 3.
  const int left = x + (w_ - width) / 2 - shift * dx_;
  const int bottom = y + h_ - shift * dy_;
  text.DrawLeft(number, left, bottom - height, width + 2, height);
  text.Detach();
}

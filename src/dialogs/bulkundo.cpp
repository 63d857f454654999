/*
 * Shows the removed pairs as a scrolling strip of tiles and lets the player pick the one to go
 * back to. FillFromHistory must run before OnInit, which sizes the strip and its scroll bar by the
 * entries found. Entries are numbered from the oldest pair: first_ is the leftmost one shown and
 * selected_ the marked one. A scroll or a click changes one of these, DrawStrip then renders the
 * visible part into strip_, and the draw message copies that image to the screen. SelectedPosition
 * turns the marked entry back into a place in the history.
 */
#include "dialogs/bulkundo.h"

#include <algorithm>
#include <cmath>

#include "game/interface.h"
#include "game/move.h"
#include "game/tile.h"
#include "graphics/display.h"
#include "graphics/tileset.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"

using namespace res;

namespace {

// The strip's first size; OnInit fits it to the tiles in use.
constexpr int kFirstWidth = 6 * 45 + 6;
// 60 and 6 are also the height and depth OnInit assumes when no tile set is loaded.
constexpr int kFirstHeight = 60 + 6;

const bool kBulkUndo = AddDialog({clBulkUndo::kResource, "Multiple Undo", Column({
    Label("Click the pair to go back to: it and every pair removed after it return to the board.",
          clBulkUndo::kInstruction, kWrap),
    OwnerDraw(clBulkUndo::kStrip, kFirstWidth, kFirstHeight),
    HScrollBar(clBulkUndo::kScrollBar),
    Spacing(6),
    Buttons({DefaultButton(kIdOk, "OK"), Button(kIdCancel, "Cancel")})})});

}  // namespace

// Lists the pairs among the moves before the history's current position, oldest first and at most
// kMaxEntries. Each is shown by the face of its first tile. False when there are none.
bool clBulkUndo::FillFromHistory(const clMoveList& history, const clTile* tiles, int32_t tileCount) {
  count_ = 0;
  for (std::size_t i = 0; i < history.Position() && count_ < kMaxEntries; ++i) {
    const clMove& move = history.At(i);
    if (!move.isPair || !tiles || move.tileA < 0 || move.tileA >= tileCount) continue;
    faces_[count_] = tiles[move.tileA].face;
    // Entry numbers and move numbers differ once other moves lie between: pairs at moves 0 and 2
    // become entries 0 and 1.
    positions_[count_] = static_cast<int32_t>(i);
    ++count_;
  }
  // Starts on the latest pair, or at -1 when the list is empty.
  selected_ = count_ - 1;
  first_ = 0;
  return count_ > 0;
}

std::size_t clBulkUndo::SelectedPosition() const {
  // 0 also stands for no selection, so it means the first move only if FillFromHistory returned
  // true.
  return selected_ >= 0 && selected_ < count_ ? static_cast<std::size_t>(positions_[selected_]) : 0;
}

// A tile set given to the dialog goes before the display's own.
const clTileSet* clBulkUndo::Tiles() const { return tileSet ? tileSet : &GameDisplay().TileSet(); }

void clBulkUndo::OnInit(WindowHandle dialog) {
  const clTileSet* tiles = Tiles();
  const bool loaded = tiles && tiles->IsLoaded();
  tileWidth_ = loaded ? tiles->Width() : 45;
  const int32_t tileHeight = loaded ? tiles->Height() : 60;
  const int32_t depthX = loaded ? tiles->DepthX() : 6;
  const int32_t depthY = loaded ? tiles->DepthY() : 6;
  // A margin all round, so no tile edge meets the strip's border.
  stripWidth_ = kVisible * tileWidth_ + depthX + 2 * kMargin;
  stripHeight_ = tileHeight + depthY + 2 * kMargin;
  // The dialog follows the strip's size and stays centred; the display's
  // own tiles are shown one surface pixel to a device pixel.
  scale_ = tileSet ? 1.0 : GameDisplay().Scale();
  clWindow(dialog, kStrip).SetSize(Logical(stripWidth_), Logical(stripHeight_));
  strip_.CreateImage(stripWidth_, stripHeight_);

  clScrollBar bar(dialog, kScrollBar);
  if (count_ <= kVisible) {
    first_ = 0;
    bar.SetRange(0, 0);
    bar.Enable(false);
  } else {
    // Starts at the right end, where the latest and selected pair is: 10 entries with room for 6
    // would start at entry 4.
    first_ = count_ - kVisible;
    bar.SetRange(0, count_ - kVisible);
    bar.SetPage(kVisible);
    bar.SetPosition(first_);
  }
  DrawStrip(dialog);
}

int clBulkUndo::Logical(int pixels) const {
  // Rounded up so the control is never smaller than the image: 100 pixels at a scale of 1.5 need
  // 67, not 66.
  return scale_ == 1.0 ? pixels : static_cast<int>(std::ceil(pixels / scale_));
}

void clBulkUndo::DrawStrip(WindowHandle dialog) {
  if (strip_.IsEmpty()) return;
  // The added top byte makes the colour opaque.
  strip_.Fill(kStripColour | 0xFF000000u);
  const clTileSet* tiles = Tiles();
  for (int i = 0; i < kVisible && first_ + i < count_; ++i) {
    const int entry = first_ + i;
    const clImage* face = tiles ? tiles->Tile(faces_[entry]) : nullptr;
    // A face without an image leaves its place empty; the others keep theirs.
    if (!face) continue;
    if (entry == selected_)
      strip_.InvertOver(*face, kMargin + i * tileWidth_, kMargin);
    else
      strip_.AlphaOver(*face, kMargin + i * tileWidth_, kMargin);
  }
  clWindow(dialog, kStrip).Invalidate();
}

void clBulkUndo::Scroll(WindowHandle dialog, int code, int position) {
  // Negative when the entries do not fill the strip.
  const int last = count_ - kVisible;
  int first = first_;
  switch (code) {
    case scroll::kLineLeft: first -= 1; break;
    case scroll::kLineRight: first += 1; break;
    case scroll::kPageLeft: first -= kVisible; break;
    case scroll::kPageRight: first += kVisible; break;
    case scroll::kThumbTrack:
    case scroll::kThumbPosition: first = position; break;
    case scroll::kLeft: first = 0; break;
    case scroll::kRight: first = last; break;
    default: return;
  }
  // The lower limit is applied last, so a negative `last` still gives 0. With `last` at 4, a page
  // of 6 to the right from 3 asks for 9 and stops at 4.
  first = std::max(std::min(first, last), 0);
  // Set even when nothing moved, so a thumb dragged too far returns to a valid place.
  clScrollBar(dialog, kScrollBar).SetPosition(first);
  if (first != first_) {
    first_ = first;
    DrawStrip(dialog);
  }
}

bool clBulkUndo::OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) {
  if (message == msg::kDrawItem && static_cast<int>(wParam) == kStrip && lParam) {
    const auto* item = reinterpret_cast<const clDrawItem*>(lParam);
    if (scale_ == 1.0) {
      PaintSurface(item->painter, strip_, QRect(0, 0, item->width, item->height));
    } else {
      PaintSurfaceScaled(item->painter, strip_, scale_);
    }
    result = 1;
    return true;
  }
  if (message == msg::kHScroll && lParam && ControlId(reinterpret_cast<WindowHandle>(lParam)) == kScrollBar) {
    // The low word holds the scroll code, the high word the thumb's position, which Scroll uses
    // only for the two thumb codes.
    Scroll(dialog, LowWord(wParam), HighWord(wParam));
    result = 0;
    return true;
  }
  return false;
}

bool clBulkUndo::OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) {
  if (id != kStrip) return false;
  if (code == notify::kButtonDoubleClick) {
    // Takes the same way as a click on OK, so the dialog closes through one path.
    clWindow(dialog).Send(msg::kCommand, MakeWParam(kIdOk, notify::kClicked), 0);
    return true;
  }
  // The tile width is a divisor below and is set in OnInit.
  if (code != notify::kClicked || tileWidth_ <= 0) return false;
  const QPoint logical = LastMousePoint(control);
  // The mouse is reported in logical units, while the strip is measured in its own pixels: 40 at a
  // scale of 1.5 is pixel 60.
  const QPoint at(static_cast<int>(logical.x() * scale_), static_cast<int>(logical.y() * scale_));
  if (at.x() >= 0 && at.y() >= 0 && at.x() < stripWidth_ && at.y() < stripHeight_ && count_ > 0) {
    // The margins count as the nearest tile's.
    const int x = std::clamp(at.x() - kMargin, 0, kVisible * tileWidth_ - 1);
    // With tiles 45 wide, x = 100 is the third one shown, first_ + 2. A click on the empty part to
    // the right of a short list takes the last entry.
    selected_ = std::min(first_ + x / tileWidth_, count_ - 1);
    DrawStrip(dialog);
  }
  return true;
}

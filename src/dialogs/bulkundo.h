#pragma once
// "Multiple Undo" (dialog 146): the pairs removed so far, as a strip of
// tile faces six wide with a scroll bar; the player picks the pair to go
// back to, and the game undoes until that pair has returned.
#include <cstddef>
#include <cstdint>

#include "graphics/image.h"
#include "graphics/tileface.h"
#include "kestlib/ui/dialog.h"

class clMoveList;
class clTileSet;
struct clTile;

class clBulkUndo : public clDialog {
 public:
  static constexpr int kResource = 146;
  static constexpr int kStrip = 1016;
  static constexpr int kScrollBar = 1064;
  static constexpr int kInstruction = 1065;
  // Room between the strip's border and its tiles.
  static constexpr int kMargin = 6;
  static constexpr int kMaxEntries = 576;
  static constexpr int kVisible = 6;
  static constexpr clColour kStripColour = 0x404040;

  // One entry per removed pair from the start of the history to its
  // position: the face of the pair's first tile and the position of that
  // move. The last entry is selected. False when no pair was removed.
  bool FillFromHistory(const clMoveList& history, const clTile* tiles, int32_t tileCount);
  // The history position to undo back to (after a true result).
  std::size_t SelectedPosition() const;

  // The tile set the strip shows; none: the display's tile set in use.
  const clTileSet* tileSet = nullptr;

  int Count() const { return count_; }
  int Selected() const { return selected_; }
  int FirstVisible() const { return first_; }
  const clImage& Strip() const { return strip_; }

  void OnInit(WindowHandle dialog) override;
  bool OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;

 private:
  const clTileSet* Tiles() const;
  void DrawStrip(WindowHandle dialog);
  int Logical(int pixels) const;
  void Scroll(WindowHandle dialog, int code, int position);

  int count_ = 0;
  int selected_ = 0;
  int first_ = 0;
  TileFace faces_[kMaxEntries] = {};
  int32_t positions_[kMaxEntries] = {};
  int32_t tileWidth_ = 0;
  int32_t stripWidth_ = 0;
  int32_t stripHeight_ = 0;
  // Surface pixels of the strip to a logical pixel: the board's tiles are
  // drawn in device pixels on a HiDPI screen.
  double scale_ = 1.0;
  clImage strip_;
};

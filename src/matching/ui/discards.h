#pragma once
// The "Discarded Tiles" window of the matching game: the tiles removed so
// far, face by face, stacked into small piles towards the top left, with
// the count where more than the usual number of a face have gone.
#include <algorithm>
#include <array>
#include <cstdint>

#include "matching/ui/legendsheet.h"

class clDiscards {
 public:
  static constexpr const char* kClassName = "TSLNDiscardClass";
  static constexpr int kFaces = 42;

  clDiscards();
  ~clDiscards();
  clDiscards(const clDiscards&) = delete;
  clDiscards& operator=(const clDiscards&) = delete;

  // The surface and the window; false (nothing shown) when either fails.
  bool Create();
  void Update(const std::array<int32_t, kFaces>& counts);
  // After a tile size or tile set change.
  void Relayout();
  void Close();

  // What the window shows (for looking at it).
  const clImage& Surface() { return sheet_.Surface(); }
  clTileSheet& Sheet() { return sheet_; }
  int Kind() const { return kind_; }
  // The tile side's height that the sheet's rows make room for.
  int Depth() const { return std::max(dy_, 0); }

 private:
  void TakeSizes();
  void Draw();
  void DrawMarks();
  void DrawPiles();
  void DrawNumbers();
  void DrawNumber(int count, int x, int y, int shift);

  clTileSheet sheet_;
  std::array<int32_t, kFaces> counts_{};
  int w_ = 0, h_ = 0, dx_ = 0, dy_ = 0;
  int kind_ = 0;
};

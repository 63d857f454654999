#pragma once
// The small picture of a tile matching layout that the game list shows
// below its filter buttons: a 164 x 128 child window of class
// "TSLNPreviewClass" drawing every place from above with one of three tile
// pictures of the interface image, the largest that lets the layout fit.
#include <string>

#include "graphics/image.h"
#include "kestlib/ui/window.h"

class clLayoutPreview {
 public:
  static constexpr int kWidth = 164;
  static constexpr int kHeight = 128;
  static constexpr clColour kBackground = MakeColour(0, 128, 0, 255);

  // Steps between neighbouring places and the tile picture (0 largest).
  struct Scale {
    int stepX, stepY, picture;
  };
  static Scale ChooseScale(int columns, int rows, int levels);

  clLayoutPreview() = default;
  ~clLayoutPreview();
  clLayoutPreview(const clLayoutPreview&) = delete;
  clLayoutPreview& operator=(const clLayoutPreview&) = delete;

  // Cuts the tile pictures and makes the hidden window at (x, y) of the
  // parent's client area. False when the pictures or the window cannot be
  // had.
  bool Create(WindowHandle parent, int x, int y);
  void Destroy();
  // Draws the layout file and repaints; false (picture unchanged) when it
  // cannot be loaded. The file drawn last is not read again.
  bool Draw(const std::string& path);
  bool Move(int x, int y) { return window_.Move(x, y); }
  void Show() { window_.Show(); }
  void Hide() { window_.Hide(); }
  bool IsShown() const { return window_.IsValid() && window_.IsVisible(); }
  const clImage& Picture() const { return picture_; }
  const clWindow& Window() const { return window_; }

 private:
  static intptr_t Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  clImage tiles_[3];
  clImage picture_;
  std::string drawn_;
  clWindow window_;
};

#pragma once
// The about box: the 400 x 300 picture at (400, 120) of the interface image
// with the product name, version and date written over it, and an OK button.
#include "graphics/image.h"
#include "kestlib/ui/window.h"

class clAboutBox {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  // Opens the about box owned by `owner`. Nothing happens while one is open.
  // False when the picture or the window cannot be made (nothing is shown).
  static bool Show(WindowHandle owner);
  // The open about box, or null.
  static WindowHandle Find();

 private:
  // Raise "clAboutBox::LoadAboutBitmap" and "clAboutBox::CreateAboutWindow".
  void LoadAboutBitmap();
  void CreateAboutWindow(WindowHandle owner);
  static intptr_t Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  clImage picture_;
  clWindow window_;
};

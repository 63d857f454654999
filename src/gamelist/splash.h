#pragma once
// The splash window shown while the program starts: the 400 x 300 picture
// at (0, 120) of the interface image with the version written over it.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "graphics/image.h"
#include "kestlib/ui/window.h"

class clSplash {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;
  static constexpr uint32_t kMinimumShowTime = 2000;  // milliseconds

  clSplash();
  ~clSplash();
  clSplash(const clSplash&) = delete;
  clSplash& operator=(const clSplash&) = delete;

  // Makes the picture (which also settles the data folder: the current
  // folder when the picture loads from it, else the stored path) and shows
  // the window centred on the screen, owned by `owner`. False when the
  // picture cannot be made.
  bool Show(WindowHandle owner);
  // After start-up: waits until the splash has been up for two seconds,
  // then destroys it.
  void Close();
  // At once (before an error message at start).
  void Remove();

  bool IsShown() const { return window_.IsValid(); }
  WindowHandle Handle() const { return window_.Handle(); }
  const clImage& Picture() const { return picture_; }

  // Work the splash will need, started early on worker threads: decoding
  // the interface image of `dataFolder` (before the application object
  // exists), then making the splash picture from it (after it exists: the
  // version's font comes from the platform). The splash takes that picture
  // when its interface image is the one decoded, else makes its own. The
  // returned thread ends by itself; keep it until the application ends.
  static void PrefetchPicture(const std::string& dataFolder);
  static std::jthread PreparePicture();

  // Milliseconds since some start, and a wait that keeps the window painted;
  // replaceable so tests need not wait.
  std::function<uint32_t()> clock;
  std::function<void(uint32_t)> wait;

 private:
  bool MakePicture();
  static intptr_t Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  clImage picture_;
  clWindow window_;
  uint32_t shownAt_ = 0;
};

// The program's one splash window.
clSplash& Splash();

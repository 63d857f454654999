#pragma once
// The native window a preview or an xscreensaver hack draws in belongs to
// another program: its size can change and it can go away at any time, so
// the saver asks the window system about it while it runs.
#include <QSize>
#include <cstdint>

struct clForeignWindowState {
  bool known = false;   // the window system could be asked (X11)
  bool exists = false;  // the window is still there
  QSize size;           // its inside size while it exists
};

// What the window system says about `window` now.
clForeignWindowState ForeignWindowState(uint64_t window);

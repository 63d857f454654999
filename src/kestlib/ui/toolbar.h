#pragma once
// clToolBar: a bar of 32 x 32 buttons at the top of a window's client area.
// The images are cut from one bitmap strip (resource.h); each button carries
// its command and, when clicked, sends msg::kCommand with it to the parent
// window. Tool tips are asked from the parent with msg::kNotify
// (notify::kNeedToolTip, item = command, the answer written into the
// record's text); without an answer the button's label is the tip.
#include <string>
#include <vector>

#include "kestlib/ui/window.h"

class clToolBar : public clWindow {
 public:
  static constexpr int kImageSize = 32;

  // Raises "clToolBar::Initialize" when the parent or the bitmap is missing.
  void Create(WindowHandle parent, int id, int bitmap, int imageCount);

  // label null or empty: the button shows only its image.
  bool AddButton(int image, int command, const char* label = nullptr);
  // width 0: the standard separator; otherwise empty room of that width
  // (for a control placed there with CreateChild on the tool bar).
  bool AddSeparator(int width = 0);
  bool ChangeImage(int command, int image);
  // Disabled buttons are drawn in the undecided (greyed) state.
  bool SetEnabled(int command, bool enabled);
  bool IsEnabled(int command) const;
  bool DeleteButton(int index);
  int ButtonCount() const;
  // The rectangle of button `index` in the tool bar.
  QRect ButtonRect(int index) const;
  // Spans the parent's client width at the top, at its own height.
  bool AutoSize();
  int Height() const;
};

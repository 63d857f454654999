#pragma once
// The help center (dialog 124): a 785 x 568 picture from "tsln_help.iface"
// whose hot rectangles open help topics and web pages, a "Play" button and
// the check box 1006 that chooses whether it opens at start. On a screen too
// small for the picture the whole dialog shrinks to fit, picture, hot
// rectangles and controls alike.
#include <array>
#include <functional>
#include <string>

#include "graphics/image.h"
#include "kestlib/ui/dialog.h"

class clHelpCenter : public clDialog {
 public:
  static constexpr int kDialogId = 124;
  static constexpr int kShowAtStartId = 1006;
  static constexpr int kWidth = 785;
  static constexpr int kHeight = 568;
  static constexpr int kHotCount = 32;

  // What a hot rectangle does: a web page (key, with any suffix) or a help
  // topic (a context number; kContents for the contents page).
  struct Action {
    std::string webPage;
    int helpTopic = -1;
  };
  static constexpr int kContents = -2;

  clHelpCenter();

  // Runs the dialog modally over `owner`; the check box is read from and
  // written back to the "help" setting.
  static void Run(WindowHandle owner);

  // The first hot rectangle that holds the point, or -1.
  int HitTest(int x, int y) const;
  const clRect& HotRect(int index) const { return hot_[static_cast<std::size_t>(index)]; }
  // The action of a hot rectangle; an empty action for the unused ones.
  static Action ActionOf(int index);
  // Runs the action of the rectangle under the point; false when none.
  bool Click(int x, int y);
  const clImage& Picture() const { return picture_; }
  // Dialog pixels per picture pixel: 1, or less on a small screen.
  double Scale() const { return scale_; }

  // Where the actions go; the defaults open the web page through the
  // interface and the topic in the help window.
  std::function<void(const std::string&)> openWebPage;
  std::function<void(int)> openHelp;

  bool OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
  void OnInit(WindowHandle dialog) override;
  bool OnOK(WindowHandle dialog) override;
  bool OnCancel(WindowHandle dialog) override;

 private:
  void StoreShowAtStart(WindowHandle dialog) const;
  void FitPicture(WindowHandle dialog);
  // A point of the dialog in picture pixels.
  int ToPicture(int v) const { return static_cast<int>(v / scale_); }

  clImage picture_;
  clImage shown_;  // the picture at the dialog's size, when shrunk
  double scale_ = 1.0;
  std::array<clRect, kHotCount> hot_{};
};

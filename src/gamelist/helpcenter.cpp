/*
 * Runs a modal dialog that is one large picture with clickable rectangles. OnInit loads the
 * picture, fits it to the screen and places the controls by the resulting scale. Mouse messages
 * are then turned back from dialog to picture pixels, tested against the rectangles, and passed as
 * actions to openWebPage or openHelp. Both ways of closing store the check box in the settings.
 */
#include "gamelist/helpcenter.h"

#include <QLayout>
#include <algorithm>
#include <QWidget>

#include "gamelist/help.h"
#include "game/interface.h"
#include "kestlib/file.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"
#include "playerdata/settings.h"

namespace {

// An entry has either a webPage key or a helpTopic; the other is null or -1. The position in the
// table is the index that HitTest returns and ActionOf takes.
struct HotSpot {
  clRect rect;
  const char* webPage;
  int helpTopic;
};

// The clickable areas of the picture, in the order they are tested.
constexpr HotSpot kHotSpots[] = {
    {{8, 16, 169, 128}, "logo", -1},
    {{23, 233, 154, 314}, "quarrystone", -1},
    {{176, 148, 264, 168}, "index", -1},
    {{352, 148, 484, 168}, "tilesets", -1},
    {{24, 339, 154, 420}, "brightrush", -1},
    {{668, 148, 748, 168}, "contact", -1},
    {{184, 440, 276, 460}, "contact", -1},
    {{184, 188, 340, 208}, nullptr, clHelpCenter::kContents},
    {{186, 214, 306, 227}, nullptr, 1000},
    {{318, 214, 398, 227}, nullptr, 930},
    {{184, 248, 396, 268}, "latest280", -1},
    {{184, 308, 364, 328}, "newsletter", -1},
    {{636, 485, 720, 498}, nullptr, 912},
    {{23, 445, 154, 526}, "kiteplay", -1},
};
constexpr int kHotSpotCount = static_cast<int>(std::size(kHotSpots));
// The constructor copies every entry into hot_, so a longer table would write past its end.
static_assert(kHotSpotCount <= clHelpCenter::kHotCount);

// Registered while the program's statics are initialised, so the template exists before Run asks
// for it by id.
const bool kDialog124 = res::AddDialog({clHelpCenter::kDialogId, "Tessellan Help Center",
                                        res::Column({res::CheckBox(clHelpCenter::kShowAtStartId, ""),
                                                     res::Buttons({res::DefaultButton(kIdOk, "Play")})})});

}  // namespace

clHelpCenter::clHelpCenter()
    : openWebPage([](const std::string& page) { Interface().OpenWebPage(page); }),
      openHelp([](int topic) {
        // kContents is -2, not a context number, so it must be caught here before ShowHelp.
        if (topic == kContents) {
          ShowHelpContents();
        } else {
          ShowHelp(topic);
        }
      }) {
  for (int i = 0; i < kHotSpotCount; ++i) hot_[static_cast<std::size_t>(i)] = kHotSpots[i].rect;
}

void clHelpCenter::Run(WindowHandle owner) {
  (void)kDialog124;
  clHelpCenter center;
  DoModalOwned(&center, kDialogId, owner);
}

// Takes picture pixels, not dialog pixels; callers convert with ToPicture first. Where rectangles
// overlap, the lower index wins.
int clHelpCenter::HitTest(int x, int y) const {
  for (int i = 0; i < kHotCount; ++i) {
    if (hot_[static_cast<std::size_t>(i)].Contains(x, y)) return i;
  }
  return -1;
}

clHelpCenter::Action clHelpCenter::ActionOf(int index) {
  if (index < 0 || index >= kHotSpotCount) return {};
  // A null key becomes "" because a std::string must not be built from a null pointer.
  return {kHotSpots[index].webPage ? kHotSpots[index].webPage : "", kHotSpots[index].helpTopic};
}

bool clHelpCenter::Click(int x, int y) {
  const int hit = HitTest(x, y);
  if (hit < 0) return false;
  const Action action = ActionOf(hit);
  if (!action.webPage.empty()) {
    if (openWebPage) openWebPage(action.webPage);
  } else if (action.helpTopic != -1) {
    if (openHelp) openHelp(action.helpTopic);
  }
  // True means a rectangle was hit, even if its callback is empty and nothing was opened.
  return true;
}

void clHelpCenter::OnInit(WindowHandle dialog) {
  // A missing picture leaves the dialog blank but working.
  if (picture_.CreateImage(kWidth, kHeight)) {
    clImage file;
    // The data folder is tried first, then the bare name, relative to the working directory.
    if (file.DecodeFile(kest::DataFolder() + kest::kSeparator + "tsln_help.iface") || file.DecodeFile("tsln_help.iface"))
      picture_.Copy(file, 0, 0);
    picture_.SetAlpha(255);
  }
  // The controls sit at fixed places over the picture, not in a layout.
  if (QLayout* layout = dialog->layout()) {
    // An active layout would move and resize the controls again after they are placed below.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setEnabled(false);
  }
  dialog->setMinimumSize(0, 0);
  // Must come after the picture is loaded, which it shrinks, and before place, which uses scale_.
  FitPicture(dialog);
  // Blocks the main window only: a help page opened from here is a window
  // of its own that must take clicks, keys and scrolling meanwhile.
  dialog->setWindowModality(Qt::WindowModal);
  // Without tracking, Qt reports moves only while a button is held, and the hand cursor would not
  // appear on hovering.
  dialog->setMouseTracking(true);
  const auto place = [this, dialog](int id, const QRect& rect) {
    if (QWidget* control = FindControl(dialog, id)) {
      const auto at = [this](int v) { return static_cast<int>(v * scale_); };
      // At scale 0.75 the 72 x 24 button becomes 54 x 18 and moves from (704, 512) to (528, 384).
      // The minimum of 1 keeps a control from vanishing.
      control->setFixedSize(std::max(at(rect.width()), 1), std::max(at(rect.height()), 1));
      control->move(at(rect.x()), at(rect.y()));
    }
  };
  place(kIdOk, QRect(704, 512, 72, 24));
  place(kShowAtStartId, QRect(184, 520, 12, 12));
  clCheckBox check;
  if (check.Bind(dialog, kShowAtStartId)) check.SetChecked(Settings().showHelpAtStart);
}

// The picture's own size where the screen has room for it; else the
// largest that fits, the picture shrunk by averaging (sharp enough to read).
void clHelpCenter::FitPicture(WindowHandle dialog) {
  const QSize room = RoomOnScreen(dialog);
  scale_ = 1.0;
  if (!room.isEmpty()) {
    // The tighter side decides, and 1.0 caps it so the picture is never enlarged. Room of 1000 x
    // 426 gives min(1, 1.27, 0.75) = 0.75, hence a dialog of 588 x 426.
    scale_ = std::min({1.0, static_cast<double>(room.width()) / kWidth, static_cast<double>(room.height()) / kHeight});
  }
  const int width = std::max(static_cast<int>(kWidth * scale_), 1), height = std::max(static_cast<int>(kHeight * scale_), 1);
  // If shrinking fails, shown_ is emptied so that painting falls back to picture_.
  if (scale_ < 1.0 && !picture_.IsEmpty() && !shown_.ScaleArea(picture_, width, height)) shown_.Free();
  dialog->setFixedSize(width, height);
}

bool clHelpCenter::OnMessage(WindowHandle dialog, uint32_t message, uintptr_t, intptr_t lParam, intptr_t& result) {
  switch (message) {
    case msg::kPaint: {
      clWindow w(dialog);
      QRect damaged;
      if (w.BeginPaint(&damaged)) {
        const clImage& picture = scale_ < 1.0 && !shown_.IsEmpty() ? shown_ : picture_;
        // Copies just the damaged part, from the same position in the picture, since both share
        // one origin.
        if (!picture.IsEmpty()) w.PaintFrom(picture, damaged, damaged.x(), damaged.y());
        w.EndPaint();
      }
      result = 0;
      return true;
    }
    case msg::kMouseMove:
      // The hand cursor over every clickable area.
      if (HitTest(ToPicture(PointX(lParam)), ToPicture(PointY(lParam))) >= 0) {
        dialog->setCursor(Qt::PointingHandCursor);
      } else {
        dialog->unsetCursor();
      }
      result = 0;
      return true;
    case msg::kLButtonDown:
      // At scale 0.75 a click at (150, 120) becomes (200, 160) in the picture, which lies in the
      // "index" rectangle.
      Click(ToPicture(PointX(lParam)), ToPicture(PointY(lParam)));
      result = 0;
      return true;
    default:
      return false;
  }
}

void clHelpCenter::StoreShowAtStart(WindowHandle dialog) const {
  clCheckBox box;
  // If the check box cannot be bound, the setting keeps its old value.
  if (box.Bind(dialog, kShowAtStartId)) Settings().showHelpAtStart = box.IsChecked();
}

bool clHelpCenter::OnOK(WindowHandle dialog) {
  StoreShowAtStart(dialog);
  return true;
}

// Cancelling stores the check box just as OK does, so the choice is kept however the dialog is
// left.
bool clHelpCenter::OnCancel(WindowHandle dialog) {
  StoreShowAtStart(dialog);
  return true;
}

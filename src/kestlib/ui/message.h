#pragma once
// Message numbers and their parameters: what a window procedure, a dialog's
// OnMessage and a page's OnMessage receive. The numbers are the program's
// own; parameters are packed the same way everywhere:
//   Command   wParam = MakeWParam(control or command id, notification code),
//             lParam = the control's window handle (0 for menus/accelerators)
//   Size      wParam = size type (kSizeRestored, kSizeMinimized, kSizeMaximized),
//             lParam = PackPoint(client width, client height)
//   mouse     wParam = button/key flags (kMouse...), lParam = PackPoint(x, y)
//             in client coordinates
//   KeyDown/KeyUp  wParam = Qt::Key value, lParam = Qt::KeyboardModifiers
//   Char      wParam = the character (Unicode code point)
//   Timer     wParam = the timer id given to clWindow::SetTimer
//   HScroll/VScroll  wParam = MakeWParam(scroll code, position),
//             lParam = the scroll bar control (0 for the window's own bars)
//   Notify    wParam = control id, lParam = clNotification*
//   DrawItem  wParam = control id, lParam = clDrawItem*
//   Create    lParam = the creation parameter given to clWindow::Create
//   CtlColor  wParam = control id, lParam = clControlColour*
// Messages from kMsgApp (32768) up are free for the program's own use and
// arrive as they were posted or sent.
#include <cstdint>

class QWidget;
class QPainter;
using WindowHandle = QWidget*;

namespace msg {
constexpr uint32_t kCreate = 0x0001;
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kSize = 0x0005;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;
constexpr uint32_t kShow = 0x0018;
constexpr uint32_t kDrawItem = 0x002B;
constexpr uint32_t kNotify = 0x004E;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr uint32_t kInitDialog = 0x0110;
constexpr uint32_t kCommand = 0x0111;
constexpr uint32_t kTimer = 0x0113;
constexpr uint32_t kHScroll = 0x0114;
constexpr uint32_t kVScroll = 0x0115;
constexpr uint32_t kCtlColor = 0x0138;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDblClk = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kRButtonDblClk = 0x0206;
constexpr uint32_t kMButtonDown = 0x0207;
constexpr uint32_t kMButtonUp = 0x0208;
constexpr uint32_t kMouseWheel = 0x020A;
constexpr uint32_t kApp = 0x8000;
}  // namespace msg

// Size types of msg::kSize.
constexpr uintptr_t kSizeRestored = 0;
constexpr uintptr_t kSizeMinimized = 1;
constexpr uintptr_t kSizeMaximized = 2;

// Button and key flags of mouse messages.
constexpr uintptr_t kMouseLeft = 0x01;
constexpr uintptr_t kMouseRight = 0x02;
constexpr uintptr_t kMouseShift = 0x04;
constexpr uintptr_t kMouseControl = 0x08;
constexpr uintptr_t kMouseMiddle = 0x10;

// Standard command ids of dialog buttons.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

// Notification codes carried in the high word of msg::kCommand.
namespace notify {
constexpr int kClicked = 0;          // buttons, check boxes, menu items
constexpr int kAccelerator = 1;      // a command from an accelerator key
constexpr int kSelChange = 1;        // combo box and list box selection
constexpr int kDoubleClick = 2;      // list box item double-clicked
constexpr int kButtonDoubleClick = 5;
constexpr int kEditChange = 0x0300;  // the text of an edit changed
// Codes of msg::kNotify (clNotification::code).
constexpr int kTabSelChange = -551;     // a tab control's selection changed
constexpr int kColumnClick = -108;      // a list view header was clicked
constexpr int kItemActivate = -114;     // a list view item was double-clicked / Enter
constexpr int kItemChanged = -101;      // a list view item's selection changed
constexpr int kRightClick = -5;         // right click on a list view (item or -1)
constexpr int kNeedToolTip = -530;      // a tool bar asks for a button's tip
}  // namespace notify

// Scroll codes of msg::kHScroll / msg::kVScroll.
namespace scroll {
constexpr int kLineLeft = 0;  // also line up
constexpr int kLineRight = 1;
constexpr int kPageLeft = 2;
constexpr int kPageRight = 3;
constexpr int kThumbPosition = 4;
constexpr int kThumbTrack = 5;
constexpr int kLeft = 6;  // also top
constexpr int kRight = 7;
constexpr int kEndScroll = 8;
constexpr int kHorizontal = 0;  // bar selectors of the window scroll bar calls
constexpr int kVertical = 1;
}  // namespace scroll

constexpr uintptr_t MakeWParam(int low, int high) {
  return (static_cast<uintptr_t>(static_cast<uint16_t>(low))) |
         (static_cast<uintptr_t>(static_cast<uint16_t>(high)) << 16);
}
constexpr int LowWord(uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
constexpr int HighWord(uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// Points travel as two signed 16-bit halves, x low and y high.
constexpr intptr_t PackPoint(int x, int y) {
  return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr int PointX(intptr_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
constexpr int PointY(intptr_t v) { return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }

// msg::kNotify record.
struct clNotification {
  int controlId = 0;
  int code = 0;
  WindowHandle control = nullptr;
  int item = -1;    // list view item, tab index, or the command of a tool tip
  int column = -1;  // list view column
  // kNeedToolTip: the receiver writes the tip here (at most 79 bytes).
  char text[80] = {};
  // Property page notifications: the page's answer (kPageInvalid keeps it).
  intptr_t answer = 0;
};
constexpr intptr_t kPageNoError = 0;
constexpr intptr_t kPageInvalid = 1;

// Item states of clDrawItem.
constexpr unsigned kDrawSelected = 0x0001;  // pressed
constexpr unsigned kDrawDisabled = 0x0004;
constexpr unsigned kDrawFocus = 0x0010;

// msg::kDrawItem record: an owner-drawn control asks to be painted.
struct clDrawItem {
  int controlId = 0;
  WindowHandle control = nullptr;
  QPainter* painter = nullptr;  // paints on the control, client coordinates
  int width = 0;
  int height = 0;
  unsigned state = 0;
};

// msg::kCtlColor record: colours of a text control or of the dialog itself
// (controlId 0). Colours are 0x00BBGGRR values; -1 keeps the standard.
struct clControlColour {
  int controlId = 0;
  WindowHandle control = nullptr;
  int64_t textColour = -1;
  int64_t backgroundColour = -1;
  int fontHeight = 0;  // pixels; 0 keeps the font
  int fontWeight = 0;  // 400 normal, 700 bold; 0 keeps it
};

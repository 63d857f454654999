/*
 * Lets the player type, step or draw a game number and accepts it when it is above 0. The edit
 * holds the working value: the arrows read it, store the result in number, and WriteNumber puts
 * that back and updates the Play button. OnOK takes the final value from the edit.
 */
#include "dialogs/selectdialog.h"

#include "kestlib/random.h"
#include "kestlib/text.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"

using namespace res;

namespace {

const bool kSelect = AddDialog({clSelectDialog::kResource, "Select Game", Column({
    Label("Select a game number from 1 to 2147483647:"),
    Row({Row({Edit(clSelectDialog::kNumberEdit, kDigits | kExpand, 14),
              Column({ArrowButton(clSelectDialog::kUpButton, clSelectDialog::kUpBitmap),
                      ArrowButton(clSelectDialog::kDownButton, clSelectDialog::kDownBitmap)},
                     kTight)},
             kTight | kExpand),
         Spacing(8),
         Button(clSelectDialog::kRandomButton, "Random")}),
    Spacing(6),
    Buttons({Button(kIdCancel, "Cancel"), DefaultButton(kIdOk, "Play")})})});

}  // namespace

// The sum is made in 64 bits, since adding 1 to 2147483647 would overflow an int32_t. An empty
// edit read as 0 steps up to 1 and down to 2147483647.
int32_t clSelectDialog::StepUp(int32_t n) {
  const int64_t next = int64_t{n} + 1;
  return next < 1 || next > gamenumber::kLast ? 1 : static_cast<int32_t>(next);
}

int32_t clSelectDialog::StepDown(int32_t n) {
  const int64_t previous = int64_t{n} - 1;
  return previous < 1 ? gamenumber::kLast : static_cast<int32_t>(previous);
}

void clSelectDialog::OnInit(WindowHandle dialog) {
  clEditBox edit(dialog, kNumberEdit);
  edit.LimitText(10);
  WriteNumber(dialog);
  clButton(dialog, kUpButton).SetBitmap(kUpBitmap);
  clButton(dialog, kDownButton).SetBitmap(kDownBitmap);
  // Selected after WriteNumber has filled the edit, so that typing replaces the whole number.
  edit.SelectAll();
  edit.SetFocus();
}

int32_t clSelectDialog::ReadNumber(WindowHandle dialog) const {
  int32_t n = 0;
  clEditBox(dialog, kNumberEdit).GetNumber(n);
  return n;
}

void clSelectDialog::WriteNumber(WindowHandle dialog) {
  clEditBox(dialog, kNumberEdit).SetNumber(number);
  UpdatePlay(dialog);
}

void clSelectDialog::UpdatePlay(WindowHandle dialog) {
  const int32_t n = ReadNumber(dialog);
  clButton play(dialog, kIdOk);
  play.SetText(n != 0 ? kest::Format("Play #%d", n) : std::string("Play"));
  play.Enable(n != 0);
}

bool clSelectDialog::OnCommand(WindowHandle dialog, int code, int id, WindowHandle) {
  switch (id) {
    case kNumberEdit:
      if (code == notify::kEditChange) UpdatePlay(dialog);
      return code == notify::kEditChange;
    case kUpButton:
      // Steps from what the edit shows, not from number, so a typed 41 goes to 42 even though
      // number still holds an older value.
      number = StepUp(ReadNumber(dialog));
      break;
    case kDownButton:
      number = StepDown(ReadNumber(dialog));
      break;
    case kRandomButton:
      number = gamenumber::Draw(SharedRandom());
      break;
    default: return false;
  }
  WriteNumber(dialog);
  return true;
}

bool clSelectDialog::OnOK(WindowHandle dialog) {
  number = ReadNumber(dialog);
  return number > 0;
}

/*
 * Runs the dialogs shown after a game and records the player's decision in choice, which the
 * opener reads once the dialog has closed. Buttons fill choice before ending the dialog; the
 * number box, its arrows and the Play button are kept in step by UpdatePlay. Colours come from
 * virtual methods that the outcome classes override, and the victory variant adds a timer that
 * throws one random tile at the board per tick.
 */
#include "dialogs/finisheddialog.h"

#include <cstdlib>

#include "game/boardview.h"
#include "game/commands.h"
#include "kestlib/text.h"
#include "kestlib/ui/controls.h"

using namespace res;

namespace {

using F = clFinishedDialog;

const bool kResults = AddDialog(
    {F::kResource, "Results",
     reportdialog::Body({Group("Select Game",
                               {Row({ArrowButton(F::kUp, 104), Edit(F::kNumber, kDigits, 12), ArrowButton(F::kDown, 105),
                                     Button(F::kPlay, "Play"), Stretch()})},
                               F::kSelectGroup)},
                        {Button(F::kOffline, "Offline"), Button(F::kNew, "New"), DefaultButton(F::kNext, "Next"),
                         Button(F::kPrevious, "Previous"), Button(F::kRestart, "Restart"), Button(F::kExit, "Exit")}),
     0});

const bool kClimbResults =
    AddDialog({F::kClimbResource, "Victory",
               reportdialog::Body({}, {Button(F::kOffline, "Offline"), DefaultButton(F::kNext, "Next"),
                                       Button(F::kExit, "Exit")}),
               0});

// The value is 0 when the box is missing, from where the up arrow leads to 1 and the down arrow to
// 2147483647.
bool ReadNumber(WindowHandle dialog, int32_t& value) {
  clEditBox edit;
  value = 0;
  return edit.Bind(dialog, F::kNumber) && edit.GetNumber(value);
}

}  // namespace

int32_t clFinishedDialog::StepUp(int32_t value) {
  // The limit is tested before adding, so the sum can't overflow.
  if (value >= 2147483647 || value < 0) return 1;
  return value + 1;
}

int32_t clFinishedDialog::StepDown(int32_t value) {
  // Widened to 64 bits because the lowest 32-bit value minus 1 would overflow. 2 gives 1; 1 gives
  // 0, which wraps to 2147483647.
  const int64_t n = static_cast<int64_t>(value) - 1;
  return n < 1 ? 2147483647 : static_cast<int32_t>(n);
}

void clFinishedDialog::OnInit(WindowHandle dialog) {
  clReportDialog::OnInit(dialog);
  // The climb dialog has neither the number box nor the Play button.
  if (!climb) {
    clEditBox(dialog, kNumber).SetNumber(gameNumber);
    UpdatePlay(dialog);
  }
}

bool clFinishedDialog::OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                 intptr_t& result) {
  if (message == msg::kCtlColor && lParam) {
    auto* colour = reinterpret_cast<clControlColour*>(lParam);
    // The selector group is turned down before any colour is set, so it keeps its ordinary look.
    if (colour->controlId == kSelectGroup) return false;
    colour->backgroundColour = BackgroundColour();
    if (colour->controlId != 0) colour->textColour = TextColour();
    // Group boxes pass their font on to the lists inside them: only the
    // texts take the bold one.
    if (colour->controlId != 0 && colour->controlId != kFrame && colour->controlId != kOnlineGroup) {
      colour->fontHeight = 16;
      colour->fontWeight = 700;
    }
    result = 1;
    return true;
  }
  return clReportDialog::OnMessage(dialog, message, wParam, lParam, result);
}

void clFinishedDialog::UpdatePlay(WindowHandle dialog) {
  int32_t value = 0;
  // 12 gives an enabled "Play #12"; 0, a negative number or unreadable text gives a disabled
  // "Play".
  const bool valid = ReadNumber(dialog, value) && value > 0;
  clWindow(dialog, kPlay).SetText(valid ? kest::Format("Play #%d", value) : "Play");
  EnableControl(dialog, kPlay, valid);
}

void clFinishedDialog::Choose(WindowHandle dialog, int command) {
  choice.command = command;
  EndDialog(dialog, 1);
}

bool clFinishedDialog::OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) {
  if (id == kNumber && code == notify::kEditChange) {
    UpdatePlay(dialog);
    return true;
  }
  if (code != notify::kClicked) return clReportDialog::OnCommand(dialog, code, id, control);
  int32_t value = 0;
  switch (id) {
    case kNew: Choose(dialog, cmd::kNew); return true;
    case kNext: Choose(dialog, cmd::kNext); return true;
    case kPrevious: Choose(dialog, cmd::kPrevious); return true;
    case kRestart: Choose(dialog, cmd::kRestart); return true;
    case kExit:
      choice.exit = true;
      // Leaving ends with 0, while the game commands and Play end with 1.
      EndDialog(dialog, 0);
      return true;
    case kUp:
      ReadNumber(dialog, value);
      clEditBox(dialog, kNumber).SetNumber(StepUp(value));
      UpdatePlay(dialog);
      return true;
    case kDown:
      ReadNumber(dialog, value);
      clEditBox(dialog, kNumber).SetNumber(StepDown(value));
      UpdatePlay(dialog);
      return true;
    case kPlay:
      // Checked again on the click itself: with no valid number the click counts as handled and
      // the dialog stays open.
      if (!ReadNumber(dialog, value) || value <= 0) return true;
      choice.play = true;
      choice.number = value;
      EndDialog(dialog, 1);
      return true;
    default: return clReportDialog::OnCommand(dialog, code, id, control);
  }
}

bool clFinishedDialog::OnCancel(WindowHandle) {
  // Clears any earlier choice first, so the opener sees exit and nothing else.
  choice = clFinishedChoice{};
  choice.exit = true;
  return true;
}

// ---------------------------------------------------------------- victory

void clVictoryDialog::OnInit(WindowHandle dialog) {
  clFinishedDialog::OnInit(dialog);
  // A tick every 100 ms, so about ten tiles a second.
  clWindow(dialog).SetTimer(kTimerId, kTickMs);
  // The button exists only in the ordinary dialog; the climb one is built without it.
  if (!climb) HideControl(dialog, kRestart);
}

bool clVictoryDialog::OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                intptr_t& result) {
  if (message == msg::kTimer && static_cast<int>(wParam) == kTimerId) {
    Scatter();
    return true;
  }
  // The timer ends with the window, and the message still goes on to the base class.
  if (message == msg::kDestroy) clWindow(dialog).KillTimer(kTimerId);
  return clFinishedDialog::OnMessage(dialog, message, wParam, lParam, result);
}

// A face as a full set deals them: a / 4 below 136, then the bonus tiles.
void clVictoryDialog::Scatter() {
  if (!celebration) return;
  clTile tile;
  tile.inPlay = true;
  // One tile in twelve lies face down and keeps its default face.
  if (std::rand() % 12 == 0) {
    tile.faceDown = true;
  } else {
    const int a = std::rand() % 144;
    // 0 to 135 give faces 0 to 33, four numbers each; 136 to 143 give 34 to 41, one each.
    tile.face = a < 136 ? a / 4 : a - 102;
  }
  if (rotatedTiles) tile.rotated = std::rand() % 8 == 0;
  celebration->ScatterTile(tile);
  ++scattered_;
}

/*
 * Offers the ways on when no moves are left and passes the choice to the target game. OnInit
 * withdraws Shuffle where it isn't permitted, and OnCommand then carries out the clicked button
 * and ends the dialog. The result is 0 for Resign and 1 for the other buttons.
 */
#include "dialogs/stuckdialog.h"

#include "game/game.h"
#include "game/interface.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

const bool kStuck = AddDialog({clStuckDialog::kResource, "No Moves", Column({
    Row({Icon(kIconInformation), Spacing(8),
         Column({Label("There are no more legal moves available.", -1, kBold), Spacing(4),
                 Label("Please note: Shuffling will cause this game to count as a loss in the statistics, even if the "
                       "tiles are all ultimately removed.",
                       clStuckDialog::kNoteText, kWrap, 46)},
                kExpand)}),
    Spacing(6),
    Buttons({DefaultButton(clStuckDialog::kUndoButton, "Undo"), Button(clStuckDialog::kRestartButton, "Restart"),
             Button(clStuckDialog::kShuffleButton, "Shuffle"), Button(clStuckDialog::kResignButton, "Resign")})})});

}  // namespace

// Can still be null when there is no current game, so OnCommand checks it before each call.
clGame* clStuckDialog::Target() const { return game ? game : Interface().Current(); }

void clStuckDialog::OnInit(WindowHandle dialog) {
  const char* note = nullptr;
  // A ban from the game takes precedence over climb mode, so its note is the one shown. With no
  // note, the registered text and the enabled button stay. OnCommand doesn't test the permission
  // again; it relies on the button being disabled here.
  if (!shuffleAllowed)
    note = positionDependent ? "Note: Shuffling is not permitted from this position."
                             : "Note: Shuffling is not permitted in this game.";
  else if (Settings().climbMode)
    note = "Please note: Shuffling is not permitted in climb mode.";
  if (note) {
    clButton(dialog, kShuffleButton).Enable(false);
    clWindow(dialog, kNoteText).SetText(note);
  }
  clButton(dialog, kUndoButton).SetFocus();
}

bool clStuckDialog::OnCommand(WindowHandle dialog, int code, int id, WindowHandle) {
  if (code != notify::kClicked) return false;
  clGame* target = Target();
  switch (id) {
    case kRestartButton:
      EndDialog(dialog, 1);
      if (target) target->RestartGame();
      return true;
    case kUndoButton:
      if (target) target->Undo();
      EndDialog(dialog, 1);
      return true;
    case kShuffleButton:
      if (target) target->Shuffle();
      EndDialog(dialog, 1);
      return true;
    case kResignButton:
      EndDialog(dialog, 0);
      return true;
    default: return false;
  }
}

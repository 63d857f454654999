/*
 * Registers the yes/no dialog while static objects are built and runs it modally through AskYesNo,
 * with OnInit filling in the texts.
 */
#include "dialogs/promptdialog.h"

#include <QApplication>

#include "game/interface.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

const bool kPrompt = AddDialog({clPromptDialog::kResource, "Prompt", Column({
    Row({Icon(kIconQuestion), Spacing(8), Label({}, clPromptDialog::kMessageText, kWrap | kExpand, 52)}),
    Spacing(6),
    Buttons({DefaultButton(kIdOk, "Yes"), Button(kIdCancel, "No")})})});

}  // namespace

void clPromptDialog::QuestionBeep() { QApplication::beep(); }

// The message label is registered without text, so it has to be filled here. A null beep keeps the
// prompt silent.
void clPromptDialog::OnInit(WindowHandle dialog) {
  clWindow(dialog, kMessageText).SetText(message_);
  clWindow(dialog).SetText(caption_);
  if (Settings().sounds && beep) beep();
}

bool AskYesNo(const char* message, const char* caption, WindowHandle owner) {
  // Tested before the prompt is built, because a std::string can't be made from a null pointer.
  if (!message || !caption) return false;
  clPromptDialog prompt(message, caption);
  return DoModalOwned(&prompt, clPromptDialog::kResource, owner ? owner : Interface().MainWindow().Handle());
}

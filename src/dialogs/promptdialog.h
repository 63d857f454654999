#pragma once
// The yes/no prompt (dialog 123).
#include <string>

#include "kestlib/ui/dialog.h"

class clPromptDialog : public clDialog {
 public:
  static constexpr int kResource = 123;
  static constexpr int kMessageText = 1005;

  clPromptDialog(const std::string& message, const std::string& caption) : message_(message), caption_(caption) {}

  void OnInit(WindowHandle dialog) override;

  // Sounds the question beep; replaceable so that tests can count beeps.
  void (*beep)() = &QuestionBeep;
  static void QuestionBeep();

 private:
  std::string message_;
  std::string caption_;
};

// True for "Yes". Runs over `owner`, or over the main window when none is
// given; false at once when the message or the caption is missing.
bool AskYesNo(const char* message, const char* caption, WindowHandle owner = nullptr);

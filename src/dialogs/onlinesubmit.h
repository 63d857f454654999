#pragma once
// Score submissions from the dialogs: the exchange runs off the window's
// thread while a progress window offers Cancel, so the program never
// stops answering while the service is slow or silent.
#include <functional>
#include <string>
#include <vector>

#include "kestlib/ui/message.h"
#include "online/submission.h"

// What the dialogs ask of the program around a submission; the program
// sets them at start, tests replace them.
struct clOnlineHooks {
  // Opens an address unchanged ("View High Scores" of a game's statistics).
  std::function<void(const std::string& address)> openDocument;
  // Opens an address with the program's query part (the listing).
  std::function<void(const std::string& address)> openAddress;
  // The sound of a successful submission.
  std::function<void()> playSubmitted;
  // A message box without owner, with the default caption and OK.
  std::function<void(const std::string& text)> showMessage;
};
clOnlineHooks& OnlineHooks();

// Submits with the "timeout" setting to the settings' submit address. The
// entries get their ranks only when the submission is done.
clSubmitStatus RunSubmission(WindowHandle owner, std::vector<clScoreEntry>& entries, const clScoreForm& form);

// Reads the three edits (name 1001, location 1034, e-mail 1035) of a
// dialog, stores them into the settings and gives the form with the
// current player.
clScoreForm TakeScoreForm(WindowHandle dialog);
// Name, location and e-mail filled, the address with an at sign and a dot.
bool ScoreFormComplete(const clScoreForm& form);
// The form as the edits hold it, without storing anything.
clScoreForm ReadScoreForm(WindowHandle dialog);

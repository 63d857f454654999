#pragma once
// Game services that answer every question the way a test wants and keep
// a record of what the game asked, told and showed (the family screen
// tests share them).
#include <string>
#include <vector>

#include "game/services.h"

namespace testing_support {

struct Record {
  std::vector<int> sounds;
  std::vector<std::string> questions;
  std::vector<std::string> tells;
  std::vector<std::string> warnings;  // caption, then message
  std::vector<clResultView> results;
  std::vector<clNoMovesOffer> offers;
  std::string file;  // what the file chooser returns
  // What the "No Moves" dialog answers while a shuffle is offered.
  bool shuffle = false;
};

inline clGameServices Answering(Record& r) {
  clGameServices s;
  s.play = [&r](int sound) { r.sounds.push_back(sound); };
  s.askYesNo = [&r](const std::string& message, const std::string&) {
    r.questions.push_back(message);
    return true;
  };
  s.tell = [&r](const std::string& message) { r.tells.push_back(message); };
  s.warn = [&r](const std::string& message, const std::string& caption) {
    r.warnings.push_back(caption);
    r.warnings.push_back(message);
  };
  s.noMoves = [&r](const clNoMovesOffer& offer) {
    r.offers.push_back(offer);
    return r.shuffle && offer.shuffle ? clNoMovesChoice::kShuffle : clNoMovesChoice::kResign;
  };
  s.showResult = [&r](const clResultView& v) {
    r.results.push_back(v);
    return clResultChoice{};
  };
  s.showStatistics = [](const clResultView&) {};
  s.chooseFile = [&r](bool) { return r.file; };
  return s;
}

}  // namespace testing_support

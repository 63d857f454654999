/*
 * Turns a help context number into the path of a page in the help folder. Load reads the topic
 * list and hands its text to Parse, which fills the map that PageFor searches. HelpPagePath builds
 * one table on its first call and keeps it, so later edits to the list are not seen.
 */
#include "gamelist/helptopics.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "kestlib/file.h"

namespace {

// A page is a file of the help folder itself: no folders, no way out.
bool IsPlainPageName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

}  // namespace

bool clHelpTopics::Load(const std::string& path) {
  // A regular file of a topic list's size: nothing else is waited on or read.
  clFile file;
  if (!file.Open(path)) return false;
  const std::unique_ptr<clMemory> text = file.ReadAll(1 << 20);
  if (!text) return false;
  return Parse(std::string(reinterpret_cast<const char*>(text->Data()), static_cast<std::size_t>(text->Size() - 1)));
}

bool clHelpTopics::Parse(const std::string& text) {
  pages_.clear();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    long long number = 0;
    std::string page, extra;
    // Exactly two fields are needed: "12 cards.html" is taken, "12" or "12 cards.html old" is
    // skipped.
    if (!(fields >> number >> page) || (fields >> extra)) continue;
    // The number is read as long long so that one beyond int is dropped here, before the cast
    // could change it.
    if (number < 0 || number > 0x7FFFFFFF || !IsPlainPageName(page)) continue;
    // A repeated number takes the page of its last valid line.
    pages_[static_cast<int>(number)] = page;
  }
  return true;
}

std::string clHelpTopics::PageFor(int context) const {
  const auto it = pages_.find(context);
  return it == pages_.end() ? kContentsPage : it->second;
}

std::string HelpFolder() { return kest::DataFolder() + kest::kSeparator + "help"; }

std::string HelpPagePath(int context) {
  static const clHelpTopics topics = [] {
    clHelpTopics t;
    t.Load(HelpFolder() + kest::kSeparator + "contexts.txt");
    return t;
  }();
  return HelpFolder() + kest::kSeparator + topics.PageFor(context);
}

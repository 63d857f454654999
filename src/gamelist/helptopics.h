#pragma once
// The table of help topics: which page of the help folder belongs to a
// context number. Read from "help/contexts.txt": one "number page" pair a
// line, '#' starts a comment. A number without a page leads to the contents.
#include <map>
#include <string>

class clHelpTopics {
 public:
  static constexpr const char* kContentsPage = "index.html";

  // Replaces the table by the file's; false when the file cannot be read.
  // Lines that are not a number and a plain page name are skipped.
  bool Load(const std::string& path);
  bool Parse(const std::string& text);
  // The page of the context, or the contents page.
  std::string PageFor(int context) const;
  std::size_t Count() const { return pages_.size(); }

 private:
  std::map<int, std::string> pages_;
};

// "<data folder>/help".
std::string HelpFolder();
// The full path of the page for a context number, from the help folder's
// table (read once).
std::string HelpPagePath(int context);

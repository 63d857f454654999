// Builds the shipped layout files from their text descriptions:
//   make_layouts SOURCE_FOLDER OUTPUT_FOLDER
// Each SOURCE_FOLDER/*.txt becomes OUTPUT_FOLDER/layouts/<stem>.layout,
// write-protected; "tsln.txt" becomes OUTPUT_FOLDER/tsln.layout, the layout
// every installation must have. Same input, same bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "layouttext.h"
#include "matching/layoutfile.h"
#include "matching/placelist.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_layouts SOURCE_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const fs::path source = argv[1], output = argv[2];
  std::vector<fs::path> texts;
  for (const auto& entry : fs::directory_iterator(source)) {
    // Other files in the folder are ignored.
    if (entry.path().extension() == ".txt") texts.push_back(entry.path());
  }
  // Directory iteration has no guaranteed order; sorting keeps the order of work and of messages
  // the same on every run.
  std::sort(texts.begin(), texts.end());
  std::error_code ec;
  // The error code keeps this call from throwing. If the folder cannot be made, the writes below
  // fail and are counted.
  fs::create_directories(output / "layouts", ec);
  int failures = 0;
  for (const fs::path& path : texts) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    clLayoutText layout;
    std::string error;
    // Parse and Check share one message string: Check runs after a successful Parse and returns an
    // empty string when content, so the test below covers both.
    if (layouttext::Parse(text.str(), layout, error)) error = layouttext::Check(layout.places);
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
      ++failures;
      // A bad description is counted and skipped, so one run reports the problems of the whole
      // folder and still builds the good ones.
      continue;
    }
    const std::string stem = path.stem().string();
    const fs::path target = stem == "tsln" ? output / "tsln.layout" : output / "layouts" / (stem + ".layout");
    const clLayoutData data = placelist::MakeLayout(layout.places, layout.name, layoutfile::kWriteProtected);
    if (!layoutfile::Write(target.string(), data)) {
      std::fprintf(stderr, "%s: cannot write\n", target.string().c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

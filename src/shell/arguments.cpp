#include "shell/arguments.h"

#include <filesystem>
#include <system_error>

#include "kestlib/file.h"

namespace {

namespace fs = std::filesystem;

bool IsSwitch(const std::string& arg) { return arg.size() > 1 && (arg[0] == '/' || arg[0] == '-'); }

// The switch letter, upper case; 0 for no switch.
char SwitchLetter(const std::string& arg) {
  if (!IsSwitch(arg)) return 0;
  const char c = arg[1];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A path of the user's: it holds a separator, or names a file where the
// user started the program.
bool NamesAFile(const std::string& arg, const fs::path& start) {
  if (arg.empty()) return false;
  std::error_code error;
  return kest::ContainsFolder(arg) || fs::is_regular_file(start / arg, error);
}

fs::path Absolute(const std::string& arg, const fs::path& start) {
  const fs::path path(arg);
  return (path.is_absolute() ? path : start / path).lexically_normal();
}

}  // namespace

std::vector<std::string> ResolveStartArguments(const std::vector<std::string>& args, const std::string& startFolder,
                                               const std::string& dataFolder) {
  const fs::path start(startFolder);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A path that begins with "/" is a file, not a switch.
    const bool path = !arg.empty() && arg[0] == '/' && arg.find('/', 1) != std::string::npos;
    if (IsSwitch(arg) && !path) {
      out.push_back(arg);
      const char letter = SwitchLetter(arg);
      if ((letter == 'O' || letter == 'P') && i + 1 < args.size()) {
        const std::string& next = args[++i];
        out.push_back(letter == 'O' && NamesAFile(next, start) ? Absolute(next, start).string() : next);
      }
      continue;
    }
    if (!NamesAFile(arg, start)) {
      out.push_back(arg);
      continue;
    }
    // A game name never begins with "/": name the file from the data folder,
    // both with their links resolved, as ".." is taken from the real folder.
    std::error_code error;
    const fs::path file = fs::weakly_canonical(Absolute(arg, start), error);
    const fs::path data = fs::weakly_canonical(fs::path(dataFolder), error);
    out.push_back(file.lexically_relative(data).string());
  }
  return out;
}

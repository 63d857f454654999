/*
 * Writes a desktop launcher that starts the program with a player and a game name.
 * CreateDesktopShortcut finds the folder, has ShortcutText compose the entry, and commits the file
 * before marking it executable. Text passes through one of two escapers: Value for plain entries,
 * ExecArgument for the command line, which is unescaped twice.
 */
#include "game/shortcut.h"

#include <QStandardPaths>
#include <filesystem>
#include <sys/stat.h>

#include "kestlib/file.h"

namespace {

// A quoted argument of a launcher's Exec line: quotes, backquotes, dollars
// and backslashes are escaped, and '%' is doubled (field codes).
std::string ExecArgument(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\\\\\";  // a backslash survives both unescaping passes
      continue;
    }
    // Two backslashes go into the file: the first pass leaves one, and the second uses it to take
    // the character literally.
    if (c == '"' || c == '`' || c == '$') out += "\\\\";
    // The sign is added here and again below, so 50% becomes 50%%.
    if (c == '%') out += '%';
    // A line break would end the Exec entry, so it is dropped.
    if (c == '\n' || c == '\r') continue;
    out += c;
  }
  return out + "\"";
}

// Launcher values are single lines.
std::string Value(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string ShortcutName(const std::string& player, const std::string& game) { return player + "'s " + game; }

std::string ShortcutText(const std::string& program, const std::string& player, const std::string& game,
                         const std::string& workingFolder, const std::string& icon) {
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + Value(ShortcutName(player, game)) + "\n";
  text += "Comment=Tessellan\n";
  // ExecArgument already covers the escaping that Value does, so applying Value as well would
  // double the backslashes.
  text += "Exec=" + ExecArgument(program) + " /p " + ExecArgument(player) + " " + ExecArgument(game) + "\n";
  text += "Path=" + Value(workingFolder) + "\n";
  if (!icon.empty()) text += "Icon=" + Value(icon) + "\n";
  text += "Terminal=false\nCategories=Game;BoardGame;\n";
  return text;
}

std::string DesktopFolder() {
  const std::string desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
  if (desktop.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(desktop, error);
  // Errors from creating the folder are not looked at; this check alone decides, and it also
  // yields false on an error.
  return std::filesystem::is_directory(desktop, error) ? desktop : std::string();
}

bool CreateDesktopShortcut(const std::string& player, const std::string& game) {
  const std::string desktop = DesktopFolder();
  if (desktop.empty()) return false;
  // The names become one file name: nothing in them may leave the folder.
  const std::string path =
      desktop + kest::kSeparator + kest::SafeFolderName(ShortcutName(player, game)) + ".desktop";
  const std::string icon = kest::DataFolder() + "/res/100.png";
  const std::string text = ShortcutText(kest::ProgramPath(), player, game, kest::CurrentFolder(),
                                        kest::FileExists(icon) ? icon : std::string());
  clFile file;
  if (!file.Create(path)) return false;
  if (!file.Write(text.data(), static_cast<int32_t>(text.size()))) {
    // Gives up the partly written file instead of committing it.
    file.Discard();
    return false;
  }
  if (!file.Commit()) return false;
  chmod(path.c_str(), 0755);  // desktops only start launchers marked executable
  return true;
}

// tsln-tool import: a layout of any format the editor imports, saved as the
// editor saves it (drawing order and lists made here, never write
// protected).
#include <cstdio>
#include <string>

#include "kestlib/file.h"
#include "matching/layoutfile.h"
#include "matching/layoutimport.h"
#include "matching/placelist.h"
#include "tool/commands.h"

namespace {

struct ImportArgs {
  std::string source, target, map;
  bool mapGiven = false;
};

bool ParseImportArgs(const ToolArgs& args, ImportArgs& out) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--map") {
      if (out.mapGiven || i + 1 >= args.size() || args[i + 1].empty()) return false;
      out.map = args[++i];
      out.mapGiven = true;
    } else if (args[i].rfind("--", 0) == 0) {
      return false;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2 || files[0].empty() || files[1].empty()) return false;
  out.source = files[0];
  out.target = files[1];
  return true;
}

// An existing target is replaced only when it is a layout file that is not
// write protected: a shipped layout, or any file that is not a layout at
// all (the source itself, say), stays as it is.
bool MayReplace(const std::string& target) {
  if (!kest::FileExists(target)) return true;
  clLayoutHeader header;
  if (!layoutfile::ReadHeader(target, header)) {
    std::fprintf(stderr, "tsln-tool: \"%s\" exists and is not a layout file; it is not overwritten\n", target.c_str());
    return false;
  }
  if (!layoutfile::IsWritable(target)) {
    std::fprintf(stderr, "tsln-tool: \"%s\" is write protected and is not overwritten\n", target.c_str());
    return false;
  }
  return true;
}

}  // namespace

int ToolImport(const ToolArgs& args) {
  ImportArgs a;
  if (!ParseImportArgs(args, a)) {
    std::fprintf(stderr, "usage: tsln-tool import FILE OUT.layout [--map NAME]\n");
    return 2;
  }
  clImportedLayout imported;
  std::string error;
  if (!layoutimport::ImportAny(a.source, imported, a.map, error)) {
    std::fprintf(stderr, "tsln-tool: cannot import \"%s\": %s\n", a.source.c_str(), error.c_str());
    return 1;
  }
  if (a.mapGiven && layoutimport::MapNames(a.source).empty()) {
    std::fprintf(stderr, "tsln-tool: \"%s\" holds no maps to choose from\n", a.source.c_str());
    return 1;
  }
  if (imported.places.empty()) {
    std::fprintf(stderr, "tsln-tool: \"%s\" holds no places; nothing is saved\n", a.source.c_str());
    return 1;
  }
  const clLayoutData data = placelist::MakeLayout(imported.places, imported.name, 0);
  // What is saved must load again: the game refuses boards it cannot draw.
  clLayoutData check;
  const std::vector<uint8_t> bytes = layoutfile::Serialize(data);
  if (!layoutfile::Parse(bytes.data(), bytes.size(), check)) {
    std::fprintf(stderr, "tsln-tool: the layout in \"%s\" spreads too far to be played; nothing is saved\n",
                 a.source.c_str());
    return 1;
  }
  if (!MayReplace(a.target)) return 1;
  if (!layoutfile::Write(a.target, data)) {
    std::fprintf(stderr, "tsln-tool: cannot write \"%s\"\n", a.target.c_str());
    return 1;
  }
  std::printf("name %s\n", data.name.c_str());
  std::printf("places %zu\n", data.records.size());
  for (const std::string& warning : imported.warnings) std::printf("warning %s\n", warning.c_str());
  return 0;
}

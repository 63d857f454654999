/*
 * Builds the list of installed layouts from a folder and looks entries up by name or number.
 * LoadIndex empties the list, puts the standard layout first and appends the files whose header
 * can be read. Add keeps paths unique, and Find relies on entry 0 being the standard layout.
 */
#include "matching/layoutindex.h"

#include "kestlib/file.h"
#include "kestlib/text.h"
#include "matching/layoutfile.h"

namespace {

std::string Join(const std::string& folder, const std::string& path) {
  // An absolute path passes unchanged, so entries outside the folder open as they stand.
  if (folder.empty() || (!path.empty() && path.front() == kest::kSeparator)) return path;
  return folder + kest::kSeparator + path;
}

}  // namespace

bool clLayoutIndex::LoadIndex(const std::string& folder) {
  Free();
  folder_ = folder;
  const std::string standard = Join(folder, kStandardFile);
  clLayoutData scratch;
  clLayoutHeader header;
  // The full read only proves that the standard layout loads; its contents are dropped. On failure
  // the list stays empty.
  if (!layoutfile::Read(standard, scratch) || !layoutfile::ReadHeader(standard, header)) return false;
  // Reserves room only, with 32 to spare for later additions.
  entries_.reserve(static_cast<std::size_t>(clFileFinder::CountFiles(Join(folder, "*.layout")) +
                                            clFileFinder::CountFiles(Join(folder, "layouts/*.layout")) + 32));
  Add(header.name, kStandardFile, header.kind);
  AddFolder(Join(folder, "*.layout"), "");
  AddFolder(Join(Join(folder, kLayoutFolder), "*.layout"), std::string(kLayoutFolder) + kest::kSeparator);
  return true;
}

bool clLayoutIndex::LoadIndex() { return LoadIndex(kest::DataFolder()); }

void clLayoutIndex::AddFolder(const std::string& pattern, const std::string& prefix) {
  clFileFinder finder;
  for (bool found = finder.First(pattern); found; found = finder.Next()) {
    if (finder.IsFolder()) continue;
    // Already entry 0. A file of that name in the layouts folder is still listed.
    if (prefix.empty() && kest::EqualsNoCase(finder.Name(), kStandardFile)) continue;
    std::string path;
    clLayoutHeader header;
    if (finder.Path(path) && layoutfile::ReadHeader(path, header)) Add(header.name, prefix + finder.Name(), header.kind);
  }
}

void clLayoutIndex::Add(const std::string& name, const std::string& path, int32_t kind) {
  for (clLayoutEntry& e : entries_) {
    if (e.path == path) {
      e.name = kest::Truncate(name, layoutfile::kNameCapacity);
      return;
    }
  }
  entries_.push_back({kest::Truncate(name, layoutfile::kNameCapacity), path, kind});
}

int clLayoutIndex::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (kest::EqualsNoCase(entries_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int clLayoutIndex::Find(const std::string& name) const {
  const int i = IndexOf(name);
  return i < 0 ? 0 : i;
}

std::string clLayoutIndex::FullPathOf(int i) const { return Join(folder_, PathOf(i)); }

void clLayoutIndex::Free() {
  entries_.clear();
  // Returns the memory too; folder_ is kept.
  entries_.shrink_to_fit();
}

clLayoutIndex& LayoutIndex() {
  static clLayoutIndex index;
  return index;
}

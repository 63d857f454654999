#pragma once
// The list of installed layouts: one entry per ".layout" file, each a game
// type of the tile matching category. Built once at start-up from the data
// folder and extended by the editor.
#include <cstdint>
#include <string>
#include <vector>

struct clLayoutEntry {
  std::string name;
  std::string path;  // relative to the index's folder unless absolute
  int32_t kind = 0;  // layoutfile::kKindProtected, kKindPlayer or kKindLarge
};

class clLayoutIndex {
 public:
  static constexpr const char* kStandardFile = "tsln.layout";
  static constexpr const char* kLayoutFolder = "layouts";

  // Reads the folder: "tsln.layout" must load, it becomes entry 0; then
  // every other "*.layout" of the folder and of its "layouts" folder whose
  // header reads, in name order. Context text "clLayout::LoadIndex" names
  // the failure for the caller.
  bool LoadIndex(const std::string& folder);
  bool LoadIndex();  // the installed data folder

  // An entry with exactly this path only takes the new name; otherwise a
  // new entry is appended.
  void Add(const std::string& name, const std::string& path, int32_t kind);

  // Case-insensitive; Find gives 0 when not found, IndexOf -1.
  int Find(const std::string& name) const;
  int IndexOf(const std::string& name) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& NameOf(int i) const { return entries_.at(static_cast<std::size_t>(i)).name; }
  const std::string& PathOf(int i) const { return entries_.at(static_cast<std::size_t>(i)).path; }
  int32_t KindOf(int i) const { return entries_.at(static_cast<std::size_t>(i)).kind; }
  // The path to open: the entry's path below the folder, unless absolute.
  std::string FullPathOf(int i) const;
  const std::string& Folder() const { return folder_; }

  void Free();

 private:
  void AddFolder(const std::string& pattern, const std::string& prefix);

  std::string folder_;
  std::vector<clLayoutEntry> entries_;
};

// The program-wide index.
clLayoutIndex& LayoutIndex();

#pragma once
// Files, player data files, the chunked package container and folders.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A zero-filled block of memory that knows its size.
class clMemory {
 public:
  clMemory() = default;
  ~clMemory() { Free(); }
  clMemory(const clMemory&) = delete;
  clMemory& operator=(const clMemory&) = delete;

  // Raises "clMemory::Allocate" when the block cannot be had.
  void Allocate(int32_t size);
  // The same without raising: null on failure.
  uint8_t* TryAllocate(int32_t size);
  void Free();

  uint8_t* Data() { return data_; }
  const uint8_t* Data() const { return data_; }
  int32_t Size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  int32_t size_ = 0;
};

class clFile {
 public:
  clFile() = default;
  virtual ~clFile();
  clFile(const clFile&) = delete;
  clFile& operator=(const clFile&) = delete;

  // Open an existing file for reading.
  virtual bool Open(const std::string& path);
  // Create for writing, replacing any existing file.
  virtual bool Create(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // True only when exactly n bytes moved.
  bool Read(void* buffer, int32_t n);
  bool Write(const void* buffer, int32_t n);
  // The file size; 0 when it cannot be read.
  int32_t Size();
  // Moves relative to the current position; returns the new position (-1 on failure).
  int64_t Skip(int64_t distance);
  int64_t Position();
  bool Seek(int64_t position);
  // The whole file plus a terminating zero byte; null on any failure.
  std::unique_ptr<clMemory> ReadAll();

 protected:
  std::FILE* file_ = nullptr;
};

// A file in the player's own data folder (see DataFilePath).
class clDataFile : public clFile {
 public:
  using clFile::Create;
  using clFile::Open;
  bool Open(const std::string& name, const std::string& player);
  bool Create(const std::string& name, const std::string& player);
  static void Delete(const std::string& name, const std::string& player);
  // Makes sure the folders exist and makes the player folder current.
  static bool EnterPlayerFolder(const std::string& player);
};

// Tags are four characters stored as a number whose most significant byte is
// the first character.
constexpr int32_t MakeTag(const char (&t)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(t[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(t[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(t[2])) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(t[3])));
}
constexpr int32_t kTagPackage = MakeTag("TSPK");
constexpr int32_t kTagVersion = MakeTag("VERS");

// The chunked container: "TSPK", the length of the chunk area, then chunks
// of tag, length and data.
class clPackage : public clFile {
 public:
  bool Open(const std::string& path) override;
  // Reads chunk headers from the current position until one has the tag;
  // the position is then at its data.
  bool FindNext(int32_t tag);
  bool Rewind() { return Seek(areaStart_); }

  int32_t Tag() const { return tag_; }
  int32_t Length() const { return length_; }
  int64_t AreaStart() const { return areaStart_; }
  int64_t AreaEnd() const { return areaEnd_; }
  int16_t VersionMajor() const { return version_[0]; }
  int16_t VersionMinor() const { return version_[1]; }

 private:
  int32_t tag_ = 0;
  int32_t length_ = 0;
  int64_t areaStart_ = 0;
  int64_t areaEnd_ = 0;
  int16_t version_[2] = {0, 0};
};

// A read cursor over the chunks of one package file.
class clChunk {
 public:
  bool Open(const std::string& path);
  void Close() { package_.reset(); }
  // Stands at the data of the k-th chunk (from 0) with that tag.
  bool Find(int32_t tag, int k);
  int Count(int32_t tag);
  bool ReadNumber(int32_t& value);
  bool ReadBytes(void* buffer, int32_t n);
  // A new block of exactly the bytes left, filled from the file.
  std::unique_ptr<clMemory> ReadRest();

  int32_t Tag() const { return tag_; }
  int32_t Left() const { return left_; }

 private:
  int32_t tag_ = 0;
  int32_t left_ = 0;
  std::unique_ptr<clPackage> package_;
};

// A directory search with wildcards (* and ?), case-insensitive, in name order.
class clFileFinder {
 public:
  ~clFileFinder() { Close(); }
  bool First(const std::string& pattern);
  bool Next();
  // "folder/name" of the found entry, or the bare name for a pattern without folder.
  bool Path(std::string& out) const;
  const std::string& Name() const { return name_; }
  bool IsFolder() const { return isFolder_; }
  void Close();
  static int CountFiles(const std::string& pattern);

 private:
  bool open_ = false;
  std::vector<std::pair<std::string, bool>> entries_;
  std::size_t index_ = 0;
  std::string name_;
  bool isFolder_ = false;
  std::string folder_;
  bool hasFolder_ = false;
};

namespace kest {

constexpr std::size_t kPathCapacity = 260;
constexpr char kSeparator = '/';

bool ContainsFolder(const std::string& name);

// Folder operations.
std::string CurrentFolder();
bool SetFolder(const std::string& path);
bool EnterOrCreate(const std::string& path);
std::string ProgramPath();
// The folder of the installed data files: TSLN_DATA_DIR when set, else the
// folder of the running program (programs and data lie side by side).
std::string DataFolder();
bool FileExists(const std::string& path);

// The per-user data root: the user's data location followed by "/Vantrel/";
// just "/Vantrel/" when the location is unknown.
std::string DataRoot();
// The product folder below the data root; remembered at start-up.
void SetProductName(const std::string& product);
const std::string& ProductName();
// Makes the data root, the product folder and, when given, the player folder.
bool MakeDataFolders(const std::string& player);

// Player names become folder names in a reversible safe form: separators,
// characters file systems refuse, control characters, '%' and a leading dot
// are written as %XX, so no name can leave the product folder.
std::string SafeFolderName(const std::string& player);
std::string NameFromFolder(const std::string& folder);

// The path of a player data file (capacity 260).
std::string DataFilePath(const std::string& name, const std::string& player,
                         std::size_t capacity = kPathCapacity);

}  // namespace kest

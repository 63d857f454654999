#pragma once
// Files, player data files, the chunked package container and folders.
#include <cstdint>
#include <cstdio>
#include <functional>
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

// Writing never changes a file in place: Create writes into a temporary
// file in the same folder, and Commit (or Close) flushes it to the disk and
// renames it over the old file only when every byte arrived. On any failure
// the old file stays as it was and the temporary file is removed.
class clFile {
 public:
  clFile() = default;
  virtual ~clFile();
  clFile(const clFile&) = delete;
  clFile& operator=(const clFile&) = delete;

  // Open an existing regular file for reading. Folders, FIFOs, devices and
  // sockets are refused without waiting on them.
  virtual bool Open(const std::string& path);
  // Start replacing the file (or making it): see above. Refused for a path
  // that exists and is not a regular file. A link is followed, so the link
  // stays and the file it names is replaced.
  virtual bool Create(const std::string& path);
  // Reading: closes. Writing: commits (the result is lost; call Commit to
  // learn it).
  void Close();
  // Writing: flush, sync, rename over the old file. True only when the new
  // file is in place; false keeps the old one. The file is closed either way.
  bool Commit();
  // Writing: abandon the new file; the old one stays.
  void Discard();
  bool IsOpen() const { return file_ != nullptr; }
  bool IsWriting() const { return !temp_.empty(); }
  // The system error of the first failure since Open or Create (0: none).
  int Error() const { return error_; }

  // True only when exactly n bytes moved.
  bool Read(void* buffer, int32_t n);
  bool Write(const void* buffer, int32_t n);
  // The file size; 0 when it cannot be read.
  int32_t Size();
  // Moves relative to the current position; returns the new position (-1 on failure).
  int64_t Skip(int64_t distance);
  int64_t Position();
  bool Seek(int64_t position);
  // The whole file plus a terminating zero byte; null on any failure and for
  // a file of more than `limit` bytes (what its format can hold).
  std::unique_ptr<clMemory> ReadAll(int64_t limit = INT32_MAX - 1);

 protected:
  std::FILE* file_ = nullptr;

 private:
  void Fail(int error);

  // Where reading stands, kept here: asking the stream costs a system call,
  // and the package walk asks for every chunk. -1: ask the stream.
  int64_t position_ = -1;
  std::string target_;  // writing: the file to replace
  std::string temp_;    // writing: the temporary file written now
  bool failed_ = false;
  int error_ = 0;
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
  // Stands at the data of the k-th chunk (from 0) with that tag. Each call
  // walks from the first chunk: to visit every chunk of a tag use First and
  // Next, which walk the file once.
  bool Find(int32_t tag, int k);
  int Count(int32_t tag);
  // The first chunk with the tag, and from there the next one (however much
  // of the current one was read).
  bool First(int32_t tag);
  bool Next(int32_t tag);
  // Passes over n bytes as a read would.
  bool SkipBytes(int32_t n);
  bool ReadNumber(int32_t& value);
  bool ReadBytes(void* buffer, int32_t n);
  // A new block of exactly the bytes left, filled from the file.
  std::unique_ptr<clMemory> ReadRest();

  int32_t Tag() const { return tag_; }
  int32_t Left() const { return left_; }

 private:
  bool Stand(int32_t tag);

  int32_t tag_ = 0;
  int32_t left_ = 0;
  int64_t end_ = 0;  // where the current chunk's data ends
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
// Player data files may use paths as long as the system allows; longer ones
// are refused (an empty path), never moved elsewhere.
constexpr std::size_t kDataPathCapacity = 4096;
constexpr std::size_t kNameMax = 255;  // one folder or file name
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
// A regular file (links followed), looked at without opening it.
bool IsRegularFile(const std::string& path);
// Opens a regular file for reading without ever waiting: anything else
// (folder, FIFO, device, socket) is refused before and after opening.
// -1 (errno set) on failure; the caller closes the descriptor.
int OpenRegular(const std::string& path);
// The same as a stdio stream for reading ("rb"); null on failure.
std::FILE* OpenRegularStream(const std::string& path);

// Writes a whole file through clFile: the old file is replaced only when
// every byte reached the disk. `error` gets the system error on failure.
bool ReplaceFile(const std::string& path, const void* bytes, std::size_t size, int* error = nullptr);

// A file that could not be read is never deleted: it is renamed beside
// itself ("name.unreadable", then "name.unreadable-2" ...) and the new name
// is returned; empty when it could not be renamed.
std::string SetAside(const std::string& path);

// The steps of a replacing write, where tests make it fail.
enum class clWriteStep { kCreate, kWrite, kSync, kRename };
// Answers a system error number (such as ENOSPC) to make the step fail as if
// the system had said so, or 0 to let it run.
using clWriteFault = std::function<int(clWriteStep step, const std::string& path)>;
// Installs a fault for its own lifetime; the one before comes back after.
class clWriteFaultScope {
 public:
  explicit clWriteFaultScope(clWriteFault fault);
  ~clWriteFaultScope();
  clWriteFaultScope(const clWriteFaultScope&) = delete;
  clWriteFaultScope& operator=(const clWriteFaultScope&) = delete;

 private:
  clWriteFault previous_;
};

// The per-user data root: the user's data location followed by "/Vantrel/";
// empty when the location is unknown (nothing is then written anywhere).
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

// The path of a player data file: a name with a folder is used as it is;
// any other lies in the player's folder below the data root (directly in
// the product folder without a player). Empty when that path would be
// `capacity` bytes or longer, a name in it longer than the system allows, or
// the data root is unknown: a player file is never placed anywhere else.
std::string DataFilePath(const std::string& name, const std::string& player,
                         std::size_t capacity = kDataPathCapacity);

}  // namespace kest

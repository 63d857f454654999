/*
 * Provides zeroed memory blocks, files, packages of tagged chunks, wildcard listings and the
 * user's data folders. Reading goes from OpenRegular through clFile to clPackage, which walks the
 * chunk headers, and clChunk, which remembers the bounds of the chunk it stands on. Writing goes
 * to a temporary file beside the target, and Commit moves it over the target, so a failed or
 * discarded write leaves the old file in place. Relative paths follow the process's current
 * folder, which some functions here change.
 */
#include "kestlib/file.h"

#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QDir>

#include "kestlib/context.h"
#include "kestlib/text.h"

#ifdef _WIN32
#include <direct.h>
#include <windows.h>
#else
#include <dirent.h>
#endif

// ---------------------------------------------------------------- clMemory

void clMemory::Allocate(int32_t size) {
  if (!TryAllocate(size)) RaiseContext("clMemory::Allocate");
}

uint8_t* clMemory::TryAllocate(int32_t size) {
  // The old block goes first, so a failed call leaves the object empty rather than holding its
  // former data.
  Free();
  if (size < 0) return nullptr;
  // Size 0 still takes one byte, since calloc(0) may return null and would look like a failure.
  // Size() then reports 0.
  auto* block = static_cast<uint8_t*>(std::calloc(static_cast<std::size_t>(size) + (size == 0), 1));
  if (!block) return nullptr;
  data_ = block;
  size_ = size;
  return data_;
}

void clMemory::Free() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
}

// ------------------------------------------------------------------ clFile

namespace {

// Kept inside a function so that it exists at its first use, whatever the order in which static
// objects are set up.
kest::clWriteFault& FaultHook() {
  static kest::clWriteFault fault;
  return fault;
}

// Asks the installed hook whether a write step is to fail: 0 lets it go on, any other value is
// taken as the errno of the failure.
int Fault(kest::clWriteStep step, const std::string& path) {
  const kest::clWriteFault& fault = FaultHook();
  return fault ? fault(step, path) : 0;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".", so a separator and a name can be added to
// each result.
std::string FolderOf(const std::string& path) {
  const auto cut = path.find_last_of(kest::kSeparator);
  if (cut == std::string::npos) return ".";
  return cut == 0 ? std::string(1, kest::kSeparator) : path.substr(0, cut);
}

std::string BaseOf(const std::string& path) {
  const auto cut = path.find_last_of(kest::kSeparator);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The mode a new file gets from the process's mask, as fopen would give it.
mode_t NewFileMode() {
  // The mask can be read just by setting it, so it is changed for a moment and put back. A mask of
  // 022 gives 0644.
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

// Makes a finished rename last: the folder's entry reaches the disk too.
void SyncFolder(const std::string& folder) {
  // Failures are passed over: the rename has already happened, and the file is in place either
  // way.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

clFile::~clFile() { Close(); }

bool clFile::Open(const std::string& path) {
  Close();
  error_ = 0;
  const int fd = kest::OpenRegular(path);
  if (fd < 0) {
    // Taken from errno at once, before another call can change it; the fdopen failure below saves
    // it ahead of close for the same reason.
    error_ = errno;
    return false;
  }
  file_ = fdopen(fd, "rb");
  if (!file_) {
    error_ = errno;
    close(fd);
    return false;
  }
  position_ = 0;
  return true;
}

bool clFile::Create(const std::string& path) {
  // Commits a file still being written, so starting a new one finishes the old one first.
  Close();
  error_ = 0;
  failed_ = false;
  if (path.empty()) {
    error_ = ENOENT;
    return false;
  }
  std::string target = path;
  // A link stays a link: the file it names is the one replaced.
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  struct stat st {};
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (const int e = Fault(kest::clWriteStep::kCreate, target)) {
    error_ = e;
    return false;
  }
  // A hidden name that no listing pattern ("*.tsln", "*.layout" ...) matches,
  // short enough for any file name the target may have.
  std::string temp = FolderOf(target) + kest::kSeparator + "." + BaseOf(target).substr(0, 200) + ".XXXXXX";
  // The temporary file lies in the target's own folder because rename can't cross file systems.
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  // mkostemp creates the file with mode 0600. It gets the permissions of the file it replaces, or
  // those of an ordinary new file.
  fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode());
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error_ = errno;
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  // Set last, when nothing can fail any more, so an early return above leaves no half-started
  // write behind.
  target_ = target;
  temp_ = temp;
  return true;
}

void clFile::Fail(int error) {
  // The first error is kept; later ones are mostly its consequences.
  if (!failed_) error_ = error != 0 ? error : EIO;
  failed_ = true;
}

bool clFile::Commit() {
  if (!IsWriting()) {
    Close();
    return false;
  }
  bool ok = !failed_ && file_ != nullptr;
  if (ok) {
    const int e = Fault(kest::clWriteStep::kSync, target_);
    // The contents must reach the disk before the rename. The other way round, a crash could leave
    // the target's name on an empty or partial file.
    if (e != 0 || std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) {
      Fail(e != 0 ? e : errno);
      ok = false;
    }
  }
  // The stream is closed even after a failure, but its error counts just when nothing failed
  // before. Closing can be the first to report a write that didn't fit.
  if (file_ && std::fclose(file_) != 0 && ok) {
    Fail(errno);
    ok = false;
  }
  file_ = nullptr;
  if (ok) {
    const int e = Fault(kest::clWriteStep::kRename, target_);
    if (e != 0 || std::rename(temp_.c_str(), target_.c_str()) != 0) {
      Fail(e != 0 ? e : errno);
      ok = false;
    }
  }
  if (ok) {
    SyncFolder(FolderOf(target_));
  } else {
    // Drops the temporary file; the target hasn't been touched.
    unlink(temp_.c_str());
  }
  temp_.clear();
  target_.clear();
  return ok;
}

void clFile::Discard() {
  if (!IsWriting()) return;
  // Marking the write as failed makes Commit take its clean-up path. An earlier error stays the
  // one reported.
  Fail(ECANCELED);
  Commit();
}

void clFile::Close() {
  // Closing a file being written commits it, and the destructor comes through here too. A caller
  // that wants to give up must call Discard first.
  if (IsWriting()) {
    Commit();
    return;
  }
  if (file_) std::fclose(file_);
  file_ = nullptr;
  position_ = -1;
}

bool clFile::Read(void* buffer, int32_t n) {
  if (!file_ || n < 0) return false;
  if (n == 0) return true;
  const bool read = std::fread(buffer, 1, static_cast<std::size_t>(n), file_) == static_cast<std::size_t>(n);
  // After a short read the place is uncertain, so it becomes -1 and Position asks the stream
  // instead.
  position_ = read && position_ >= 0 ? position_ + n : -1;
  return read;
}

bool clFile::Write(const void* buffer, int32_t n) {
  // Nothing more is written after a failure, and Commit will then refuse the file.
  if (!file_ || n < 0 || failed_) return false;
  if (n == 0) return true;
  if (const int e = Fault(kest::clWriteStep::kWrite, target_)) {
    Fail(e);
    return false;
  }
  if (std::fwrite(buffer, 1, static_cast<std::size_t>(n), file_) != static_cast<std::size_t>(n)) {
    Fail(errno);
    return false;
  }
  return true;
}

int32_t clFile::Size() {
  if (!file_) return 0;
  // Bytes still in the stream's buffer aren't counted by fstat.
  std::fflush(file_);
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0 || st.st_size > INT32_MAX) return 0;
  return static_cast<int32_t>(st.st_size);
}

int64_t clFile::Skip(int64_t distance) {
  if (!file_) return -1;
  // Goes through Seek to profit from its short way forward. Moving past the end can succeed, so a
  // true result doesn't prove that the bytes are there.
  if (position_ >= 0) return Seek(position_ + distance) ? position_ : -1;
  if (fseeko(file_, static_cast<off_t>(distance), SEEK_CUR) != 0) return -1;
  return Position();
}

int64_t clFile::Position() {
  if (!file_) return -1;
  return position_ >= 0 ? position_ : static_cast<int64_t>(ftello(file_));
}

bool clFile::Seek(int64_t position) {
  if (!file_ || position < 0) return false;
  // A short way forward is read past in the stream's buffer: a seek costs
  // system calls, and walking a package's chunks seeks past every one.
  constexpr int64_t kReadPast = 4096;
  // From 100 to 600, for example, 500 bytes are read and dropped. Going back, going further than
  // 4096 bytes or writing takes the real seek.
  if (!IsWriting() && position_ >= 0 && position >= position_ && position - position_ <= kReadPast) {
    char ignored[kReadPast];
    const auto n = static_cast<std::size_t>(position - position_);
    if (std::fread(ignored, 1, n, file_) == n) {
      position_ = position;
      return true;
    }
    std::clearerr(file_);  // past the end: the seek below says where that is
  }
  if (fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) return false;
  // Write doesn't keep the position up to date, so for a file being written it is left unknown.
  position_ = IsWriting() ? -1 : position;
  return true;
}

std::unique_ptr<clMemory> clFile::ReadAll(int64_t limit) {
  if (!file_ || !Seek(0)) return nullptr;
  struct stat st {};
  // INT32_MAX itself is refused as well, since one byte more is allocated below.
  if (fstat(fileno(file_), &st) != 0 || st.st_size >= INT32_MAX || st.st_size > limit) return nullptr;
  const auto size = static_cast<int32_t>(st.st_size);
  auto block = std::make_unique<clMemory>();
  if (!block->TryAllocate(size + 1)) return nullptr;
  if (!Read(block->Data(), size)) return nullptr;
  // The extra zero byte lets the block be used as a C string; Size() of the block counts it.
  block->Data()[size] = 0;
  return block;
}

// -------------------------------------------------------------- clDataFile

bool clDataFile::Open(const std::string& name, const std::string& player) {
  return clFile::Open(kest::DataFilePath(name, player));
}

bool clDataFile::Create(const std::string& name, const std::string& player) {
  // A name with a folder in it is used as it stands by DataFilePath, so the player's folders
  // aren't needed.
  if (!kest::ContainsFolder(name)) kest::MakeDataFolders(player);
  return clFile::Create(kest::DataFilePath(name, player));
}

void clDataFile::Delete(const std::string& name, const std::string& player) {
  std::remove(kest::DataFilePath(name, player).c_str());
}

bool clDataFile::EnterPlayerFolder(const std::string& player) {
  kest::MakeDataFolders(player);
  // The current folder changes for the whole process and stays changed. An empty path, when there
  // is no data folder, makes this false.
  return kest::SetFolder(kest::DataFilePath("", player));
}

// --------------------------------------------------------------- clPackage

namespace {

int32_t LittleInt32(const uint8_t* b) {
  // The bytes are shifted as unsigned numbers, since moving a high byte into the sign bit of a
  // signed one isn't defined everywhere.
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

}  // namespace

bool clPackage::Open(const std::string& path) {
  if (!clFile::Open(path)) return false;
  uint8_t header[8];
  if (!Read(header, 8) || LittleInt32(header) != kTagPackage) {
    Close();
    return false;
  }
  const int64_t fileSize = Size();
  const int32_t declared = LittleInt32(header + 4);
  areaStart_ = 8;
  // The chunk area ends where the header says, but never past the file.
  areaEnd_ = declared < 0 ? areaStart_ : std::min<int64_t>(areaStart_ + declared, fileSize);
  // The version is optional; without the chunk version_ keeps its values. The search moves the
  // position and the current tag, so both are put back below.
  if (FindNext(kTagVersion) && length_ >= 4) {
    uint8_t v[4];
    if (Read(v, 4)) {
      version_[0] = static_cast<int16_t>(v[0] | (v[1] << 8));
      version_[1] = static_cast<int16_t>(v[2] | (v[3] << 8));
    }
  }
  Seek(areaStart_);
  tag_ = length_ = 0;
  return true;
}

bool clPackage::FindNext(int32_t tag) {
  // Must start at a chunk header. On success the position is at the first byte of the contents, so
  // the caller has to skip Length() bytes before searching on. Chunks follow without padding: one
  // at 8 with length 10 is followed by one at 26.
  for (;;) {
    const int64_t pos = Position();
    if (pos < areaStart_ || pos + 8 > areaEnd_) return false;
    uint8_t header[8];
    if (!Read(header, 8)) return false;
    tag_ = LittleInt32(header);
    length_ = LittleInt32(header + 4);
    // A negative length or one past the area is damage: stop here.
    if (length_ < 0 || pos + 8 + length_ > areaEnd_) return false;
    if (tag_ == tag) return true;
    if (Skip(length_) < 0) return false;
  }
}

// ----------------------------------------------------------------- clChunk

bool clChunk::Open(const std::string& path) {
  package_ = std::make_unique<clPackage>();
  if (!package_->Open(path)) {
    package_.reset();
    return false;
  }
  return true;
}

bool clChunk::Stand(int32_t tag) {
  tag_ = tag;
  // Call right after FindNext, while the position is at the start of the contents; end_ would be
  // wrong after any reading.
  left_ = package_->Length();
  end_ = package_->Position() + left_;
  return true;
}

bool clChunk::Find(int32_t tag, int k) {
  if (!package_ || k < 0 || !package_->Rewind()) return false;
  // k counts from 0 among the chunks of this tag. Matches before the k-th are skipped here, as
  // FindNext stops at their contents.
  for (int i = 0; i <= k; ++i) {
    if (!package_->FindNext(tag)) return false;
    if (i < k && package_->Skip(package_->Length()) < 0) return false;
  }
  return Stand(tag);
}

bool clChunk::First(int32_t tag) {
  if (!package_ || !package_->Rewind() || !package_->FindNext(tag)) return false;
  return Stand(tag);
}

bool clChunk::Next(int32_t tag) {
  // Starts from the stored end, so it doesn't matter how much of the current chunk was read. An
  // end of 0 means there is no current chunk yet.
  if (!package_ || end_ <= 0 || !package_->Seek(end_) || !package_->FindNext(tag)) return false;
  return Stand(tag);
}

bool clChunk::SkipBytes(int32_t n) {
  if (!package_ || n < 0 || package_->Skip(n) < 0) return false;
  left_ -= n;
  return true;
}

int clChunk::Count(int32_t tag) {
  // Moves the position without changing left_ or end_, so use Find or First before reading
  // contents again.
  if (!package_ || !package_->Rewind()) return 0;
  int n = 0;
  while (package_->FindNext(tag)) {
    ++n;
    if (package_->Skip(package_->Length()) < 0) break;
  }
  return n;
}

bool clChunk::ReadNumber(int32_t& value) {
  uint8_t b[4];
  if (!ReadBytes(b, 4)) return false;
  value = LittleInt32(b);
  return true;
}

bool clChunk::ReadBytes(void* buffer, int32_t n) {
  // left_ is counted down but isn't a limit here; callers compare sizes with Left() themselves
  // where the count comes from the file.
  if (!package_ || !package_->Read(buffer, n)) return false;
  left_ -= n;
  return true;
}

std::unique_ptr<clMemory> clChunk::ReadRest() {
  if (!package_ || left_ < 0) return nullptr;
  // A hostile length cannot ask for more than the file still holds.
  const int64_t remaining = package_->Size() - package_->Position();
  if (left_ > remaining) return nullptr;
  auto block = std::make_unique<clMemory>();
  if (!block->TryAllocate(left_)) return nullptr;
  if (!ReadBytes(block->Data(), left_)) return nullptr;
  return block;
}

// ------------------------------------------------------------ clFileFinder

bool clFileFinder::First(const std::string& pattern) {
  Close();
  const auto cut = pattern.find_last_of(kest::kSeparator);
  hasFolder_ = cut != std::string::npos;
  folder_ = hasFolder_ ? pattern.substr(0, cut) : std::string();
  const std::string mask = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  const std::string dir = cut == std::string::npos ? "." : (folder_.empty() ? "/" : folder_);
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // Upper and lower case are taken as equal, so "*.tiles" also finds "OAK.TILES".
    if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    if ((name == "." || name == "..") && mask != name) continue;
    struct stat st {};
    const bool folder = stat((dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries_.emplace_back(name, folder);
  }
  closedir(d);
  // readdir gives no fixed order; sorting by name makes listings come out the same each time.
  std::sort(entries_.begin(), entries_.end());
  if (entries_.empty()) return false;
  open_ = true;
  index_ = 0;
  name_ = entries_[0].first;
  isFolder_ = entries_[0].second;
  return true;
}

bool clFileFinder::Next() {
  if (!open_ || index_ + 1 >= entries_.size()) return false;
  ++index_;
  name_ = entries_[index_].first;
  isFolder_ = entries_[index_].second;
  return true;
}

bool clFileFinder::Path(std::string& out) const {
  if (!open_) return false;
  out = hasFolder_ ? folder_ + kest::kSeparator + name_ : name_;
  return true;
}

void clFileFinder::Close() {
  open_ = false;
  entries_.clear();
  index_ = 0;
}

int clFileFinder::CountFiles(const std::string& pattern) {
  clFileFinder finder;
  if (!finder.First(pattern)) return 0;
  int n = 1;
  while (finder.Next()) ++n;
  return n;
}

// ------------------------------------------------------------------ folders

namespace kest {

namespace {
std::string& ProductNameStorage() {
  static std::string product = "Tessellan";
  return product;
}
}  // namespace

bool ContainsFolder(const std::string& name) {
#ifdef _WIN32
  return name.find_first_of("\\/") != std::string::npos;
#else
  return name.find(kSeparator) != std::string::npos;
#endif
}

std::string CurrentFolder() {
  char buffer[4096];
  if (!getcwd(buffer, sizeof buffer)) return {};
  return Truncate(buffer, 4096);
}

bool SetFolder(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

bool EnterOrCreate(const std::string& path) {
  if (SetFolder(path)) return true;
  // Makes one level only, so the parent must exist. EEXIST isn't a failure here, as another
  // process may have made the folder meanwhile; entering it decides.
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  return SetFolder(path);
}

std::string ProgramPath() {
  char buffer[4096];
  // readlink adds no closing zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string DataFolder() {
  // The environment variable goes first, then the program's own folder, then the current folder
  // when the program's path can't be read.
  if (const char* dir = std::getenv("TSLN_DATA_DIR"); dir && *dir) return dir;
  const std::string program = ProgramPath();
  const auto cut = program.find_last_of(kSeparator);
  return cut == std::string::npos ? CurrentFolder() : program.substr(0, cut);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int OpenRegular(const std::string& path) {
  // Looked at first: opening some devices has effects of its own.
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    if (path.empty()) errno = ENOENT;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  // Without waiting, in case it changed into a FIFO meanwhile.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // Set after close, which could change errno.
    errno = EINVAL;
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  // The flag was needed just for opening; reads are to wait as usual.
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenRegularStream(const std::string& path) {
  const int fd = OpenRegular(path);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

bool ReplaceFile(const std::string& path, const void* bytes, std::size_t size, int* error) {
  clFile file;
  // A size beyond what Write can take never gets as far as Create, so the existing file isn't
  // touched and the error given below is EFBIG.
  bool ok = size <= static_cast<std::size_t>(INT32_MAX) && file.Create(path);
  if (ok) ok = file.Write(bytes, static_cast<int32_t>(size));
  if (ok) {
    ok = file.Commit();
  } else {
    file.Discard();
  }
  if (error) *error = ok ? 0 : (file.Error() != 0 ? file.Error() : EFBIG);
  return ok;
}

std::string SetAside(const std::string& path) {
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = path + ".unreadable" + (n == 1 ? std::string() : Format("-%d", n));
    struct stat st {};
    // lstat sees a link itself, so even a link to nothing counts as a taken name. The names tried
    // are ".unreadable", then ".unreadable-2" up to ".unreadable-100"; after that the result is
    // empty and the file stays where it is.
    if (lstat(aside.c_str(), &st) == 0) continue;
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    return aside;
  }
  return {};
}

// Keeps the hook in force before and puts it back at the end, so scopes can be nested if they end
// in reverse order.
clWriteFaultScope::clWriteFaultScope(clWriteFault fault) : previous_(std::move(FaultHook())) {
  FaultHook() = std::move(fault);
}

clWriteFaultScope::~clWriteFaultScope() { FaultHook() = std::move(previous_); }

std::string DataRoot() {
  const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  std::string root = QDir::toNativeSeparators(location).toStdString();
  while (!root.empty() && root.back() == kSeparator) root.pop_back();
  // Without a location of its own the user has no data folder; the top of
  // the file system is nobody's.
  if (root.empty()) return {};
  return root + kSeparator + "Vantrel" + kSeparator;
}

void SetProductName(const std::string& product) { ProductNameStorage() = Truncate(product, kPathCapacity); }

const std::string& ProductName() { return ProductNameStorage(); }

bool MakeDataFolders(const std::string& player) {
  // An empty path means there is no data location or the player's folder name is too long; nothing
  // is created then.
  if (DataFilePath("", player).empty()) return false;
  const std::string remembered = CurrentFolder();
  // A fresh account may not even have its data location yet.
  std::error_code error;
  std::filesystem::create_directories(DataRoot(), error);
  // Each step enters its folder and the next name is relative to it, so the order matters. The
  // folder remembered above is entered again afterwards.
  bool ok = EnterOrCreate(DataRoot()) && EnterOrCreate(ProductName());
  if (ok && !player.empty()) ok = EnterOrCreate(SafeFolderName(player));
  SetFolder(remembered);
  return ok;
}

std::string SafeFolderName(const std::string& player) {
  static const char kRefused[] = "/\\:*?\"<>|%";
  std::string out;
  for (std::size_t i = 0; i < player.size(); ++i) {
    const auto c = static_cast<unsigned char>(player[i]);
    // Besides characters that file systems refuse, a leading dot and a final dot or space are
    // escaped: "a/b" becomes "a%2Fb" and ".." becomes "%2E%2E". '%' is escaped too, so
    // NameFromFolder can tell an escape from a plain character.
    const bool escape = c < 0x20 || c == 0x7F || std::strchr(kRefused, c) != nullptr ||
                        (i == 0 && c == '.') || (i + 1 == player.size() && (c == '.' || c == ' '));
    if (escape) {
      out += Format("%%%02X", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string NameFromFolder(const std::string& folder) {
  std::string out;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    // A '%' without two hex digits after it is copied as it is, so folder names not made by
    // SafeFolderName still come through.
    if (folder[i] == '%' && i + 2 < folder.size() && std::isxdigit(static_cast<unsigned char>(folder[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(folder[i + 2]))) {
      out += static_cast<char>(std::stoi(folder.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += folder[i];
    }
  }
  return out;
}

std::string DataFilePath(const std::string& name, const std::string& player, std::size_t capacity) {
  // A name with a folder in it is taken as a finished path; the player and the length checks don't
  // apply to it.
  if (ContainsFolder(name)) return name;
  const std::string root = DataRoot();
  if (root.empty()) return {};
  const std::string folder = SafeFolderName(player);
  // Checked after escaping, which can make each byte of a player's name three long.
  if (folder.size() > kNameMax || name.size() > kNameMax) return {};
  std::string path = root + ProductName() + kSeparator;
  // No player: the file lives directly in the product folder.
  if (!folder.empty()) path += folder + kSeparator;
  path += name;
  // Too long gives an empty path rather than a cut one, which would name another file. The equal
  // case is refused too, leaving room for a closing zero.
  if (path.size() >= capacity) return {};
  return path;
}

}  // namespace kest

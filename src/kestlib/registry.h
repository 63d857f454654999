#pragma once
// Keys and typed values under the current user's configuration: the real
// registry on Windows, one INI file elsewhere. Paths use backslashes between
// key names, as "software\\Vantrel\\TSLN\\2.0\\options".
#include <cstdint>
#include <string>
#include <vector>

class clRegistryKey {
 public:
  clRegistryKey() = default;
  ~clRegistryKey() { Close(); }
  clRegistryKey(const clRegistryKey&) = delete;
  clRegistryKey& operator=(const clRegistryKey&) = delete;

  // Creates or opens the key for writing.
  bool Create(const std::string& path);
  // Opens an existing key for reading.
  bool Open(const std::string& path);
  // Ends the key; pending writes reach the disk here, all or nothing.
  // False when they could not be written (the previous file then stays);
  // the first such failure is told through kest::Notice, and the next one
  // only after a write has worked again.
  bool Close();
  bool IsOpen() const { return open_; }

  // Readers leave the caller's variable unchanged when the value is missing.
  bool ReadBool(const std::string& name, uint8_t& value) const;
  bool ReadBool(const std::string& name, bool& value) const;
  bool ReadDword(const std::string& name, uint32_t& value) const;
  bool ReadDword(const std::string& name, int32_t& value) const;
  // A string or binary value into a caller buffer of `size` bytes.
  bool ReadData(const std::string& name, void* buffer, int size) const;
  // A string value, truncated to `capacity` - 1 bytes.
  bool ReadString(const std::string& name, std::string& value, std::size_t capacity = 260) const;

  bool WriteBool(const std::string& name, bool value);
  bool WriteDword(const std::string& name, uint32_t value);
  bool WriteString(const std::string& name, const std::string& text);
  bool WriteBinary(const std::string& name, const void* bytes, int length);

  // The index-th sub-key in name order (at most 63 bytes); false at the end.
  bool EnumerateSubKey(int index, std::string& name) const;
  // Every sub-key in the same order, found in one pass: listing n keys by
  // index would look at all of them n times.
  std::vector<std::string> SubKeys() const;
  bool DeleteValue(const std::string& name);
  // Removes a sub-key of this key that has no sub-keys of its own.
  bool DeleteSubKey(const std::string& name);

  // Makes a name safe to use as one key name (player and layout names):
  // separators are escaped reversibly.
  static std::string KeyName(const std::string& name);
  static std::string NameFromKey(const std::string& key);
  // Where the settings file lives (empty on Windows).
  static std::string FilePath();
  // Reads and parses the settings file on a worker while the program starts;
  // the first key opened takes the values if the file still holds the very
  // bytes the worker read, and parses the file itself otherwise.
  static void Prefetch();
  // Waits until that worker has read and parsed the file.
  static void WaitForPrefetch();

 private:
  std::string group_;
  bool open_ = false;
  bool writable_ = false;
  bool dirty_ = false;
};

namespace kest {
// Decodes the text of a settings file, encodes what it holds again and
// decodes that: false when the values differ. For the file's fuzz target.
bool SettingsTextRoundTrips(const std::string& text);
}  // namespace kest

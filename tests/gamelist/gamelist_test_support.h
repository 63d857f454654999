#pragma once
// Shared by the game list tests: the program's data folder as the current
// folder (as start-up leaves it), and pictures read back for checks.
#include <QImage>
#include <string>

#include "kestlib/file.h"
#include "test_support.h"

namespace gamelist_testing {

// Makes the data folder current for the lifetime of the object.
class InDataFolder {
 public:
  InDataFolder() : before_(kest::CurrentFolder()) { kest::SetFolder(testing_support::DataFolder().string()); }
  ~InDataFolder() { kest::SetFolder(before_); }

 private:
  std::string before_;
};

inline std::string DataFile(const std::string& name) { return (testing_support::DataFolder() / name).string(); }

}  // namespace gamelist_testing

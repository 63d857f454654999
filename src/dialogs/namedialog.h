#pragma once
// The player name entry: dialog 120 at start-up (no Cancel), 121 "Add Player".
#include <cstddef>
#include <string>

#include "kestlib/ui/dialog.h"

class clNameDialog : public clDialog {
 public:
  static constexpr int kStartResource = 120;
  static constexpr int kAddResource = 121;
  static constexpr int kNameEdit = 1000;
  static constexpr std::size_t kNameSize = 64;

  void OnInit(WindowHandle dialog) override;
  bool OnOK(WindowHandle dialog) override;

  // Copies the entered name (at most capacity - 1 bytes).
  void Name(char* buffer, std::size_t capacity) const;
  const std::string& Name() const { return name_; }

  // The signed-in user's login name, cut to the name size; empty when the
  // system gives none.
  static std::string LoginName();

 private:
  std::string name_;
};

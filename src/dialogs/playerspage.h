#pragma once
// "Players" (dialog 133): the players, adding and deleting them, and each
// player's high score name, location, e-mail address and timeout.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/optionsheet.h"

class clPlayersPage : public clOptionPage {
 public:
  static constexpr int kResource = 133;
  static constexpr int kPlayers = 1000;
  static constexpr int kName = 1001;
  static constexpr int kLocation = 1034;
  static constexpr int kEmail = 1035;
  static constexpr int kTimeout = 1036;
  static constexpr int kAdd = 1032;
  static constexpr int kDelete = 1033;

  // A player's high score values as stored under its key.
  struct Values {
    std::string name, location, email;
    uint32_t timeout = 15;
    bool operator==(const Values&) const = default;
  };
  static Values ReadValues(const std::string& player);

  explicit clPlayersPage(const clOptionsContext& context);
  void OnInit(WindowHandle page) override;
  bool OnCommand(WindowHandle page, int code, int id, WindowHandle control) override;
  bool OnApply(WindowHandle page) override;

  // The name of a new player (dialog 121); nothing when cancelled.
  std::function<std::optional<std::string>(WindowHandle page)> askName;
  std::function<bool(const std::string& message, const std::string& caption)> askYesNo;

 protected:
  bool Differs(WindowHandle page) const override;
  void UpdateEnabling(WindowHandle page) override;

 private:
  std::string Selected(WindowHandle page) const;
  void ShowValues(WindowHandle page);
  Values EditedValues(WindowHandle page, bool& timeoutIsNumber) const;
  void FillList(WindowHandle page);
  void Add(WindowHandle page);
  void Delete(WindowHandle page);

  const clOptionsContext& context_;
  std::vector<std::string> players_;
  std::string shown_;  // the player whose values the edits show
  bool filling_ = false;
};

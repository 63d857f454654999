#pragma once
// "Favorites" (dialog 107) and the "Add Games" dialog (156) it opens.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/optionsheet.h"

class clAddGameDialog : public clDialog {
 public:
  static constexpr int kResource = 156;
  static constexpr int kGames = 1056;

  // The games offered; on OK, the positions chosen.
  std::vector<std::string> names;
  std::vector<int> chosen;

  void OnInit(WindowHandle dialog) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;
  bool OnOK(WindowHandle dialog) override;
};

class clFavoritesPage : public clOptionPage {
 public:
  static constexpr int kResource = 107;
  static constexpr int kList = 1065;
  static constexpr int kAdd = 1032;
  static constexpr int kDelete = 1033;
  static constexpr int kDefaults = 1023;

  explicit clFavoritesPage(const clOptionsContext& context);
  void OnInit(WindowHandle page) override;
  bool OnCommand(WindowHandle page, int code, int id, WindowHandle control) override;
  bool OnApply(WindowHandle page) override;

  // Runs the Add Games dialog; replaceable by tests.
  std::function<bool(WindowHandle page, clAddGameDialog& dialog)> runAddGames;
  std::function<bool(const std::string& message, const std::string& caption)> askYesNo;

  // The favourite marks in the order of the context's games.
  const std::vector<bool>& Marks() const { return marks_; }
  // A game's favourite mark as stored: its "Favorite" value when its key
  // exists, else none.
  static bool StoredMark(const std::string& game);

 protected:
  bool Differs(WindowHandle page) const override;

 private:
  void FillList(WindowHandle page);
  void AddGames(WindowHandle page);
  void DeleteGames(WindowHandle page);
  void Defaults(WindowHandle page);

  const clOptionsContext& context_;
  std::vector<bool> stored_;
  std::vector<bool> marks_;
  std::vector<int> shown_;  // game position of each list line
  bool loaded_ = false;
};

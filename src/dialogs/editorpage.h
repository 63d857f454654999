#pragma once
// The layout editor's options: the "Editor" page (dialog 153) with the
// layout name and the editor's place among the favourites, and the sheet
// that holds it.
#include <string>

#include "dialogs/optionsheet.h"

class clEditorPage : public clOptionPage {
 public:
  static constexpr int kResource = 153;
  static constexpr int kName = 1001;
  static constexpr int kFavorite = 1065;
  // The editor's per-game key.
  static constexpr const char* kGameKey = "Layout Editor";
  static constexpr int kNameCapacity = 64;

  clEditorPage() : clOptionPage(kResource) {}
  void OnInit(WindowHandle page) override;
  bool OnCommand(WindowHandle page, int code, int id, WindowHandle control) override;
  bool OnApply(WindowHandle page) override;

  // In: the name shown; out: the name applied.
  std::string layoutName;
  // An empty name is refused while this is set.
  bool nameRequired = true;
  bool favorite = false;

 protected:
  bool Differs(WindowHandle page) const override;
};

// The "Editor Options" sheet over `name`; true (and `name` replaced) when
// the page was applied.
bool RunEditorOptions(WindowHandle owner, std::string& name);

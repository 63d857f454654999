#pragma once
// "Background" (dialog 132): the current game type's own background, or
// the player's global one while the game list is shown.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/colourchooser.h"
#include "dialogs/optionsheet.h"

class clBackgroundPage : public clOptionPage {
 public:
  static constexpr int kResource = 132;
  static constexpr int kUseGlobal = 1023;
  static constexpr int kSolid = 1024;
  static constexpr int kFaded = 1070;
  static constexpr int kStretched = 1025;
  static constexpr int kTiled = 1026;
  static constexpr int kColour = 1027;
  static constexpr int kImages = 1028;
  static constexpr int kBrowse = 1029;
  static constexpr int kAllGames = 1030;
  static constexpr int kSwatch = 1031;
  static constexpr int kGlobalNote = 1005;

  // What the page stores.
  enum Code { kCodeSolid = 0, kCodeStretched = 1, kCodeTiled = 2, kCodeFaded = 3, kCodeGlobal = 4 };

  clBackgroundPage();
  void OnInit(WindowHandle page) override;
  bool OnCommand(WindowHandle page, int code, int id, WindowHandle control) override;
  bool OnDrawItem(WindowHandle page, int id, const clDrawItem& item) override;
  bool OnApply(WindowHandle page) override;

  clColourChooser chooseColour;
  // A picture file chosen in the current folder (the folder is kept);
  // empty when cancelled. Replaceable by tests.
  std::function<std::string(WindowHandle page)> choosePicture;
  // A message for the player.
  std::function<void(WindowHandle page, const std::string& text)> tell;

  // The pictures the list offers, from the current folder.
  static std::vector<std::string> FindPictures();
  // The settings' background kind a code stores, and back.
  static int32_t KindOf(int code);
  static int CodeOf(int32_t kind);
  uint32_t SelectedColour() const { return colour_; }

 protected:
  bool Differs(WindowHandle page) const override;
  void UpdateEnabling(WindowHandle page) override;

 private:
  int SelectedCode(WindowHandle page) const;
  std::string SelectedImage(WindowHandle page) const;
  void SelectImage(WindowHandle page, const std::string& name);
  bool StoreChoice(WindowHandle page);
  void AllGamesToGlobal(WindowHandle page);

  uint32_t colour_ = 0;
  std::vector<std::string> images_;
};

#pragma once
// The setup dialog (2003): tile set, background kind, colour or picture,
// the wipe interval and the web site button.
#include <functional>
#include <string>
#include <vector>

#include "kestlib/ui/dialog.h"
#include "saver/settings.h"

class clSaverSetupDialog : public clDialog {
 public:
  static constexpr int kId = 2003;
  static constexpr int kTileSet = 1001;
  static constexpr int kSolid = 1002;
  static constexpr int kStretched = 1003;
  static constexpr int kTiled = 1004;
  static constexpr int kColour = 1005;
  static constexpr int kImage = 1006;
  static constexpr int kBrowse = 1007;
  static constexpr int kReset = 1008;
  static constexpr int kMinutes = 1009;
  static constexpr int kSwatch = 1010;
  static constexpr int kFaded = 1011;
  static constexpr int kWebSite = 1012;

  // The pickers and the browser; tests put their own in.
  std::function<bool(WindowHandle owner, clColour& colour)> chooseColour;
  std::function<bool(WindowHandle owner, std::string& path)> choosePicture;
  std::function<bool(const std::string& address)> openAddress;

  clSaverSetupDialog();
  // Runs the dialog; true when OK saved the settings.
  bool Run(WindowHandle owner);

  // The pictures the image list offers, in the order they are looked for.
  static std::vector<std::string> FindPictures();

  void OnInit(WindowHandle dialog) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;
  bool OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
  bool OnOK(WindowHandle dialog) override;

  clSaverSettings settings;

 private:
  void UpdateEnabling(WindowHandle dialog);
  int CheckedKind(WindowHandle dialog) const;
  void AddPicture(WindowHandle dialog, const std::string& path);
};

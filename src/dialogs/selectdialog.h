#pragma once
// The game number selection (dialog 144): an edit for the number, arrows
// that step it with wrap-around, Random, and a Play button that names the
// number it will play.
#include <cstdint>

#include "kestlib/ui/dialog.h"

class clSelectDialog : public clDialog {
 public:
  static constexpr int kResource = 144;
  static constexpr int kNumberEdit = 1056;
  static constexpr int kUpButton = 1057;
  static constexpr int kDownButton = 1058;
  static constexpr int kRandomButton = 1060;
  static constexpr int kUpBitmap = 104;
  static constexpr int kDownBitmap = 105;

  // Set before running; read after a true result.
  int32_t number = 1;

  void OnInit(WindowHandle dialog) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;
  bool OnOK(WindowHandle dialog) override;

  // The arrows' steps: up after 2147483647 (or below 1) gives 1, down
  // below 1 gives 2147483647.
  static int32_t StepUp(int32_t n);
  static int32_t StepDown(int32_t n);

 private:
  void UpdatePlay(WindowHandle dialog);
  int32_t ReadNumber(WindowHandle dialog) const;
  void WriteNumber(WindowHandle dialog);
};

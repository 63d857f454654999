#pragma once
// The tile legend: every face of the tile set in use, grouped and captioned
// by suit, in a pop-up window of its own ("Tile Legend [%s]"). The interface
// owns one at a time and toggles it with F9 and the Legend command.
#include <string>

#include "matching/ui/legendsheet.h"

struct clInterfaceHooks;

class clLegend {
 public:
  static constexpr const char* kClassName = "TSLNLegendClass";

  clLegend() = default;
  ~clLegend();
  clLegend(const clLegend&) = delete;
  clLegend& operator=(const clLegend&) = delete;

  // False when the surface or the window cannot be made.
  bool Create();
  // After a tile set change; false when the surface cannot be remade.
  bool Rebuild();
  void Close();

  const clImage& Surface() { return sheet_.Surface(); }
  clTileSheet& Sheet() { return sheet_; }
  int Kind() const { return kind_; }
  std::string Title() const;

 private:
  void TakeSizes();
  void Draw();
  void DrawCaptions();

  clTileSheet sheet_;
  int w_ = 0, h_ = 0;
  int kind_ = 0;
};

// The legend window of the program, or null while none is open.
clLegend* OpenLegendWindow();
// Opens the legend, or closes an open one; false when it could not be made.
bool ToggleLegend();
// After a tile set change: rebuilds an open legend, closing it on failure.
bool RebuildLegend();
// Points the interface's legend hooks at the two functions above.
void InstallLegendHooks(clInterfaceHooks& hooks);

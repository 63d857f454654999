#pragma once
// clStatusBar: the status line at the bottom of a window's client area,
// divided into parts by their right edges (-1: to the end of the bar).
#include <QPointer>
#include <string>
#include <vector>

#include "kestlib/ui/message.h"

class clStatusBar {
 public:
  static constexpr int kControlId = 10001;

  // A visible status bar with one empty part; raises
  // "clStatusBar::Initialize" when the parent is missing.
  void Create(WindowHandle parent);
  WindowHandle Handle() const;
  // Of its window rectangle; 0 when hidden or missing.
  int Height() const;
  int Width() const;
  bool Show();
  bool Hide();
  bool IsShown() const { return shown_; }
  // Fits it to the bottom of its parent's client area.
  bool Resize();
  bool SetParts(int count, const int* rightEdges);
  bool SetText(int part, const std::string& text);
  std::string Text(int part) const;
  int PartCount() const;
  // Text width in the bar's font (for measuring fields); -1 without a bar.
  int MeasureText(const std::string& text) const;
  // The width of a part that shows `text` whole: the text, the part's
  // margins and frame; -1 without a bar.
  int PartWidth(const std::string& text) const;
  bool Destroy();

 private:
  bool created_ = false;
  QPointer<QWidget> window_;
  bool shown_ = false;
};

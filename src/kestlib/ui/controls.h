#pragma once
// Control wrappers. Each holds the control's window and, where the calls
// need them, its dialog and number. Built from a dialog and a number they
// raise their context text when the control is missing; Bind does the same
// and answers false instead. Calls without a control do nothing and answer
// false, 0 or an empty value.
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kestlib/ui/window.h"

class clControl : public clWindow {
 public:
  clControl() = default;
  explicit clControl(WindowHandle control) : clWindow(control) {}
  // Raises "clControl::clControl".
  clControl(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);
  int Id() const { return ControlId(Handle()); }
};

class clButton : public clWindow {
 public:
  clButton() = default;
  // Raises "clButton::Initialize".
  clButton(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);
  // A visible push button inside `parent`.
  bool CreateChild(WindowHandle parent, int id, const std::string& text, const QRect& rect, unsigned extraStyle = 0);
  // A picture on the button (a bitmap resource); false when it is missing.
  bool SetBitmap(int bitmap);
  bool SetDefault(bool isDefault);
};

class clCheckBox : public clButton {
 public:
  clCheckBox() = default;
  // Raises "clCheckBox::Initialize".
  clCheckBox(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);
  bool SetChecked(bool checked);
  // True only for the checked state (not for the third, undecided one).
  bool IsChecked() const;

 private:
  WindowHandle dialog_ = nullptr;
  int id_ = -1;
};

class clEditBox : public clWindow {
 public:
  clEditBox() = default;
  // Raises "clEditBox::Initialize".
  clEditBox(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);
  // Reads the text as a signed number. False only when the text is not a
  // number and `value` came in as 0; otherwise `value` becomes the number
  // (0 for text that is not one).
  bool GetNumber(int32_t& value) const;
  // False when nothing was read; the buffer keeps at most capacity - 1 bytes.
  bool GetText(char* buffer, std::size_t capacity) const;
  bool GetText(std::string& text, std::size_t capacity = 4096) const;
  bool SetNumber(int32_t value);
  bool SetText(const std::string& text);
  bool LimitText(int characters);
  bool SelectAll();

 private:
  WindowHandle dialog_ = nullptr;
  int id_ = -1;
};

// Parses like a dialog's number read: optional blanks, an optional minus,
// digits, optional blanks; false for anything else or a value out of range.
bool ParseDialogNumber(const std::string& text, int32_t& value);

class clComboBox : public clWindow {
 public:
  clComboBox() = default;
  // Raises "clComboBox::Initialize".
  clComboBox(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);
  // A visible drop-down list inside `parent`.
  bool CreateChild(WindowHandle parent, const QRect& rect, int id);
  bool AddString(const std::string& text, int* index = nullptr);
  bool Clear();
  bool Selection(int& index) const;
  bool SelectedText(char* buffer, std::size_t capacity) const;
  bool SelectedText(std::string& text, std::size_t capacity = 4096) const;
  // The first item from `start` on (-1: from the top) whose text begins
  // with `text`, ignoring case; it becomes the selection.
  bool SelectString(const std::string& text, int start = -1);
  bool Select(int index);
  int Count() const;
};

class clListBox : public clWindow {
 public:
  clListBox() = default;
  // Raises "clListBox::Initialize".
  clListBox(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);
  bool AddString(const std::string& text, int* index = nullptr);
  bool DeleteString(int index);
  bool Clear();
  bool Selection(int& index) const;
  bool SelectedText(char* buffer, std::size_t capacity) const;
  bool SelectedText(std::string& text, std::size_t capacity = 4096) const;
  bool Text(int index, char* buffer, std::size_t capacity) const;
  bool Text(int index, std::string& text, std::size_t capacity = 4096) const;
  bool SelectString(const std::string& text, int start = -1);
  bool Select(int index);
  int Count() const;
  int SelectedCount() const;
  // Up to `capacity` selected indexes in order; the count (0 on error).
  int SelectedItems(int capacity, int* items) const;
};

class clMultiSelectListBox : public clListBox {
 public:
  clMultiSelectListBox() = default;
  clMultiSelectListBox(WindowHandle dialog, int id) : clListBox(dialog, id) {}
  bool SetSelected(int index, bool selected);
};

class clTabControl : public clControl {
 public:
  clTabControl() = default;
  // Raises "clTabControl::Initialize" (a missing control: "clControl::clControl").
  clTabControl(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);
  bool InsertItem(int index, const std::string& text, intptr_t value);
  intptr_t ItemValue(int index) const;
  int Selection() const;
  bool Select(int index);
  int Count() const;
  bool Clear();
};

// A scroll bar control of a dialog (msg::kHScroll / kVScroll tell of the
// player's actions; the bar moves only where SetPosition puts it).
class clScrollBar : public clControl {
 public:
  clScrollBar() = default;
  // Raises "clScrollBar::Initialize".
  clScrollBar(WindowHandle dialog, int id);
  bool Bind(WindowHandle dialog, int id);
  bool SetRange(int minimum, int maximum);
  // How many positions one page shows (the thumb's share of the bar).
  bool SetPage(int page);
  bool SetPosition(int position);
  int Position() const;
  int Minimum() const;
  int Maximum() const;
};

/*
 * Starts the program once for a group of tests and gives them short helpers to drive its modal
 * sheets. A test queues an action with WhenModal or RunPages, opens the sheet, and the action
 * clicks controls found by number until it closes the sheet; control then returns to the test,
 * which checks settings and registry. Settings() and Interface() are shared by all tests of the
 * group, so a changed value lasts until someone puts it back. TearDown restores just the player
 * and the game list.
 */
#pragma once
// The options sheet and the game option pages inside the running program,
// offscreen: the program's start-up steps with a player of its own, modal
// sheets driven from a timer, controls found by their numbers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <string>

#include "game/interface.h"
#include "kestlib/registry.h"
#include "kestlib/ui/dialog.h"
#include "kestlib/ui/ui_test_support.h"
#include "kestlib/ui/window.h"
#include "matching/layoutindex.h"
#include "matching/match_program.h"
#include "playerdata/settings.h"
#include "shell/startup_hooks.h"

namespace optionstest {

using ui_testing::Screenshot;
using ui_testing::WhenModal;

inline QTabWidget* Tabs(QWidget* sheet) { return sheet->findChild<QTabWidget*>(); }
// Also switches the sheet to that tab, so controls are visible and screenshots show the right
// page.
inline QWidget* Page(QWidget* sheet, int index) {
  Tabs(sheet)->setCurrentIndex(index);
  return Tabs(sheet)->widget(index);
}
inline QPushButton* SheetButton(QWidget* sheet, QDialogButtonBox::StandardButton which) {
  return sheet->findChild<QDialogButtonBox*>()->button(which);
}
inline bool ApplyEnabled(QWidget* sheet) { return SheetButton(sheet, QDialogButtonBox::Apply)->isEnabled(); }
inline void PressApply(QWidget* sheet) { SheetButton(sheet, QDialogButtonBox::Apply)->click(); }
inline void PressOk(QWidget* sheet) { SheetButton(sheet, QDialogButtonBox::Ok)->click(); }
inline void CancelSheet(QWidget* sheet) { SheetButton(sheet, QDialogButtonBox::Cancel)->click(); }

// Null if the control is missing or no button. IsChecked and Click use the result unchecked.
inline QAbstractButton* ButtonOf(QWidget* page, int id) { return qobject_cast<QAbstractButton*>(FindControl(page, id)); }
inline bool IsChecked(QWidget* page, int id) { return ButtonOf(page, id)->isChecked(); }
inline bool IsEnabled(QWidget* page, int id) { return FindControl(page, id)->isEnabled(); }
inline void Click(QWidget* page, int id) { ButtonOf(page, id)->click(); }
inline QLineEdit* EditOf(QWidget* page, int id) { return qobject_cast<QLineEdit*>(FindControl(page, id)); }
inline QComboBox* ComboOf(QWidget* page, int id) { return qobject_cast<QComboBox*>(FindControl(page, id)); }
inline QListWidget* ListOf(QWidget* page, int id) { return qobject_cast<QListWidget*>(FindControl(page, id)); }
// As the player picks an entry of a drop-down list.
inline void Choose(QWidget* page, int id, int index) {
  QComboBox* combo = ComboOf(page, id);
  combo->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
  // the signal is sent by hand.
  emit combo->activated(index);
}
inline QStringList Items(QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}
inline QStringList Items(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// Runs the sheet of `pages` over the main window; `action` drives it.
inline int RunPages(std::initializer_list<clPropertyPage*> pages, std::function<void(QWidget*)> action) {
  clPropertySheet sheet;
  for (clPropertyPage* page : pages) sheet.AddPage(page);
  // Queued before RunOwned, which blocks until the sheet closes. The pages belong to the caller
  // and can still be read afterwards.
  WhenModal(std::move(action));
  return sheet.RunOwned(Interface().MainWindow().Handle(), "Options");
}

inline uint32_t ReadGameDword(const std::string& game, const char* name, uint32_t fallback) {
  clRegistryKey key;
  // The fallback is set first, so it comes back when the game has no key. Pass a value the test
  // does not expect, such as 99.
  uint32_t value = fallback;
  if (Settings().OpenGameKey(game, key)) key.ReadDword(name, value);
  return value;
}

inline bool ReadGameFlag(const std::string& game, const char* name, bool fallback) {
  clRegistryKey key;
  bool value = fallback;
  if (Settings().OpenGameKey(game, key)) key.ReadBool(name, value);
  return value;
}

class Program : public ::testing::Test {
 public:
  // Runs once for the suite, not per test.
  static void SetUpTestSuite() {
    ASSERT_TRUE(matchtest::StartProgram("Tester"));
    // The program's own answers: Game Options opens the pages.
    StartupHooks().Install(Interface());
  }

 protected:
  void SetUp() override {
    clSettings& s = Settings();
    s.sounds = false;
    s.autoSave = false;
    s.prompt = false;
  }
  void TearDown() override {
    // The player goes first, so that the list is built for Tester. Later tests rely on starting
    // from the game list.
    if (Settings().playerName != "Tester") SwitchBack();
    Interface().InitGameList();
    matchtest::Pump();
  }
  static void SwitchBack() {
    // Switching goes through the running game; without one nothing is switched. Sounds are turned
    // off again for the player now current.
    if (clGame* game = Interface().Current()) game->ChangePlayer("Tester");
    Settings().sounds = false;
  }
  static std::string FirstLayout() { return LayoutIndex().NameOf(0); }
};

}  // namespace optionstest

// The "Editor Options" sheet over the running program, offscreen: the name
// it shows and applies, the empty name it refuses, and the favourite flag
// it stores under the editor's key.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/editorpage.h"
#include "dialogs/options_fixture.h"
#include "editor/ui/editor.h"

namespace {

using namespace optionstest;

class EditorPage : public ::testing::Test {
 public:
  static void SetUpTestSuite() { ASSERT_TRUE(matchtest::StartProgram("Editor Tester")); }
};

TEST_F(EditorPage, ShowsTheNameAndAppliesTheNewOneWithTheFavourite) {
  // The flag is stored and outlives the run, so its present value is read first and the test
  // expects the opposite, whichever it was.
  const bool favourite = ReadGameFlag(clEditorPage::kGameKey, "Favorite", false);
  bool sawOldName = false, applyAtFirst = true, applyAfterTyping = false;
  std::string tab;
  // Set up before RunEditorOptions, which does not return until the sheet is closed. The findings
  // go into locals and are checked afterwards.
  WhenModal([&](QWidget* sheet) {
    QWidget* page = Page(sheet, 0);
    tab = Tabs(sheet)->tabText(0).toStdString();
    sawOldName = EditOf(page, clEditorPage::kName)->text() == "Old Name";
    applyAtFirst = ApplyEnabled(sheet);
    EditOf(page, clEditorPage::kName)->setText("New Name");
    applyAfterTyping = ApplyEnabled(sheet);
    Click(page, clEditorPage::kFavorite);
    Screenshot(sheet, "editor-options");
    PressOk(sheet);
  });
  std::string name = "Old Name";
  EXPECT_TRUE(RunEditorOptions(Interface().MainWindow().Handle(), name));
  EXPECT_EQ(tab, "Editor");
  EXPECT_TRUE(sawOldName);
  EXPECT_FALSE(applyAtFirst);
  EXPECT_TRUE(applyAfterTyping);
  EXPECT_EQ(name, "New Name");
  // The old value is the default here, so a flag that was not stored at all also fails.
  EXPECT_EQ(ReadGameFlag(clEditorPage::kGameKey, "Favorite", favourite), !favourite);
}

TEST_F(EditorPage, AnEmptyNameIsRefusedAndTheSheetStaysOpen) {
  bool stillOpen = false;
  WhenModal([&](QWidget* sheet) {
    EditOf(Page(sheet, 0), clEditorPage::kName)->setText("");
    PressOk(sheet);
    matchtest::Pump();
    stillOpen = sheet->isVisible();
    // The refused OK leaves the sheet open, so it has to be cancelled, or RunEditorOptions would
    // not return.
    CancelSheet(sheet);
  });
  std::string name = "Kept";
  // Cancelling gives false and leaves the caller's name alone.
  EXPECT_FALSE(RunEditorOptions(Interface().MainWindow().Handle(), name));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(name, "Kept");
}

}  // namespace

// The layout editor in the real interface, offscreen: a layout built with
// the mouse, saved, played in the matching game and brought back; the
// write-protection rules; loading, importing and undoing tile by tile; and
// pictures of the editor.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "editor/ui/editor.h"
#include "game/boardview.h"
#include "game/commands.h"
#include "graphics/display.h"
#include "kestlib/ui/menu.h"
#include "matching/layoutfile.h"
#include "matching/layoutindex.h"
#include "matching/match_program.h"
#include "playerdata/settings.h"
#include "test_support.h"

namespace {

using matchtest::Pump;

// What the editor asked and told, and the answers it gets.
struct Script {
  // The texts are kept in the order they were asked, with the caption in front, so a test can
  // check both who asked and what with a single comparison.
  std::vector<std::string> questions;  // "caption: message"
  std::vector<std::string> tells;
  std::vector<std::string> warnings;  // "caption: message"
  std::vector<int> sounds;
  // Read at the moment a question is asked, because the services refer to the script itself, so a
  // test can switch between Yes and No from one save to the next.
  bool answerYes = true;
  std::string fileToChoose;
  std::string nameToEnter = "Test Row";
  std::vector<std::string> mapsOffered;
  // Counts from zero into the names offered, so 1 picks the second map.
  int mapToChoose = 0;
};

// The lambdas hold a reference to the script, not a copy, so the Script must live as long as the
// game that uses them. Sounds are appended as they come, which makes back() the latest one.
clGameServices GameAnswers(Script& s) {
  clGameServices g;
  g.play = [&s](int sound) { s.sounds.push_back(sound); };
  g.askYesNo = [&s](const std::string& message, const std::string& caption) {
    s.questions.push_back(caption + ": " + message);
    return s.answerYes;
  };
  g.tell = [&s](const std::string& message) { s.tells.push_back(message); };
  return g;
}

// The kind of file and the second argument of chooseFile are ignored, so the one path in the
// script answers opening, saving and importing alike. The options answer counts as accepted and
// replaces the name with nameToEnter.
clEditorServices EditorAnswers(Script& s) {
  clEditorServices e;
  e.chooseFile = [&s](clEditorFile, const std::string&) { return s.fileToChoose; };
  e.editOptions = [&s](std::string& name) {
    name = s.nameToEnter;
    return true;
  };
  e.chooseMap = [&s](const std::vector<std::string>& names) {
    s.mapsOffered = names;
    return s.mapToChoose;
  };
  e.warn = [&s](const std::string& message, const std::string& caption) {
    s.warnings.push_back(caption + ": " + message);
  };
  return e;
}

// QTest delivers an event to the very widget it is given, so the target has to be the one that
// takes the board's input: the focus proxy of the main window if there is one, otherwise the
// window itself.
QWidget* Client() {
  QWidget* main = Interface().MainWindow().Handle();
  return main->focusProxy() ? main->focusProxy() : main;
}

// The client point of game coordinates (the board fits: no scrolling).
QPoint ClientPoint(int gx, int gy) {
  // Game coordinates start at the corner of the game area. With an area at left 0 and top 40, the
  // game point (10, 10) becomes the client point (10, 50).
  const QRect area = Interface().GetGameArea();
  return {gx + area.left(), gy + area.top()};
}

// Where the pointer goes to drop a tile at (x, y) of level 0.
QPoint Aim(double x, double y) {
  // Half a tile is added on both axes to point at the middle of the place: Aim(4, 3) is the screen
  // point of (4.5, 3.5).
  const clDisplay::clPoint p = GameDisplay().TileToScreen(x + 0.5, y + 0.5, 0.0);
  return ClientPoint(p.x, p.y);
}

void Press(const QPoint& at) {
  QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, at);
  Pump();
}

void MoveTo(const QPoint& at) {
  QTest::mouseMove(Client(), at);
  Pump();
}

void Release(const QPoint& at) {
  QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, at);
  Pump();
}

// A drag from a little off the place to the place itself, as a hand would.
void Drop(double x, double y) {
  // The press is 7 pixels left of the aim and 5 below it, and the next move is 3 left and 2 below.
  // The last move reaches the aim before the button goes up, so the release happens where the drag
  // already is.
  Press(Aim(x, y) + QPoint(-7, 5));
  MoveTo(Aim(x, y) + QPoint(-3, 2));
  MoveTo(Aim(x, y));
  Release(Aim(x, y));
}

void RightClick(const QPoint& at) {
  QTest::mousePress(Client(), Qt::RightButton, Qt::NoModifier, at);
  QTest::mouseRelease(Client(), Qt::RightButton, Qt::NoModifier, at);
  Pump();
}

void Screenshot(const std::string& name) {
  Pump();
  Interface().MainWindow().Handle()->grab().save(QString::fromStdString(testing_support::ScreenshotPath(name)));
}

std::string Title() { return Interface().MainWindow().Handle()->windowTitle().toStdString(); }

// The record lying at (x, y, z), or -1.
int RecordAt(const clEditorBoard& board, double x, double y, double z) {
  for (int i = 0; i < clEditorBoard::kRecords; ++i) {
    const clTile& t = board.Record(i);
    // The doubles are compared exactly. That works because the tests ask for whole and half
    // positions, which a double holds without rounding.
    if (t.inPlay && t.x == x && t.y == y && t.z == z) return i;
  }
  return -1;
}

// The board's own Blocked takes an index into Places(), not a record number, so the record is
// looked up first. A record that is not a place, such as a -1 from RecordAt, marks the test as
// failed and does not pass quietly as "not blocked".
bool Blocked(clEditor& editor, int record) {
  const clEditorBoard& board = editor.Board();
  const std::vector<clPlaceEntry>& places = board.Places();
  for (std::size_t i = 0; i < places.size(); ++i)
    if (places[i].record == record) return board.Blocked(static_cast<int>(i));
  ADD_FAILURE() << "record " << record << " is not a place";
  return false;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A Kyodai text: grid cells (level, row, column) set to one.
std::string Kyodai(const std::string& nameLine, const std::vector<std::array<int, 3>>& ones) {
  std::string grid(5 * 20 * 34, '0');
  // The grid is one string of 5 levels, 20 rows and 34 columns, 3400 characters in all. The cell
  // {1, 2, 3} is at (1 * 20 + 2) * 34 + 3 = 751.
  for (const auto& [l, r, c] : ones) grid[static_cast<std::size_t>((l * 20 + r) * 34 + c)] = '1';
  return "Kyodai 3.0\r\n" + nameLine + "\r\n" + grid + "\r\n";
}

// Every test starts with a fresh switch to the editor and with the script's answers installed.
// editor_ merely points at the interface's current game, so it has to be fetched again after any
// change of game.
class Editor : public ::testing::Test {
 public:
  // The program is started once for the whole suite, so the layout index and the settings carry
  // over from one test to the next.
  static void SetUpTestSuite() { ASSERT_TRUE(matchtest::StartProgram("Editor Tester")); }

 protected:
  void SetUp() override {
    // Set before the editor starts, because an earlier test may have left other values. The drops
    // at whole and half positions count on the large grid.
    Settings().prompt = true;
    Settings().gridSize = editorgrid::kLarge;
    folder_ = testing_support::ScratchFolder("editor_game");
    editor_ = Start();
    ASSERT_NE(editor_, nullptr);
  }

  void TearDown() override {
    // Leaves without questions, whatever the test left behind.
    script_.answerYes = false;
    // With this flag set, leaving a match leads back to the editor, and the next test would not
    // begin from the game list.
    Settings().returnToEditor = false;
    // The game list itself is not left. From any other game, Exit leads back to it, and the No set
    // above drops unsaved changes.
    if (Interface().Current() && !Interface().Current()->IsGameList()) Interface().Exit();
    Pump();
  }

  // The request comes first and the switch carries it out. If the current game is then not an
  // editor, the cast gives null, Answer passes it on and the assertion in SetUp reports it.
  clEditor* Start() {
    clInterface& ui = Interface();
    ui.RequestGame("Layout Editor", "");
    ui.SwitchGame();
    return Answer(dynamic_cast<clEditor*>(ui.Current()));
  }

  // The services belong to one editor object, so each editor that is opened, also the one that
  // comes back after a match, has to be given the answers again.
  clEditor* Answer(clEditor* editor) {
    if (!editor) return nullptr;
    editor->Services() = GameAnswers(script_);
    editor->EditorServices() = EditorAnswers(script_);
    return editor;
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
  Script script_;
  clEditor* editor_ = nullptr;
};

TEST_F(Editor, ANewUserBuildsSavesTestPlaysAndComesBack) {
  EXPECT_EQ(Title(), "TSLN Layout Editor");
  EXPECT_EQ(editor_->Board().Count(), 0);
  Screenshot("editor-empty");

  // A row of five with one tile across the second and third.
  for (double x : {4.0, 5.0, 6.0, 7.0, 8.0}) Drop(x, 3.0);
  // The tile travels with the pointer, snapping, before it lands.
  Press(Aim(11.0, 7.0));
  // Two pixels right and one down of the place itself, so that the tile has to snap to reach it.
  MoveTo(Aim(10.0, 7.0) + QPoint(2, 1));
  EXPECT_TRUE(editor_->Dragging());
  EXPECT_TRUE(editor_->View().Dragging());
  // A tile in the hand is not yet a place: the count stays at five until the button is released.
  EXPECT_EQ(editor_->Board().Count(), 5);
  Screenshot("editor-dragging");
  // At 5.5 the tile covers half of the one at 5 and half of the one at 6, so it must land on level
  // 1 although the pointer aims at level 0.
  MoveTo(Aim(5.5, 3.0));
  Release(Aim(5.5, 3.0));
  EXPECT_FALSE(editor_->Dragging());

  // This refers to the editor's live board, so the counts below follow each change. It must not be
  // used once the editor has been left.
  const clEditorBoard& board = editor_->Board();
  ASSERT_EQ(board.Count(), 6);
  const int top = RecordAt(board, 5.5, 3.0, 1.0);
  ASSERT_GE(top, 0) << "the last drop lies on the two below it";
  // The tile at 4 is an end of the row and has its left side open. The one at 7 has nothing on
  // top, but its neighbours at 6 and 8 shut it in from both sides.
  EXPECT_FALSE(Blocked(*editor_, RecordAt(board, 4, 3, 0)));
  EXPECT_TRUE(Blocked(*editor_, RecordAt(board, 7, 3, 0)));
  EXPECT_FALSE(Blocked(*editor_, top));
  EXPECT_TRUE(editor_->Changed());
  Screenshot("editor-small-layout");

  // A right click takes the end tile off; Undo puts it back.
  RightClick(Aim(8.0, 3.0));
  EXPECT_EQ(board.Count(), 5);
  // With the tile at 8 gone, the right side of 7 is open.
  EXPECT_FALSE(Blocked(*editor_, RecordAt(board, 7, 3, 0)));
  EXPECT_EQ(script_.sounds.back(), gamesound::kBlock);
  editor_->Undo();
  EXPECT_EQ(board.Count(), 6);
  EXPECT_GE(RecordAt(board, 8, 3, 0), 0);

  // Save As names the layout first, then writes it.
  script_.fileToChoose = Path("testrow.layout");
  // The layout has neither a name nor a file yet, so this one call runs through both answers: the
  // name from nameToEnter, then the path from fileToChoose.
  editor_->SaveGame();
  ASSERT_TRUE(std::filesystem::exists(script_.fileToChoose));
  EXPECT_EQ(editor_->LayoutName(), "Test Row");
  EXPECT_FALSE(editor_->Changed());
  EXPECT_EQ(Title(), "TSLN Layout Editor [Test Row]");
  // Saving also enters the layout in the index, where a negative number would mean that the name
  // is unknown. The match finds the layout by this name.
  const int entry = LayoutIndex().IndexOf("Test Row");
  ASSERT_GE(entry, 0);
  EXPECT_EQ(LayoutIndex().KindOf(entry), layoutfile::kKindPlayer);
  clLayoutData saved;
  ASSERT_TRUE(layoutfile::Read(script_.fileToChoose, saved));
  EXPECT_EQ(saved.records.size(), 6u);
  EXPECT_EQ(saved.flags & layoutfile::kWriteProtected, 0);
  EXPECT_TRUE(layoutfile::IsWritable(script_.fileToChoose));

  // Test: the matching game deals the layout.
  editor_->Accept();
  Pump();
  auto* match = dynamic_cast<clMatch*>(Interface().Current());
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(Settings().layoutName, "Test Row");
  ASSERT_EQ(match->Board().Count(), 6);
  // Tiles leave the board in pairs of one match class, so each class must occur an even number of
  // times. Six tiles may be dealt as 2 + 2 + 2 or 4 + 2, but not as 3 + 3.
  std::map<int, int> classes;
  for (int i = 0; i < match->Board().Count(); ++i) ++classes[match->Board().Place(i).MatchClass()];
  for (const auto& [cls, n] : classes) EXPECT_EQ(n % 2, 0) << "class " << cls;
  // The same places in the saved drawing order (the game moves the layout
  // to its own corner).
  for (int i = 0; i < match->Board().Count(); ++i) {
    const clLayoutRecord& r = saved.records[static_cast<std::size_t>(i)];
    // Subtracting the first place on both sides cancels the shift: if the first record is at 4,
    // one at 5.5 must lie 1.5 further right in the match too. The level is compared as it is,
    // since the shift is sideways.
    EXPECT_DOUBLE_EQ(match->Board().Place(i).x - match->Board().Place(0).x, r.x - saved.records[0].x) << i;
    EXPECT_DOUBLE_EQ(match->Board().Place(i).z, r.z) << i;
  }
  Screenshot("editor-test-game");

  // Closing the game returns to the editor with the layout loaded.
  Interface().Exit();
  Pump();
  // The old pointer is of no use after the two changes of game, so the editor is taken from the
  // interface again and given its answers.
  editor_ = Answer(dynamic_cast<clEditor*>(Interface().Current()));
  ASSERT_NE(editor_, nullptr);
  // The flag has served its purpose once the editor is back. Left on, it would also act on a later
  // game.
  EXPECT_FALSE(Settings().returnToEditor);
  EXPECT_EQ(editor_->LayoutName(), "Test Row");
  EXPECT_EQ(editor_->Board().Count(), 6);
  EXPECT_FALSE(editor_->Changed());
  EXPECT_EQ(Title(), "TSLN Layout Editor [Test Row]");
}

TEST_F(Editor, SavingRespectsProtectedLayoutsAndAsksBeforeOverwriting) {
  Drop(2.0, 2.0);
  Drop(3.0, 2.0);
  script_.nameToEnter = "Pair";
  // Naming the layout here means the saves below have a name to write, which the last check reads
  // back from the file.
  editor_->GameOptions();
  ASSERT_EQ(editor_->LayoutName(), "Pair");

  clLayoutData shipped;
  shipped.name = "Shipped";
  shipped.flags = layoutfile::kWriteProtected;
  // The two new records are equal, so the second is moved to give them different places.
  shipped.records.resize(2);
  shipped.records[1].x = 1.0;
  const std::string protectedPath = Path("shipped.layout");
  ASSERT_TRUE(layoutfile::Write(protectedPath, shipped));
  // The whole file is kept for comparison, so that even a partial write during the refused save
  // would show.
  const std::vector<uint8_t> before = Bytes(protectedPath);
  EXPECT_FALSE(editor_->SaveTo(protectedPath));
  EXPECT_EQ(script_.warnings,
            std::vector<std::string>{"Write protected: This layout is write protected and should not be overwritten.  "
                                     "Please try saving again with a different file name."});
  // Protection is decided before the overwrite question: even with Yes as the answer, the player
  // is not asked.
  EXPECT_TRUE(script_.questions.empty());
  EXPECT_EQ(Bytes(protectedPath), before);
  EXPECT_TRUE(editor_->Changed());

  // A player's own file: asked first; No keeps it.
  const std::string own = Path("own.layout");
  // The file gets two records. The two drops that follow make the board differ from it, so the
  // record count tells the outcomes apart: still 2 after No, 4 after Yes.
  ASSERT_TRUE(editor_->SaveTo(own));
  Drop(4.0, 2.0);
  Drop(5.0, 2.0);
  script_.answerYes = false;
  EXPECT_FALSE(editor_->SaveTo(own));
  EXPECT_EQ(script_.questions.back(), "Save Layout: Do you want to overwrite the existing file?");
  clLayoutData read;
  ASSERT_TRUE(layoutfile::Read(own, read));
  EXPECT_EQ(read.records.size(), 2u);
  script_.answerYes = true;
  EXPECT_TRUE(editor_->SaveTo(own));
  ASSERT_TRUE(layoutfile::Read(own, read));
  EXPECT_EQ(read.records.size(), 4u);
  EXPECT_EQ(read.name, "Pair");
}

TEST_F(Editor, UndoAfterLoadingTheStandardLayoutRemovesTheNewestPlaceFirst) {
  const clLayoutIndex& index = LayoutIndex();
  // Entry 0 of the index is the standard layout. The assertion on 144 records guards the fixed
  // record numbers used below.
  const std::string path = index.FullPathOf(0);
  clLayoutData standard;
  ASSERT_TRUE(layoutfile::Read(path, standard));
  ASSERT_EQ(standard.records.size(), 144u);
  script_.fileToChoose = path;
  editor_->OpenGame();
  const clEditorBoard& board = editor_->Board();
  ASSERT_EQ(board.Count(), 144);
  EXPECT_EQ(editor_->LayoutName(), standard.name);
  EXPECT_FALSE(editor_->Changed());
  // Loading fills the history with one step for each tile, which is why Undo works on a layout
  // just opened and takes it apart tile by tile.
  EXPECT_TRUE(editor_->History().Position() == 144u);
  Screenshot("editor-standard-layout");
  for (int record = 143; record >= 140; --record) {
    editor_->Undo();
    EXPECT_FALSE(board.Record(record).inPlay) << record;
    // Records count from zero, so once record 143 is gone 143 tiles remain, and after the fourth
    // Undo 140.
    EXPECT_EQ(board.Count(), record);
  }
  EXPECT_EQ(script_.sounds.back(), gamesound::kBlock);
  EXPECT_TRUE(editor_->Changed());
  // Redo brings back the tile taken off last, record 140, which makes 141. Putting a tile down
  // sounds different from taking one off.
  editor_->Redo();
  EXPECT_TRUE(board.Record(140).inPlay);
  EXPECT_DOUBLE_EQ(board.Record(140).x, standard.records[140].x);
  EXPECT_EQ(script_.sounds.back(), gamesound::kTile);
  // The snapshot comes back whole.
  editor_->TakeSnapshot();
  // The snapshot holds 141 tiles. Two steps back leave 139, and the return must give all 141
  // again.
  editor_->Undo();
  editor_->Undo();
  editor_->BackToSnapshot();
  EXPECT_EQ(board.Count(), 141);
  // A changed layout is offered for saving before the next one starts.
  script_.answerYes = false;
  // The answer is No, so the standard layout's file is not written and the board is simply
  // emptied.
  editor_->NewGame();
  EXPECT_EQ(script_.questions.back(), "Layout Changed: Do you want to save the current layout?");
  EXPECT_EQ(board.Count(), 0);
  EXPECT_EQ(Title(), "TSLN Layout Editor");
  // The snapshot goes with its layout; otherwise a return to it would bring old tiles into the new
  // one.
  EXPECT_FALSE(editor_->HasSnapshot());
}

TEST_F(Editor, ImportsAKyodaiLayoutFromAPatternFileAndRefusesOtherFiles) {
  const std::string pat = Path("tower.pat");
  {
    std::ofstream out(pat, std::ios::binary);
    // Grid cells are half tiles: the cell at level 1, row 2, column 3 becomes x = 1.5, y = 1,
    // lying across the tiles from columns 2 and 4.
    out << Kyodai("Editor Test Tower by Someone", {{0, 2, 2}, {0, 2, 4}, {1, 2, 3}, {0, 6, 10}});
  }
  script_.fileToChoose = pat;
  editor_->SelectGame();
  const clEditorBoard& board = editor_->Board();
  ASSERT_EQ(board.Count(), 4) << (script_.tells.empty() ? "" : script_.tells.back());
  // The part of the name line from " by " onwards is not taken into the layout's name.
  EXPECT_EQ(editor_->LayoutName(), "Editor Test Tower");
  EXPECT_GE(RecordAt(board, 1.5, 1.0, 1.0), 0);
  EXPECT_FALSE(editor_->Changed());
  EXPECT_TRUE(editor_->LayoutFile().empty()) << "an import is saved under a new file";
  // An import alone does not enter the index; that happens when the layout is saved.
  EXPECT_LT(LayoutIndex().IndexOf("Editor Test Tower"), 0);

  const std::string junk = Path("notes.pat");
  {
    std::ofstream out(junk);
    out << "shopping list\n";
  }
  // Cleared so that the count at the end covers the refused file alone.
  script_.tells.clear();
  script_.fileToChoose = junk;
  editor_->SelectGame();
  // A refused import does not leave the tower in place: the board and the name are both empty
  // afterwards.
  EXPECT_EQ(editor_->Board().Count(), 0);
  EXPECT_TRUE(editor_->LayoutName().empty());
  EXPECT_EQ(script_.tells.size(), 1u);
}

// A map file holding several maps: the player picks one; an odd layout
// imports and says what to fix.
TEST_F(Editor, ImportsTheChosenMapAndSaysWhatToFix) {
  const std::string map = Path("two.map");
  {
    std::ofstream out(map, std::ios::binary);
    out << "<mahjongg>\n"
           "  <map name=\"Pair\"><tile x=\"0\" y=\"0\"/><tile x=\"1\" y=\"0\"/></map>\n"
           "  <map name=\"Three\"><row y=\"0\" left=\"0\" right=\"2\"/></map>\n"
           "</mahjongg>\n";
  }
  script_.fileToChoose = map;
  // The second map is a row from 0 to 2, which makes three tiles. An odd number cannot be played
  // off in pairs, so the import succeeds but comes with advice.
  script_.mapToChoose = 1;
  script_.tells.clear();
  editor_->SelectGame();
  EXPECT_EQ(script_.mapsOffered, (std::vector<std::string>{"Pair", "Three"}));
  EXPECT_EQ(editor_->Board().Count(), 3);
  EXPECT_EQ(editor_->LayoutName(), "Three");
  ASSERT_EQ(script_.tells.size(), 1u);
  EXPECT_NE(script_.tells[0].find("needs some changes"), std::string::npos) << script_.tells[0];

  script_.mapToChoose = 0;
  script_.tells.clear();
  editor_->SelectGame();
  EXPECT_EQ(editor_->Board().Count(), 2);
  EXPECT_EQ(editor_->LayoutName(), "Pair");
  // Two tiles can be paired, so there is nothing to say.
  EXPECT_TRUE(script_.tells.empty());
}

TEST_F(Editor, GridMenuAndTestWithoutALayout) {
  struct Case {
    int command;
    int32_t grid;
    double x;  // where a pointer at 3.64 lands
  };
  // SetUp starts with the large grid, so beginning with the small one makes every case a real
  // change. The large grid comes last and is in force for the drop at the end.
  const Case cases[] = {{cmd::kView2, editorgrid::kSmall, 3.25}, {cmd::kView3, editorgrid::kTiny, 3.125},
                        {cmd::kView1, editorgrid::kLarge, 3.0}};
  const clDisplay& display = GameDisplay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    if (c.command == cmd::kView1) editor_->ViewChoice1();
    if (c.command == cmd::kView2) editor_->ViewChoice2();
    if (c.command == cmd::kView3) editor_->ViewChoice3();
    EXPECT_EQ(editor_->Grid(), c.grid);
    EXPECT_EQ(Settings().gridSize, c.grid);
    clMenu menu;
    // The menu is read from the window anew in each case, so the marks are the current ones.
    // Exactly the chosen grid may be checked.
    menu.FromWindow(Interface().MainWindow().Handle(), 2);
    for (int command : {cmd::kView1, cmd::kView2, cmd::kView3}) {
      EXPECT_EQ(menu.IsChecked(command), command == c.command) << command;
    }
    const clDisplay::clPoint p = display.TileToScreen(3.64, 2.0, 0.0);
    // The numbers agree with taking off half a tile, 3.64 - 0.5 = 3.14, and going to the nearest
    // half (3.0), quarter (3.25) or eighth (3.125).
    EXPECT_DOUBLE_EQ(editor_->PointAt(p.x, p.y).x, c.x);
  }
  struct Tip {
    int command;
    const char* text;
  };
  const Tip tips[] = {{cmd::kExit, "Close"},       {cmd::kNew, "New Layout"},          {cmd::kUndo, "Undo"},
                      {cmd::kRedo, "Redo"},        {cmd::kSnapshot, "Snapshot"},
                      {cmd::kBackToSnapshot, "Undo to Snapshot"}, {cmd::kRules, "Editor Help"}};
  for (const Tip& t : tips) {
    // The notification works both ways: the command goes in as item, and the editor fills in the
    // text.
    clNotification n;
    n.code = notify::kNeedToolTip;
    n.item = t.command;
    editor_->Notify(n);
    EXPECT_STREQ(n.text, t.text) << t.command;
  }
  // Nothing to test yet: the error sound, and the editor stays.
  editor_->Accept();
  Pump();
  EXPECT_EQ(Interface().Current(), editor_);
  EXPECT_EQ(script_.sounds.back(), gamesound::kError);
  EXPECT_FALSE(Settings().returnToEditor);
  // A drop outside the board is refused.
  Drop(20.5, 3.0);
  // The place at 20.5 lies beyond the board, so the tile in the hand is dropped without becoming a
  // record.
  EXPECT_EQ(editor_->Board().Count(), 0);
  EXPECT_EQ(script_.sounds.back(), gamesound::kError);
}

TEST_F(Editor, ClosingWithChangesOffersToSaveAndAnIndexNameReopens) {
  Drop(2.0, 2.0);
  Drop(3.0, 2.0);
  script_.nameToEnter = "Closing Pair";
  script_.fileToChoose = Path("closing.layout");
  script_.answerYes = true;
  // Leaving runs the whole chain on a layout without name or file: the question, the name, the
  // path, the write, and then the return to the game list.
  Interface().Exit();
  Pump();
  ASSERT_TRUE(Interface().Current()->IsGameList());
  EXPECT_EQ(script_.questions, std::vector<std::string>{"Layout Changed: Do you want to save the current layout?"});
  clLayoutData saved;
  ASSERT_TRUE(layoutfile::Read(script_.fileToChoose, saved));
  EXPECT_EQ(saved.name, "Closing Pair");
  EXPECT_EQ(saved.records.size(), 2u);

  // Back in the editor, the layout opens by its name in any case.
  editor_ = Start();
  ASSERT_NE(editor_, nullptr);
  editor_->OpenFile("CLOSING PAIR");
  EXPECT_EQ(editor_->Board().Count(), 2);
  // The name was found through the index, which led to the file saved on closing.
  EXPECT_EQ(editor_->LayoutFile(), script_.fileToChoose);
  editor_->OpenFile("No Such Layout");
  // An unknown name leaves the open layout as it was.
  EXPECT_EQ(editor_->Board().Count(), 2);
}

}  // namespace

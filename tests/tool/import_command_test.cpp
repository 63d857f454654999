// tsln-tool import FILE OUT [--map NAME]: what it saves is exactly the
// editor's layout of the import, and it never overwrites what it must not.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kestlib/text.h"
#include "matching/layoutfile.h"
#include "matching/layoutimport.h"
#include "matching/placelist.h"
#include "test_support.h"
#include "tool_run.h"

using testing_support::ScratchFolder;
using testing_support::WriteBytes;

namespace {

// Without TSLN_SOURCE_DIR the path is relative, so the tests then have to run from the top of the
// source tree.
std::filesystem::path Fixture(const std::string& name) {
  const char* source = std::getenv("TSLN_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests/matching/fixtures" / name;
}

// A file that cannot be opened gives an empty vector rather than an error, so a comparison with
// expected bytes fails instead of throwing.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Tool passes its arguments through a shell. The quotes keep a path with spaces in one piece; the
// path itself must hold no single quote.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Tool stores the raw status from pclose, which is not the exit code itself. A run that did not
// exit normally gives -1, which equals none of the codes expected here.
int ExitCode(const ToolRun& run) { return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1; }

// Returns the path it was given, so that a case table can create its input file in the same
// expression that names it.
std::filesystem::path WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  return path;
}

TEST(ToolImport, SavesWhatTheEditorWouldSave) {
  const auto folder = ScratchFolder("tool_import");
  // The third line is 3400 characters long, of which only the first two are ones: hence the two
  // places expected below.
  const std::string kyodai = "Kyodai 3.0\r\nTwo by Someone\r\n11" + std::string(3398, '0');
  struct Case {
    std::filesystem::path source;
    std::string map;
    std::vector<std::string> lines;
  };
  // Building this table already writes the two scratch files, so the folder must exist by now. The
  // two rows for pyramid.map differ only in the map asked for: an empty name leaves out --map and
  // expects Little Pyramid, while Cross selects another map of the same file. Warnings are
  // expected on standard output, after the name and the number of places.
  const std::vector<Case> cases = {
      {Fixture("pyramid.layout"), "", {"name pyramid", "places 36"}},
      {Fixture("pyramid.map"), "", {"name Little Pyramid", "places 36"}},
      {Fixture("pyramid.map"),
       "Cross",
       {"name Cross", "places 11", "warning The layout has 11 places, an odd number: one place always stays empty.",
        "warning Places lying exactly on another place: 1 (the first at x 2, y 2, level 0)."}},
      {WriteText(folder / "two.lay", kyodai), "", {"name Two", "places 2"}},
      {WriteText(folder / "two.pat", "NumTiles=2\r00=000000\r01=020000\r"),
       "",
       // A pattern file is named by its path, cut to what a layout name holds.
       {"name " + kest::Truncate((folder / "two.pat").string(), layoutfile::kNameCapacity), "places 2"}},
  };
  for (const Case& c : cases) {
    const auto out = folder / "out.layout";
    // All cases share one output path. Removing the file makes sure that the bytes read below come
    // from this run and not from the case before.
    std::filesystem::remove(out);
    const ToolRun run =
        Tool("import " + Quoted(c.source) + " " + Quoted(out) + (c.map.empty() ? "" : " --map " + c.map));
    ASSERT_EQ(ExitCode(run), 0) << c.source;
    EXPECT_EQ(run.lines, c.lines) << c.source;
    // Byte for byte the layout the editor makes of the same import.
    clImportedLayout imported;
    std::string error;
    // Imports the same source with the same map name in this process; the layout made from it is
    // the reference for the tool's file.
    ASSERT_TRUE(layoutimport::ImportAny(c.source.string(), imported, c.map, error)) << error;
    const std::vector<uint8_t> saved = Bytes(out);
    EXPECT_EQ(saved, layoutfile::Serialize(placelist::MakeLayout(imported.places, imported.name, 0))) << c.source;
    // Must stop the test when the file is short, because the next checks index bytes 64 to 67
    // directly.
    ASSERT_GE(saved.size(), 72u);
    // Two bytes, the low one first: 0 and 1 give 0 | 1 << 8 = 256. The shift binds tighter than
    // the or.
    EXPECT_EQ(saved[64] | saved[65] << 8, 256) << "version";
    EXPECT_EQ(saved[66] | saved[67] << 8, 0) << "never write protected";
    clLayoutData data;
    EXPECT_TRUE(layoutfile::Read(out.string(), data)) << c.source;
  }
}

TEST(ToolImport, OverwritesOnlyALayoutThatIsNotWriteProtected) {
  const auto folder = ScratchFolder("tool_import_overwrite");
  const auto source = Fixture("pyramid.layout");
  // Differs from the next layout only in its name and the write protect flag, so the places cannot
  // be why one is replaced and the other kept.
  const std::vector<uint8_t> small = layoutfile::Serialize(placelist::MakeLayout({{0, 0, 0}, {1, 0, 0}}, "Old", 0));
  const std::vector<uint8_t> shipped =
      layoutfile::Serialize(placelist::MakeLayout({{0, 0, 0}, {1, 0, 0}}, "Shipped", layoutfile::kWriteProtected));
  const std::vector<uint8_t> notes = {'m', 'y', ' ', 'n', 'o', 't', 'e', 's'};
  WriteBytes(folder / "mine.layout", small);
  WriteBytes(folder / "shipped.layout", shipped);
  WriteBytes(folder / "notes.txt", notes);

  const ToolRun replaced = Tool("import " + Quoted(source) + " " + Quoted(folder / "mine.layout"));
  EXPECT_EQ(ExitCode(replaced), 0);
  clLayoutData data;
  ASSERT_TRUE(layoutfile::Read((folder / "mine.layout").string(), data));
  // The old file was named "Old", so this name shows that the import really replaced it.
  EXPECT_EQ(data.name, "pyramid");

  struct Case {
    std::filesystem::path target;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  for (const Case& c : {Case{folder / "shipped.layout", shipped, "is write protected and is not overwritten"},
                        Case{folder / "notes.txt", notes, "is not a layout file; it is not overwritten"}}) {
    // The refusal goes to standard error, so it has to be collected here; with nothing on standard
    // output it is the single line expected.
    const ToolRun run = Tool("import " + Quoted(source) + " " + Quoted(c.target), true);
    EXPECT_EQ(ExitCode(run), 1) << c.target;
    ASSERT_EQ(run.lines.size(), 1u) << c.target;
    EXPECT_NE(run.lines[0].find(c.error), std::string::npos) << run.lines[0];
    // An exit code of 1 alone would not show that the target was left untouched, so its bytes are
    // compared too.
    EXPECT_EQ(Bytes(c.target), c.bytes) << c.target;
  }
  // The source itself, when it is no layout file, is never the target.
  const auto map = folder / "copy.map";
  // Works on a copy, so that a tool that did overwrite its source would not damage the fixture.
  std::filesystem::copy_file(Fixture("pyramid.map"), map);
  EXPECT_EQ(ExitCode(Tool("import " + Quoted(map) + " " + Quoted(map))), 1);
  EXPECT_EQ(Bytes(map), Bytes(Fixture("pyramid.map")));
}

TEST(ToolImport, RefusesWhatCannotBeImported) {
  const auto folder = ScratchFolder("tool_import_errors");
  const auto out = folder / "out.layout";
  struct Case {
    std::string arguments;
    const char* error;
  };
  // Each row fails for a different reason, from a file that does not exist to places too far
  // apart. All name the same output, which must never come into being.
  const std::vector<Case> cases = {
      {Quoted(folder / "missing.map") + " " + Quoted(out), "The file cannot be opened."},
      {Quoted(WriteText(folder / "notes.txt", "hello\n")) + " " + Quoted(out), "not a layout that can be imported"},
      {Quoted(WriteText(folder / "bad.layout", "kmahjongg-layout-v1.0\n12\n34\n")) + " " + Quoted(out),
       "Line 2, column 1"},
      {Quoted(Fixture("pyramid.map")) + " " + Quoted(out) + " --map Square", "no map named \"Square\""},
      {Quoted(Fixture("pyramid.layout")) + " " + Quoted(out) + " --map Cross", "holds no maps to choose from"},
      {Quoted(WriteText(folder / "far.pat", "NumTiles=2\r00=000000\r01=FFFF0000\r")) + " " + Quoted(out),
       "spreads too far to be played"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool("import " + c.arguments, true);
    EXPECT_EQ(ExitCode(run), 1) << c.arguments;
    ASSERT_EQ(run.lines.size(), 1u) << c.arguments;
    EXPECT_NE(run.lines[0].find(c.error), std::string::npos) << run.lines[0];
    // Nothing removes the output between cases, so a file left by one refused import would also
    // fail the cases after it.
    EXPECT_FALSE(std::filesystem::exists(out)) << c.arguments;
  }
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends, so
  // the tool must turn these down without trying to read them whole.
  for (const std::string& path : testing_support::SpecialFiles(folder / "special")) {
    EXPECT_EQ(ExitCode(Tool("import " + path + " " + Quoted(out))), 1) << path;
    EXPECT_FALSE(std::filesystem::exists(out)) << path;
  }
  const std::string source = Quoted(Fixture("pyramid.layout"));
  // Mistakes in the command line end with 2, unlike the 1 for files that cannot be used. The
  // source is valid throughout, so only the arguments can be at fault: too few, one too many,
  // --map without a name or given twice, and an unknown option.
  for (const std::string& arguments :
       {std::string("import"), "import " + source, "import " + source + " a b",
        "import " + source + " " + Quoted(out) + " --map", "import " + source + " " + Quoted(out) + " --map A --map B",
        "import " + source + " " + Quoted(out) + " --force"}) {
    const ToolRun run = Tool(arguments);
    EXPECT_EQ(ExitCode(run), 2) << arguments;
    // Standard error is discarded in this run, so this says only that nothing reached standard
    // output.
    EXPECT_TRUE(run.lines.empty()) << arguments;
    EXPECT_FALSE(std::filesystem::exists(out)) << arguments;
  }
}

}  // namespace

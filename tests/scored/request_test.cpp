// The service's reading of submissions: what it accepts, what it refuses,
// and which entries it answers without storing.
#include "scored/request.h"

#include <gtest/gtest.h>

#include "kestlib/net/scramble.h"

using scored::clSubmission;
using scored::ParseSubmission;

namespace {

// Seven fields: version, name, location, e-mail, player and two reserved ones that must stay
// empty. A backslash escapes a comma or another backslash, so the doubled ones in this literal
// send "Ann\, the 2nd", which is read as "Ann, the 2nd".
const std::string kHeader = "TSLN 2.8,Ann\\, the 2nd,Here\\\\There,Ann@Example.org,Annie,,\r\n";
// Ten fields, the game key first and the hash last. The hash 4000000000 is above the signed 32-bit
// limit of 2147483647 but fits an unsigned number.
const std::string kEntry = "standard,1,3,2,120,1234,77,144,900,4000000000\r\n";

// Scrambles the text first, as ParseSubmission expects. The result is empty on success and
// otherwise the reason for refusal.
std::string Parse(const std::string& text, clSubmission& s) { return ParseSubmission(kest::ScrambleBody(text), s); }

TEST(Request, AcceptsAWholeSubmission) {
  clSubmission s;
  ASSERT_EQ(Parse(kHeader + kEntry + "freecell,0,0,1,0,0,5,10,20,1\r\n", s), "");
  EXPECT_EQ(s.name, "Ann, the 2nd");
  EXPECT_EQ(s.location, "Here\\There");
  EXPECT_EQ(s.email, "Ann@Example.org");
  EXPECT_EQ(s.player, "Annie");
  ASSERT_EQ(s.entries.size(), 2u);
  const scored::clSubmittedEntry& e = s.entries[0];
  EXPECT_EQ(e.game, "standard");
  EXPECT_EQ(e.category, 1);
  EXPECT_EQ(e.wins, 3);
  EXPECT_EQ(e.losses, 2);
  EXPECT_EQ(e.score, 120);
  EXPECT_EQ(e.time, 1234);
  EXPECT_EQ(e.bestGame, 77);
  EXPECT_EQ(e.bestScore, 144);
  EXPECT_EQ(e.bestTime, 900);
  EXPECT_EQ(e.hash, 4000000000u);
  EXPECT_TRUE(e.valid);
  EXPECT_EQ(s.entries[1].losses, 1);
  // UTF-8 names are fine.
  ASSERT_EQ(Parse("TSLN 2.8,Zoë,Zürich,z@example.ch,Zoë,,\r\n" + kEntry, s), "");
  // The same object was filled by the first parse, so this also shows that the old name is
  // replaced.
  EXPECT_EQ(s.name, "Zoë");
}

TEST(Request, RefusesWhatDoesNotValidate) {
  // Header cases keep the good entry and entry cases keep the good header, so a refusal points at
  // the one damaged part. The numbers sit just past their limits: 2147483648 is one above the
  // largest signed 32-bit value, 4294967296 one above the largest unsigned one.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"no entries", kHeader},
      {"empty", ""},
      {"another version", "TSLN 2.7,a,b,c@d.e,p,,\r\n" + kEntry},
      {"missing name", "TSLN 2.8,,b,c@d.e,p,,\r\n" + kEntry},
      {"missing player", "TSLN 2.8,a,b,c@d.e,,,\r\n" + kEntry},
      {"e-mail without at sign", "TSLN 2.8,a,b,cd.e,p,,\r\n" + kEntry},
      {"six fields", "TSLN 2.8,a,b,c@d.e,p,\r\n" + kEntry},
      {"reserved field used", "TSLN 2.8,a,b,c@d.e,p,x,\r\n" + kEntry},
      {"a lone backslash at the end", "TSLN 2.8,a,b,c@d.e,p,,\\\r\n" + kEntry},
      {"a control character", "TSLN 2.8,a\tb,b,c@d.e,p,,\r\n" + kEntry},
      {"broken UTF-8", "TSLN 2.8,a\xC3,b,c@d.e,p,,\r\n" + kEntry},
      {"an overlong form", "TSLN 2.8,a\xC0\xAF,b,c@d.e,p,,\r\n" + kEntry},
      {"a name too long", "TSLN 2.8," + std::string(255, 'n') + ",b,c@d.e,p,,\r\n" + kEntry},
      {"no final line end", kHeader + "standard,1,3,2,120,1234,77,144,900,1"},
      {"a bare line feed", kHeader + "standard,1,3,2,120,1234,77,144,900,1\n"},
      {"nine fields", kHeader + "standard,1,3,2,120,1234,77,144,900\r\n"},
      {"eleven fields", kHeader + "standard,1,3,2,120,1234,77,144,900,1,2\r\n"},
      {"upper-case key", kHeader + "Standard,1,3,2,120,1234,77,144,900,1\r\n"},
      {"key with a dot", kHeader + "../x,1,3,2,120,1234,77,144,900,1\r\n"},
      {"empty key", kHeader + ",1,3,2,120,1234,77,144,900,1\r\n"},
      {"not a number", kHeader + "standard,1,3,2,12x,1234,77,144,900,1\r\n"},
      {"past 32 bits", kHeader + "standard,1,3,2,2147483648,1234,77,144,900,1\r\n"},
      {"a signed hash", kHeader + "standard,1,3,2,120,1234,77,144,900,-1\r\n"},
      {"a hash past 32 bits", kHeader + "standard,1,3,2,120,1234,77,144,900,4294967296\r\n"},
      {"an empty line", kHeader + "\r\n"},
      {"a line too long", kHeader + std::string(250, 'a') + ",1,3,2,120,1234,77,144,900,1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clSubmission s;
    // Only checks that there is some reason, not which one.
    EXPECT_NE(Parse(c.text, s), "");
  }
}

TEST(Request, RefusesDamagedOrHugeBodies) {
  clSubmission s;
  std::string body = kest::ScrambleBody(kHeader + kEntry);
  // Flips a single bit and leaves the length alone, so the damage must be noticed from the
  // content.
  body[10] = static_cast<char>(body[10] ^ 0x20);
  EXPECT_NE(ParseSubmission(body, s), "");
  EXPECT_NE(ParseSubmission("", s), "");
  EXPECT_NE(ParseSubmission(kHeader + kEntry, s), "");  // not scrambled
  std::string many = kHeader;
  // The loop runs to kMaxEntries inclusive and so adds one line more than is allowed.
  for (std::size_t i = 0; i <= scored::kMaxEntries; ++i) many += "a,1,1,0,1,1,1,1,1,1\r\n";
  EXPECT_NE(Parse(many, s), "");
  // A refusal must not leave the lines read before the limit behind in the result.
  EXPECT_TRUE(s.entries.empty());
}

TEST(Request, ImpossibleValuesAreAnsweredButNotStored) {
  // These lines are well formed and their numbers fit, so the submission as a whole is accepted;
  // only the entry is marked as not valid.
  const char* lines[] = {
      "standard,4,3,2,120,1234,77,144,900,1",   // category above 3
      "standard,-1,3,2,120,1234,77,144,900,1",  // below 0
      "standard,1,-3,2,120,1234,77,144,900,1",  // negative wins
      "standard,1,3,2,-120,1234,77,144,900,1",  // negative score
      "standard,1,3,2,120,1234,77,144,-9,1",    // negative best time
      "standard,1,0,0,0,0,0,0,0,1",             // no games at all
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    clSubmission s;
    // The good entry goes first to show that an impossible neighbour does not spoil it, and that
    // both keep their places in the list.
    ASSERT_EQ(Parse(kHeader + kEntry + line + "\r\n", s), "");
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_TRUE(s.entries[0].valid);
    EXPECT_FALSE(s.entries[1].valid);
  }
}

}  // namespace

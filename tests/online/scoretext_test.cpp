// Texts of score submissions: keys, escaping, ordinals and rank texts.
#include "online/scoretext.h"

#include <gtest/gtest.h>

namespace {

// The last two digits decide before the last one does: 11, 12, 13, 111 and 112 take "th", while 21
// and 101 take "st".
TEST(ScoreText, Ordinals) {
  const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                               {22, "22nd"}, {23, "23rd"}, {111, "111th"}, {112, "112th"},
                                               {101, "101st"}, {0, "0th"}, {1000, "1000th"}};
  for (auto [n, text] : cases) EXPECT_EQ(Ordinal(n), text) << n;
}

// Letters are lower-cased and everything else but digits is dropped, so a name of dots and slashes
// gives an empty key. Long keys end at 255 characters.
TEST(ScoreText, Keys) {
  EXPECT_EQ(ScoreKey("MahJongg FreeCell"), "mahjonggfreecell");
  EXPECT_EQ(ScoreKey("The Great Wall #2 (easy)"), "thegreatwall2easy");
  EXPECT_EQ(ScoreKey("Été-Ü"), "t");  // only ASCII letters and digits
  EXPECT_EQ(ScoreKey(std::string(300, 'a')).size(), 255u);
  EXPECT_EQ(ScoreKey("../.."), "");
}

// Commas separate the fields of a payload line, so a comma or backslash inside a value gets a
// backslash in front. The limit of 254 bytes counts the escaped text.
TEST(ScoreText, Escaping) {
  EXPECT_EQ(EscapeField("Smith, Ann"), "Smith\\, Ann");
  EXPECT_EQ(EscapeField("C:\\games"), "C:\\\\games");
  EXPECT_EQ(EscapeField("plain"), "plain");
  EXPECT_EQ(EscapeField(std::string(300, 'x')).size(), 254u);
  // A cut never leaves a lone backslash that would swallow the comma after
  // the field, nor half a character.
  const std::string commas = EscapeField(std::string(200, ','));
  // 200 commas escape to 400 bytes; the cut keeps 127 whole pairs.
  EXPECT_EQ(commas.size(), 254u);
  EXPECT_EQ(commas.substr(252), "\\,");
  // 253 letters and an escaped comma would need 255 bytes, so the pair is dropped whole.
  const std::string odd = EscapeField(std::string(253, 'a') + ",");
  EXPECT_EQ(odd, std::string(253, 'a'));
  std::string wide;
  // 84 signs fill 252 bytes; the 85th would end at 255 and is left out.
  for (int i = 0; i < 100; ++i) wide += "\xE2\x82\xAC";  // the euro sign, 3 bytes
  const std::string cut = EscapeField(wide);
  EXPECT_EQ(cut.size(), 252u);
  EXPECT_EQ(cut.substr(249), "\xE2\x82\xAC");
}

// Rank 0 reads as unranked whatever the total. The first argument of RankCell tells whether ranks
// are known at all, and without them the rank is ignored.
TEST(ScoreText, RankTexts) {
  EXPECT_EQ(RankText("Overall rank", 0, 10, kSourceNormal), "Overall rank: [unranked]");
  EXPECT_EQ(RankText("Overall rank", 3, 40, kSourceNormal), "Overall rank: 3rd of 40");
  EXPECT_EQ(RankText("Best game rank", 1, 2, kSourceClimb), "Best game rank: 1st of 2 (+)");
  EXPECT_EQ(RankText("Best game rank", 12, 12, kSourceGuaranteed), "Best game rank: 12th of 12 (*)");
  EXPECT_EQ(RankCell(false, 3, 4), "-");
  EXPECT_EQ(RankCell(true, 0, 4), "[unranked]");
  EXPECT_EQ(RankCell(true, 22, 40), "22nd of 40");
}

}  // namespace

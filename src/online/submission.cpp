/*
 * Submits score entries and works out which ranks to show. ReportEntries picks the entries from
 * the statistics; SubmitScores builds the payload, posts it and has ParseAnswer write the ranks
 * into the same entries. The answer carries no keys, so entries and lines are matched by position
 * alone. ChooseRanks then reduces the entries to one overall and one best rank, and the page
 * functions name the matching score page.
 */
#include "online/submission.h"

#include <array>
#include <cstdio>

#include "kestlib/net/httpclient.h"
#include "online/scoretext.h"
#include "playerdata/statistics.h"

namespace {

constexpr std::size_t kLineLimit = 255;

std::string EntryLine(const clScoreEntry& e) {
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, ",%d,%d,%d,%d,%d,%d,%d,%d,%u\r\n", e.category, e.wins, e.losses, e.score,
                e.time, e.bestGame, e.bestScore, e.bestTime, e.hash);
  std::string key = ScoreKey(e.game);
  // The numbers are formatted first because only the key may be cut. They take at most 109 bytes
  // with the line end, which leaves the key at least 146.
  const std::size_t room = kLineLimit - std::string_view(numbers).size();
  if (key.size() > room) key.resize(room);
  return key + numbers;
}

// A decimal number with an optional minus sign, within 32 bits.
bool ReadNumber(const char*& p, const char* end, int32_t& value) {
  bool negative = false;
  if (p < end && *p == '-') {
    negative = true;
    ++p;
  }
  int64_t v = 0;
  const char* start = p;
  while (p < end && *p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    // Checked at each digit so that v cannot overflow on a long run. The bound lets 2147483648
    // through because it is valid after a minus sign; without one, the later check refuses it.
    if (v > 2147483648LL) return false;
  }
  if (p == start) return false;
  v = negative ? -v : v;
  if (v > 2147483647LL) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// Rank 0 passes with a positive total, so "0,1" is a valid unranked pair.
bool ValidPair(int32_t rank, int32_t total) { return rank >= 0 && total > 0 && total >= rank; }

// Whether an entry's pair replaces the chosen one.
bool Replaces(int32_t rank, int32_t total, int32_t currentRank, int32_t currentTotal) {
  // With no rank chosen yet any pair is taken, even an unranked one, which still supplies its
  // total and source.
  if (currentRank == 0) return true;
  // Without the test for rank > 0, an unranked entry would beat every real rank.
  if (rank > 0 && rank < currentRank) return true;
  return rank == currentRank && total > currentTotal;
}

// The two pairs are judged separately, so the overall and best rank can come from different
// sources.
void Apply(const clScoreEntry& e, int source, clRankChoice& c) {
  if (Replaces(e.overallRank, e.overallTotal, c.overallRank, c.overallTotal)) {
    c.overallRank = e.overallRank;
    c.overallTotal = e.overallTotal;
    c.overallSource = source;
  }
  if (Replaces(e.bestRank, e.bestTotal, c.bestRank, c.bestTotal)) {
    c.bestRank = e.bestRank;
    c.bestTotal = e.bestTotal;
    c.bestSource = source;
  }
}

}  // namespace

std::string BuildPayload(const std::vector<clScoreEntry>& entries, const clScoreForm& form) {
  // An empty player name is accepted; the other three texts are required.
  if (entries.empty() || form.name.empty() || form.location.empty() || form.email.empty()) return {};
  std::string payload = std::string(kScoreVersion) + ",";
  payload += EscapeField(form.name) + "," + EscapeField(form.location) + "," + EscapeField(form.email) + ",";
  payload += EscapeField(form.player) + ",,\r\n";
  for (const clScoreEntry& e : entries) payload += EntryLine(e);
  return payload;
}

bool ParseAnswer(const char* body, std::size_t length, std::vector<clScoreEntry>& entries) {
  struct Ranks {
    int32_t r = 0, t = 1, br = 0, bt = 1;
  };
  // Collected aside and copied after the last line, so a bad line late in the answer leaves the
  // entries untouched.
  std::vector<Ranks> ranks(entries.size());
  const char* p = body;
  const char* const end = body + length;
  for (Ranks& out : ranks) {
    const char* eol = p;
    while (eol + 1 < end && !(eol[0] == '\r' && eol[1] == '\n')) ++eol;
    // The scan stops at the last byte when it finds no CR LF, so this also catches a body that
    // ends before every entry has its line.
    if (eol + 1 >= end) return false;  // no line end
    if (eol != p) {
      std::array<int32_t, 4> v{};
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (!ReadNumber(p, eol, v[i])) return false;
        // No separator is required after the fourth number; whatever follows it is skipped when p
        // jumps past the line end.
        if (i < 3 && (p >= eol || *p++ != ',')) return false;
      }
      // A bad pair does not fail the line: "5,2,1,9" drops 5 of 2, leaving the overall rank at 0
      // of 1, and keeps 1 of 9.
      if (ValidPair(v[0], v[1])) {
        out.r = v[0];
        out.t = v[1];
      }
      if (ValidPair(v[2], v[3])) {
        out.br = v[2];
        out.bt = v[3];
      }
    }
    p = eol + 2;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].overallRank = ranks[i].r;
    entries[i].overallTotal = ranks[i].t;
    entries[i].bestRank = ranks[i].br;
    entries[i].bestTotal = ranks[i].bt;
  }
  return true;
}

const char* SubmitMessage(clSubmitStatus status) {
  switch (status) {
    case clSubmitStatus::kUnassembled: return "Unable to submit high scores.";
    case clSubmitStatus::kFailed: return "Error submitting high scores.";
    default: return "";
  }
}

clSubmitStatus SubmitScores(std::vector<clScoreEntry>& entries, const clScoreForm& form, const std::string& submitUrl,
                            clHttpClient& client) {
  // Done before anything can fail, so an unsuccessful submission leaves no ranks from an earlier
  // one.
  for (clScoreEntry& e : entries) e.ResetRanks();
  const std::string payload = BuildPayload(entries, form);
  if (payload.empty()) return clSubmitStatus::kUnassembled;
  const bool posted = client.Post(submitUrl, payload, kScoreUserAgent);
  // Asked before the result of the post, so giving up is reported as cancelled and not as an
  // error.
  if (client.Cancelled()) return clSubmitStatus::kCancelled;
  if (!posted) return clSubmitStatus::kFailed;
  if (!ParseAnswer(client.Body(), static_cast<std::size_t>(client.BodyLength()), entries))
    return clSubmitStatus::kFailed;
  return clSubmitStatus::kDone;
}

std::vector<clScoreEntry> ReportEntries(const clStatistics& statistics, int page, int kind, const std::string& key,
                                        uint32_t hash) {
  const bool matching = kind == 2;
  std::vector<std::pair<int, int32_t>> sets;  // statistics set, category
  if (page == kSetAll || page == kSetClimb) sets.push_back({kSetClimb, kCategoryClimb});
  if (page == kSetAll || page == kSetNormal) {
    if (matching) {
      sets.push_back({kSetGuaranteed, kCategoryGuaranteed});
      sets.push_back({kSetRandom, kCategoryMatching});
    } else {
      sets.push_back({kSetNormal, kCategorySolitaire});
    }
  }
  if (page == kSetGuaranteed) sets.push_back({kSetGuaranteed, kCategoryGuaranteed});
  if (page == kSetRandom) sets.push_back({kSetRandom, kCategoryMatching});
  std::vector<clScoreEntry> entries;
  for (auto [set, category] : sets) {
    const clResultSet& s = statistics.Set(set);
    if (s.games <= 0) continue;
    clScoreEntry e;
    // Must precede SetFromSet, which reads the category to choose the score.
    e.SetGame(key, category, hash);
    e.SetFromSet(s);
    entries.push_back(e);
  }
  return entries;
}

clRankChoice ChooseRanks(const std::vector<clScoreEntry>& entries) {
  clRankChoice c;
  // Climb ranks are copied without comparison, even when 0.
  for (const clScoreEntry& e : entries) {
    if (e.display && e.category == kCategoryClimb) {
      c.overallRank = e.overallRank;
      c.overallTotal = e.overallTotal;
      c.bestRank = e.bestRank;
      c.bestTotal = e.bestTotal;
      c.overallSource = c.bestSource = kSourceClimb;
    }
  }
  // Separate passes make the result independent of how the kinds are ordered in the list. With
  // climb at 5 of 50, guaranteed at 3 of 20 and random at 3 of 40, guaranteed wins on rank, then
  // random on the larger total. A full tie keeps the earlier pass.
  for (const clScoreEntry& e : entries) {
    if (e.display && e.category == kCategoryGuaranteed) Apply(e, kSourceGuaranteed, c);
  }
  for (const clScoreEntry& e : entries) {
    if (e.display && (e.category == kCategoryMatching || e.category == kCategorySolitaire))
      Apply(e, kSourceNormal, c);
  }
  return c;
}

std::string GamePageName(const std::string& key, int page, int kind) {
  // The same reduction as in the entry lines, but without their cut to the line limit.
  const std::string k = ScoreKey(key);
  switch (page) {
    case kSetNormal: return k + (kind == 2 ? "_fixed_stats" : "_all_stats");
    case kSetGuaranteed: return k + "_fixed_stats";
    case kSetRandom: return k + "_random_stats";
    default: return k;
  }
}

std::string GamePageAddress(const std::string& scoresBaseUrl, const std::string& key, int page, int kind) {
  return scoresBaseUrl + "/" + GamePageName(key, page, kind) + ".html";
}

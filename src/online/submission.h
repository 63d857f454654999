#pragma once
// Sending score entries to the score service and reading its ranks back.
//
// The payload is text with lines ended by CR LF: first "TSLN 2.8," and the
// escaped name, location, e-mail and player followed by two empty fields,
// then one line per entry: key, category, wins, losses, score, time, best
// game, best score, best time, hash. The answer holds one line per entry,
// in order: empty (no ranks), or "rank,total,best rank,best total" with
// anything after the last number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/scoreentry.h"
#include "online/scoretext.h"

class clHttpClient;
class clStatistics;

constexpr const char* kScoreVersion = "TSLN 2.8";
constexpr const char* kScoreUserAgent = "TSLN 2.8";

// Who submits; the three texts of the online panel and the current player.
struct clScoreForm {
  std::string name, location, email, player;
};

// The payload; empty when the form lacks a name, location or e-mail or
// there are no entries. An entry line is at most 255 bytes, its key cut
// to fit.
std::string BuildPayload(const std::vector<clScoreEntry>& entries, const clScoreForm& form);

// Reads the ranks of the answer into the entries. False, and no entry
// changed, for a line without its end or without a comma after the first
// three numbers, or an answer with fewer lines than entries. Numbers out of
// bounds (rank below 0, total not above 0 or below the rank) are ignored.
bool ParseAnswer(const char* body, std::size_t length, std::vector<clScoreEntry>& entries);

enum class clSubmitStatus {
  kDone,         // every entry has the answer's ranks
  kUnassembled,  // "Unable to submit high scores."
  kFailed,       // "Error submitting high scores."
  kCancelled,    // the player gave up waiting
};

// The message shown for a status; empty for done and cancelled.
const char* SubmitMessage(clSubmitStatus status);

// Posts the entries (their ranks reset first) to `submitUrl` with the
// client's time-out and reads the ranks of the answer.
clSubmitStatus SubmitScores(std::vector<clScoreEntry>& entries, const clScoreForm& form, const std::string& submitUrl,
                            clHttpClient& client);

// The entries the statistics and results dialogs send for a page (0 all,
// 1 normal, 2 climb, 3 guaranteed, 4 random) and a kind (2 tile matching,
// 0 other games): climb, then guaranteed, then random or normal, each only
// when its set has games.
std::vector<clScoreEntry> ReportEntries(const clStatistics& statistics, int page, int kind, const std::string& key,
                                        uint32_t hash);

// The ranks the dialogs show after a submission.
struct clRankChoice {
  int32_t overallRank = 0, overallTotal = 0, bestRank = 0, bestTotal = 0;
  int overallSource = 1, bestSource = 1;
  bool Known() const { return overallTotal > 0 || bestTotal > 0; }
};
// Climb entries set both pairs (source 2); then guaranteed (source 3) and
// then normal or random entries (source 1) replace a pair when it has no
// rank yet, or theirs is a rank and lower, or equal with a larger total.
// Entries marked not for display take no part.
clRankChoice ChooseRanks(const std::vector<clScoreEntry>& entries);

// ---- score pages

// The page name of a game's scores for a dialog page and kind: the key
// alone for pages 0 and 2, "%s_fixed_stats" for guaranteed (and page 1 of
// tile matching), "%s_all_stats" for page 1 of other games,
// "%s_random_stats" for random.
std::string GamePageName(const std::string& key, int page, int kind);
// "%s/%s.html" of the score pages' base address and that page name.
std::string GamePageAddress(const std::string& scoresBaseUrl, const std::string& key, int page, int kind);

/*
 * Keeps submitted scores in SQLite and mirrors them in an in-memory ranking, from which a
 * submission's ranks are answered. Open creates the schema and fills the ranking from the table;
 * Submit writes the database first and the ranking after the commit, so the two agree. Standings
 * works out its ranks in SQL instead, so both must order standings alike. One mutex guards the
 * connection, the kept statements and the ranking: the public methods take it, the private ones
 * expect it to be held.
 */
#include "scored/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace scored {
namespace {

// IF NOT EXISTS lets this run at every Open, but it also leaves an existing table as it is: a
// column added here does not reach a database already made.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL,
  player TEXT NOT NULL,
  name TEXT NOT NULL,
  location TEXT NOT NULL,
  UNIQUE (email, player)
);
CREATE TABLE IF NOT EXISTS standings (
  player_id INTEGER NOT NULL REFERENCES players (id),
  game TEXT NOT NULL,
  category INTEGER NOT NULL,
  hash INTEGER NOT NULL,
  wins INTEGER NOT NULL,
  losses INTEGER NOT NULL,
  score INTEGER NOT NULL,
  time INTEGER NOT NULL,
  best_game INTEGER NOT NULL,
  best_score INTEGER NOT NULL,
  best_time INTEGER NOT NULL,
  time_key INTEGER NOT NULL,
  submitted INTEGER NOT NULL,
  PRIMARY KEY (player_id, game, category, hash)
);
CREATE INDEX IF NOT EXISTS standings_game ON standings (game, category, hash);
)";

// The conflict is found through the primary key, and the old row goes as a whole. Put binds the
// values by these parameter numbers.
constexpr const char* kPutStanding =
    "INSERT OR REPLACE INTO standings (player_id, game, category, hash, wins, losses, score, time, best_game, "
    "best_score, best_time, time_key, submitted) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
// A known player's row is updated, not replaced, so the id that the standings refer to stays the
// same. RETURNING yields the id for new and known players alike.
constexpr const char* kPutPlayer =
    "INSERT INTO players (email, player, name, location) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (email, player) DO UPDATE SET name = ?3, location = ?4 RETURNING id";

// Standings without a win come after every winner in time order.
constexpr int64_t kNoWinTime = 1LL << 40;

// A prepared statement: owned (finalised at the end), or one of the
// store's kept statements (reset at the end, ready for the next use).
class clStatement {
 public:
  clStatement(sqlite3* db, const char* sql) : owned_(true) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
  explicit clStatement(sqlite3_stmt* kept) : s_(kept) {}
  ~clStatement() {
    if (owned_) {
      // A kept statement is reset instead, so that the next use starts from its first row and no
      // old values stay bound.
      sqlite3_finalize(s_);
    } else if (s_) {
      sqlite3_reset(s_);
      sqlite3_clear_bindings(s_);
    }
  }
  clStatement(const clStatement&) = delete;
  clStatement& operator=(const clStatement&) = delete;
  bool Ok() const { return s_ != nullptr; }
  clStatement& Bind(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  clStatement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary such as LowerAscii's result may
    // be gone before the statement runs.
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  bool Row() { return s_ && sqlite3_step(s_) == SQLITE_ROW; }
  bool Done() { return s_ && sqlite3_step(s_) == SQLITE_DONE; }
  int64_t Int(int c) const { return sqlite3_column_int64(s_, c); }
  std::string Text(int c) const {
    const auto* t = sqlite3_column_text(s_, c);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s_, c)))
             : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
  bool owned_ = false;
};

std::string LowerAscii(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return s;
}

int64_t TimeKey(int32_t wins, int32_t time) { return wins > 0 ? time : kNoWinTime; }

}  // namespace

clScoreStore::~clScoreStore() { Close(); }

void clScoreStore::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Statements go first, because sqlite3_close refuses a connection that still has some.
  for (auto& [sql, statement] : kept_) sqlite3_finalize(statement);
  kept_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool clScoreStore::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

bool clScoreStore::Open(const std::string& path, std::string& error) {
  // Close locks the mutex itself, and std::mutex is not recursive, so this must come before the
  // lock below.
  Close();
  std::lock_guard<std::mutex> lock(mutex_);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a connection, which holds the message and has to be
    // closed.
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
  // The write-ahead log keeps readers and the writer apart; NORMAL syncs at
  // checkpoints, so a crash of the service loses nothing it answered.
  if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", error) ||
      !Exec(kSchema, error) || !LoadRanking(error)) {
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

// The map is keyed by the pointer, not the text, so callers must pass the same constant each time,
// as Put does. A failed prepare leaves null, which makes Row and Done return false, and is tried
// again at the next call.
sqlite3_stmt* clScoreStore::Kept(const char* sql) {
  sqlite3_stmt*& statement = kept_[sql];
  if (!statement) sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  return statement;
}

static clRankedStanding Ranked(int64_t player, const clSubmittedEntry& e) {
  return {player, e.wins, e.score, TimeKey(e.wins, e.time), e.bestScore, e.bestTime};
}

static clRanking::GroupKey GroupOf(const clSubmittedEntry& e) { return {e.game, e.category, e.hash}; }

bool clScoreStore::Put(int64_t player, const clSubmittedEntry& e, int64_t now) {
  clStatement put(Kept(kPutStanding));
  put.Bind(1, player).Bind(2, e.game).Bind(3, e.category).Bind(4, e.hash).Bind(5, e.wins).Bind(6, e.losses);
  put.Bind(7, e.score).Bind(8, e.time).Bind(9, e.bestGame).Bind(10, e.bestScore).Bind(11, e.bestTime);
  put.Bind(12, TimeKey(e.wins, e.time)).Bind(13, now);
  return put.Done();
}

bool clScoreStore::LoadRanking(std::string& error) {
  ranking_.Clear();
  clStatement all(db_,
                  "SELECT player_id, game, category, hash, wins, score, time_key, best_score, best_time FROM standings");
  if (!all.Ok()) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  while (all.Row()) {
    // The time key stays 64 bits wide, as the value for no win does not fit an int32_t.
    const clRankedStanding s{all.Int(0),
                             static_cast<int32_t>(all.Int(4)),
                             static_cast<int32_t>(all.Int(5)),
                             all.Int(6),
                             static_cast<int32_t>(all.Int(7)),
                             static_cast<int32_t>(all.Int(8))};
    ranking_.Put({all.Text(1), static_cast<int32_t>(all.Int(2)), static_cast<uint32_t>(all.Int(3))}, s);
  }
  return true;
}

bool clScoreStore::Submit(const clSubmission& s, int64_t now, std::vector<std::optional<clRanks>>& ranks,
                          std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  ranks.assign(s.entries.size(), std::nullopt);
  if (!db_) {
    error = "no database";
    return false;
  }
  // Takes the write lock at the start, waiting up to the 5000 ms set in Open, so that a busy
  // database shows before anything is written.
  if (!Exec("BEGIN IMMEDIATE", error)) return false;
  const auto fail = [&](const char* what) {
    // The message must be read before ROLLBACK, which would overwrite it.
    error = std::string(what) + ": " + sqlite3_errmsg(db_);
    std::string ignored;
    Exec("ROLLBACK", ignored);
    return false;
  };
  int64_t player = 0;
  {
    // Reset before COMMIT: a statement still stepping would keep it from
    // finishing.
    clStatement upsert(Kept(kPutPlayer));
    // The player name keeps its case: "Ann" and "ann" under one address are two players.
    upsert.Bind(1, LowerAscii(s.email)).Bind(2, s.player).Bind(3, s.name).Bind(4, s.location);
    if (!upsert.Row()) return fail("storing the player");
    player = upsert.Int(0);
  }
  for (const clSubmittedEntry& e : s.entries) {
    if (e.valid && !Put(player, e, now)) return fail("storing a standing");
  }
  if (!Exec("COMMIT", error)) return fail("committing");
  // Only what was committed enters the ranking.
  for (const clSubmittedEntry& e : s.entries) {
    if (e.valid) ranking_.Put(GroupOf(e), Ranked(player, e));
  }
  // Ranks are asked for in a loop of their own, once all valid entries are in the ranking, so the
  // first entry's ranks already take the later ones into account.
  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const clSubmittedEntry& e = s.entries[i];
    if (e.valid) ranks[i] = ranking_.RanksOf(GroupOf(e), Ranked(player, e));
  }
  return true;
}

std::vector<clGameSummary> clScoreStore::Games() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<clGameSummary> games;
  if (!db_) return games;
  clStatement q(db_,
                "SELECT game, category, COUNT(*), MAX(submitted) FROM standings GROUP BY game, category "
                "ORDER BY game, category");
  while (q.Row()) {
    const std::string game = q.Text(0);
    // Rows come ordered by game, so comparing with the last summary is enough. Counts add up over
    // the categories: 3 standings in one and 4 in another give 7, even if the same players hold
    // them.
    if (games.empty() || games.back().game != game) games.push_back({game, 0, 0, {}});
    clGameSummary& g = games.back();
    g.categories.push_back(static_cast<int32_t>(q.Int(1)));
    g.players += q.Int(2);
    g.latest = std::max(g.latest, q.Int(3));
  }
  return games;
}

// RANK leaves gaps after ties: of three standings with one hash, two equal and one behind them,
// the ranks are 1, 1 and 3. For the best game, standings without a win form a partition of their
// own, so they do not shift the winners' ranks.
std::vector<clStanding> clScoreStore::Standings(const std::string& game, int32_t category) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<clStanding> rows;
  if (!db_) return rows;
  // Ranks with window functions: equal standings share a rank.
  clStatement q(db_,
                "SELECT p.name, p.location, s.hash, s.wins, s.losses, s.score, s.time, s.best_game, s.best_score, "
                "s.best_time, s.submitted, "
                "RANK() OVER (PARTITION BY s.hash ORDER BY s.score DESC, s.wins DESC, s.time_key), "
                "CASE WHEN s.wins > 0 THEN RANK() OVER (PARTITION BY s.hash, s.wins > 0 "
                "ORDER BY s.best_score DESC, s.best_time) ELSE 0 END, "
                "COUNT(*) OVER (PARTITION BY s.hash) "
                "FROM standings s JOIN players p ON p.id = s.player_id "
                "WHERE s.game = ?1 AND s.category = ?2");
  q.Bind(1, game).Bind(2, category);
  std::vector<std::pair<int64_t, clStanding>> found;
  while (q.Row()) {
    clStanding r;
    r.name = q.Text(0);
    r.location = q.Text(1);
    r.hash = static_cast<uint32_t>(q.Int(2));
    r.wins = static_cast<int32_t>(q.Int(3));
    r.losses = static_cast<int32_t>(q.Int(4));
    r.score = static_cast<int32_t>(q.Int(5));
    r.time = static_cast<int32_t>(q.Int(6));
    r.bestGame = static_cast<int32_t>(q.Int(7));
    r.bestScore = static_cast<int32_t>(q.Int(8));
    r.bestTime = static_cast<int32_t>(q.Int(9));
    r.submitted = q.Int(10);
    r.rank = q.Int(11);
    r.bestRank = q.Int(12);
    // Column 13 is the number of standings with this hash, kept beside the row just for the sort
    // below.
    found.push_back({q.Int(13), r});
  }
  // The most played layout file first, then by hash; rank order inside.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    if (a.second.hash != b.second.hash) return a.second.hash < b.second.hash;
    return a.second.rank < b.second.rank;
  });
  for (auto& f : found) rows.push_back(std::move(f.second));
  return rows;
}

int64_t clScoreStore::StandingCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return 0;
  clStatement q(db_, "SELECT COUNT(*) FROM standings");
  return q.Row() ? q.Int(0) : 0;
}

}  // namespace scored

#pragma once
// Tagged board places, recorded moves and the move history with its redo
// region: every game type keeps its moves in a clMoveList.
#include <cstddef>
#include <cstdint>
#include <vector>

// A place on a board. Only the payload of the kind is meaningful.
struct clLocation {
  enum Kind : int32_t {
    kEmpty = 0,
    kFoundation = 1,  // pile, level
    kTableau = 2,     // column, row, extra (display level or layer, else 0)
    kFreeCell = 3,    // index
    kStock = 4,       // index (the editor: tile record number)
    kWaste = 5,       // index
    kPosition = 6,    // x, y, z: free board position
  };

  int32_t kind = kEmpty;
  int32_t n[3] = {0, 0, 0};
  double r[3] = {0.0, 0.0, 0.0};

  static clLocation Empty() { return {}; }
  static clLocation Foundation(int32_t pile, int32_t level) { return Ints(kFoundation, pile, level, 0); }
  static clLocation Tableau(int32_t column, int32_t row, int32_t extra = 0) {
    return Ints(kTableau, column, row, extra);
  }
  static clLocation FreeCell(int32_t index) { return Ints(kFreeCell, index, 0, 0); }
  static clLocation Stock(int32_t index) { return Ints(kStock, index, 0, 0); }
  static clLocation Waste(int32_t index) { return Ints(kWaste, index, 0, 0); }
  static clLocation Position(double x, double y, double z);

  int32_t Pile() const { return n[0]; }
  int32_t Level() const { return n[1]; }
  int32_t Column() const { return n[0]; }
  int32_t Row() const { return n[1]; }
  int32_t Extra() const { return n[2]; }
  int32_t Index() const { return n[0]; }
  double X() const { return r[0]; }
  double Y() const { return r[1]; }
  double Z() const { return r[2]; }

  // Same kind and the same payload; positions match within 0.001.
  bool operator==(const clLocation& other) const;

 private:
  static clLocation Ints(int32_t kind, int32_t a, int32_t b, int32_t c);
};

// One entry of a history. Neither isPair nor isMove: a mark whose meaning
// the family defines (the shuffle mark).
struct clMove {
  bool isPair = false;
  int32_t tileA = 0;
  int32_t tileB = 0;
  bool isMove = false;
  int32_t moveId = 0;
  clLocation from;
  clLocation to;

  bool IsMark() const { return !isPair && !isMove; }

  // A move of tile `id` (with whatever lies on it) from one place to another.
  static clMove Of(int32_t id, const clLocation& from, const clLocation& to) {
    clMove m;
    m.isMove = true;
    m.moveId = id;
    m.from = from;
    m.to = to;
    return m;
  }
};

// The move history. Records at indices >= Position() are the redo region;
// repeating the step it holds keeps the rest of it.
class clMoveList {
 public:
  static constexpr std::size_t kGrowth = 4096;

  clMoveList();

  void AppendMove(int32_t moveId, const clLocation& from, const clLocation& to);
  void AppendPlace(const clLocation& place);
  void AppendPair(int32_t tileA, int32_t tileB);
  void AppendMark();

  void Empty() { position_ = end_ = 0; }
  // The move to undo, or nullptr at the start.
  const clMove* StepBack();
  // The move to redo, or nullptr at the end.
  const clMove* StepForward();
  void CopyFrom(const clMoveList& other);
  // A loaded game sets how many of its recorded moves are applied; clamped
  // to End().
  void SetPosition(std::size_t position) { position_ = position < end_ ? position : end_; }

  std::size_t Position() const { return position_; }
  std::size_t End() const { return end_; }
  std::size_t Capacity() const { return records_.size(); }
  const clMove& At(std::size_t index) const { return records_[index]; }

 private:
  // Makes room at position_; when growing fails the list is emptied, so the
  // new record becomes its first.
  void MakeRoom();
  // Records `move` unless it repeats the record at position_ (`same`).
  template <typename Same>
  void Append(const clMove& move, Same same);

  std::vector<clMove> records_;
  std::size_t end_ = 0;
  std::size_t position_ = 0;
};

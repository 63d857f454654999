#pragma once
// clTextBuffer: one owned text that grows to exactly what it must hold.
#include <cstddef>

class clTextBuffer {
 public:
  clTextBuffer() = default;
  ~clTextBuffer() { Free(); }
  clTextBuffer(const clTextBuffer&) = delete;
  clTextBuffer& operator=(const clTextBuffer&) = delete;

  // Null: the buffer keeps its block and holds the empty text.
  void Assign(const char* text);
  // Nothing for null or empty text; the old contents stay on growth.
  void Append(const char* text);
  // Never null: "" without a buffer.
  const char* Text() const { return text_ ? text_ : ""; }
  std::size_t Length() const { return length_; }
  std::size_t Capacity() const { return capacity_; }
  // True when a buffer exists and holds nothing.
  bool HasEmptyText() const { return text_ != nullptr && length_ == 0; }
  void Free();

 private:
  // Makes room for `length` bytes plus the terminator, keeping contents.
  void Reserve(std::size_t length);

  char* text_ = nullptr;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
};

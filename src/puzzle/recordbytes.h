#pragma once
// Little-endian 32-bit values over a byte buffer: how a puzzle's saved move
// records are read and written. The saved-file frame hands the family a
// reader placed at the record and a buffer to append to.
#include <cstddef>
#include <cstdint>
#include <vector>

class clByteReader {
 public:
  clByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // False at the end of the buffer; the cursor then stays where it was.
  bool ReadInt32(int32_t& value);

  std::size_t Offset() const { return offset_; }
  std::size_t Remaining() const { return size_ - offset_; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

void AppendInt32(std::vector<uint8_t>& out, int32_t value);

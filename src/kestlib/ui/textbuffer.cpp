/*
 * Keeps one heap block that is replaced by a larger one when the text no longer fits.
 */
#include "kestlib/ui/textbuffer.h"

#include <cstring>

void clTextBuffer::Reserve(std::size_t length) {
  if (text_ && length + 1 <= capacity_) return;
  char* grown = new char[length + 1];
  // Copies length_ + 1 bytes so the terminator moves too; capacity_ counts it, so 5 characters
  // need a block of 6.
  if (text_) std::memcpy(grown, text_, length_ + 1);
  else grown[0] = 0;
  delete[] text_;
  text_ = grown;
  capacity_ = length + 1;
}

void clTextBuffer::Assign(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  Reserve(n);
  if (n) std::memcpy(text_, text, n);
  text_[n] = 0;
  length_ = n;
}

void clTextBuffer::Append(const char* text) {
  if (!text || !*text) return;
  const std::size_t n = std::strlen(text);
  Reserve(length_ + n);
  std::memcpy(text_ + length_, text, n + 1);
  length_ += n;
}

void clTextBuffer::Free() {
  delete[] text_;
  text_ = nullptr;
  length_ = 0;
  capacity_ = 0;
}

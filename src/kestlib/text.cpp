/*
 * Cuts, copies, formats and compares text byte by byte, with CopyText leaning on Truncate for a
 * length that leaves room for the terminator.
 */
#include "kestlib/text.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace kest {

std::string Truncate(std::string_view text, std::size_t capacity) {
  if (capacity == 0) return {};
  std::size_t n = text.size();
  if (n <= capacity - 1) return std::string(text);
  // With capacity 3 and the three bytes of "aé", n starts at 2 on the second byte of é, steps back
  // to 1, and "a" remains.
  n = capacity - 1;
  // Step back over continuation bytes so the last character stays whole.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n));
}

void CopyText(char* buffer, std::size_t capacity, std::string_view text) {
  if (capacity == 0) return;
  std::string t = Truncate(text, capacity);
  std::memcpy(buffer, t.data(), t.size());
  buffer[t.size()] = '\0';
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The measuring pass uses up its argument list, so it gets the copy and the writing pass the
  // original.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n));
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter where char is signed: tolower does not accept the negative values that
    // bytes above 127 would become.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace kest

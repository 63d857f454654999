#pragma once
// Small text helpers for the fixed text budgets the program works with.
#include <cstddef>
#include <string>
#include <string_view>

namespace kest {

// A buffer of `capacity` bytes keeps at most capacity - 1 of them; the cut
// never splits a UTF-8 sequence.
std::string Truncate(std::string_view text, std::size_t capacity);

// Copies into a fixed char buffer with the same rule, always zero-terminated.
void CopyText(char* buffer, std::size_t capacity, std::string_view text);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace kest

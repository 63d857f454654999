#pragma once
// The 31-multiplier hashes that identify games and layouts in results and
// score submissions: h = h * 31 + byte over unsigned bytes in 32 bits, and a
// result of 0 becomes 1, so 0 always means "nothing to hash".
#include <cstdint>
#include <string>
#include <string_view>

uint32_t StringHash(std::string_view text);
// No text at all hashes to 0.
uint32_t StringHash(const char* text);
// The bytes of a file; 0 when it cannot be read.
uint32_t FileHash(const std::string& path);

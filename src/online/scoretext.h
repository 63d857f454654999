#pragma once
// The texts of score submissions and rank displays.
#include <cstdint>
#include <string>
#include <string_view>

// The letters and digits of a text, in order, lower-cased, at most 255.
std::string ScoreKey(std::string_view text);

// A comma or backslash gets a backslash in front; the result is at most
// 254 bytes, cut before an escape pair or a UTF-8 sequence would be split
// (a lone backslash at the end would escape the field's comma).
std::string EscapeField(std::string_view text);

// "1st", "2nd", "3rd", "4th", "11th", "21st", "111th".
std::string Ordinal(int32_t n);

// Rank sources: 1 the normal or random set, 2 climb mode, 3 guaranteed.
constexpr int kSourceNormal = 1;
constexpr int kSourceClimb = 2;
constexpr int kSourceGuaranteed = 3;

// "<label>: [unranked]" for rank 0, else "<label>: 3rd of 40" with " (+)"
// for climb and " (*)" for guaranteed sources.
std::string RankText(const char* label, int32_t rank, int32_t total, int source);

// A rank column of the high scores list: "-" before any submission,
// "[unranked]" for rank 0, else "3rd of 40".
std::string RankCell(bool submitted, int32_t rank, int32_t total);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sheetlark {

// The texts below are the recorder's 8-bit texts, not yet UTF-8 (see DisplayText.h).

// signed decimal, no plus sign, no leading zeros
std::string NumberText(std::int32_t n);

// 0 gives offText, 1 gives onText, any other value its decimal
std::string SwitchText(std::int32_t value, std::string_view offText, std::string_view onText);

// a level stored around 20: 20 is "0 dB", 21 "+1 dB", 19 "-1 dB"
std::string GainText(std::int16_t value);

// value - centre with "+" when value is above centre, then suffix
std::string OffsetText(std::int32_t value, std::int32_t centre, std::string_view suffix);

// table[value - base] when low <= value <= high, otherwise "[value]?"; never reads outside table
std::string TableText(std::int32_t value, std::span<const std::string_view> table, std::int32_t low, std::int32_t high,
    std::int32_t base);

// TableText over the whole table, codes counting from 0
std::string NameText(std::int32_t value, std::span<const std::string_view> table);

// the last width characters of width zeros followed by NumberText(n): 7 -> "007", 1234 -> "234"
std::string ZeroPadText(std::int32_t n, std::int32_t width);

// the bytes of field before its first zero byte, at most n
std::string CharsToText(std::span<const std::uint8_t> field, std::size_t n);

// the low bytes of the little-endian words of field before its first zero word, at most n words;
// a word whose low byte is 0 but high byte is not contributes a zero character
std::string WordsToText(std::span<const std::uint8_t> field, std::size_t n);

} // namespace sheetlark

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/ValueText.h"

#include <algorithm>

#include "device/Endian.h"

namespace sheetlark {

namespace {

// Differences are taken in 64 bits so that no pair of 32-bit arguments can overflow.
std::string SignedText(std::int64_t n)
{
    return std::to_string(n);
}

std::string BracketedText(std::int32_t value)
{
    const std::string number = NumberText(value);
    std::string text;
    text.reserve(number.size() + 3);
    text.append("[").append(number).append("]?");
    return text;
}

} // namespace

std::string NumberText(std::int32_t n)
{
    return SignedText(n);
}

std::string SwitchText(std::int32_t value, std::string_view offText, std::string_view onText)
{
    if (value == 0)
        return std::string(offText);
    if (value == 1)
        return std::string(onText);
    return NumberText(value);
}

std::string GainText(std::int16_t value)
{
    // The recorder stores these levels around 20, which is 0 dB.
    constexpr std::int32_t kGainCentre = 20;
    return OffsetText(value, kGainCentre, " dB");
}

std::string OffsetText(std::int32_t value, std::int32_t centre, std::string_view suffix)
{
    const std::int64_t difference = std::int64_t {value} - centre;
    std::string text = value > centre ? "+" : "";
    text += SignedText(difference);
    text += suffix;
    return text;
}

std::string TableText(
    std::int32_t value, std::span<const std::string_view> table, std::int32_t low, std::int32_t high, std::int32_t base)
{
    if (value < low || value > high)
        return BracketedText(value);
    // Bounds come from the caller; a value they accept must still select an entry of this table.
    const std::int64_t index = std::int64_t {value} - base;
    if (index < 0 || index >= static_cast<std::int64_t>(table.size()))
        return BracketedText(value);
    return std::string(table[static_cast<std::size_t>(index)]);
}

std::string NameText(std::int32_t value, std::span<const std::string_view> table)
{
    if (table.empty())
        return BracketedText(value);
    return TableText(value, table, 0, static_cast<std::int32_t>(table.size() - 1), 0);
}

std::string ZeroPadText(std::int32_t n, std::int32_t width)
{
    if (width < 1)
        return {};
    const auto size = static_cast<std::size_t>(width);
    const std::string padded = std::string(size, '0') + NumberText(n);
    return padded.substr(padded.size() - size);
}

std::string CharsToText(std::span<const std::uint8_t> field, std::size_t n)
{
    const auto chars = field.first(std::min(n, field.size()));
    const auto end = std::find(chars.begin(), chars.end(), std::uint8_t {0});
    return std::string(chars.begin(), end);
}

std::string WordsToText(std::span<const std::uint8_t> field, std::size_t n)
{
    const std::size_t words = std::min(n, field.size() / 2);
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        // Only a whole zero word ends the name; a zero low byte alone is kept as a character.
        if (LittleEndianWord(field, i) == 0)
            break;
        text += static_cast<char>(field[2 * i]);
    }
    return text;
}

} // namespace sheetlark

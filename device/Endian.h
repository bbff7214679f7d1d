// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace sheetlark {

// The recorder writes 16-bit words little-endian, low byte first, whatever the host's byte order.
constexpr std::uint16_t LittleEndianWord(std::span<const std::uint8_t> bytes, std::size_t wordIndex)
{
    const std::size_t at = 2 * wordIndex;
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Every word of a patch record is a signed 16-bit number, widened by sign extension.
constexpr std::int32_t SignedWord(std::uint16_t word)
{
    return static_cast<std::int16_t>(word);
}

} // namespace sheetlark

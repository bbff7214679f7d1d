// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sheetlark {

// "--bank GT" and "--bank=GT" both give "GT", stepping i past a separate value; nothing when args[i]
// is not this option. missing is set when the option ends the arguments without its value.
std::optional<std::string_view> OptionValue(
    std::span<const std::string_view> args, std::size_t& i, std::string_view option, bool& missing);

// The bank a tab caption names (GT, MC, LN, EX, MTK, and MT as the sheets call the fifth), in any
// letter case: its tab index.
std::optional<int> BankOfCaption(std::string_view name);

// A decimal number from 1, nothing else.
std::optional<int> PositiveNumber(std::string_view text);

// What is wrong with a choice of --bank and --patch ("--patch needs --bank", "bank LN has patches 1
// to 10"), or nothing.
std::optional<std::string> PatchChoiceProblem(std::optional<int> bank, std::optional<int> number);

} // namespace sheetlark

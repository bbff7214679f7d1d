// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandOptions.h"

#include <charconv>
#include <strings.h>

#include "device/EffectsFile.h"

namespace sheetlark {

using namespace effects_layout;

std::optional<std::string_view> OptionValue(
    std::span<const std::string_view> args, std::size_t& i, std::string_view option, bool& missing)
{
    const std::string_view arg = args[i];
    if (arg == option) {
        if (i + 1 >= args.size()) {
            missing = true;
            return std::string_view();
        }
        return args[++i];
    }
    if (arg.size() > option.size() && arg.substr(0, option.size()) == option && arg[option.size()] == '=')
        return arg.substr(option.size() + 1);
    return std::nullopt;
}

std::optional<int> BankOfCaption(std::string_view name)
{
    // The sheets call the MTK bank "MT", so that name is taken as well.
    if (name.size() == 2 && ::strncasecmp(name.data(), "MT", 2) == 0)
        return kBankCount - 1;
    for (std::size_t b = 0; b < kBankCaptions.size(); ++b) {
        const std::string_view caption = kBankCaptions[b];
        if (name.size() == caption.size() && ::strncasecmp(name.data(), caption.data(), caption.size()) == 0)
            return static_cast<int>(b);
    }
    return std::nullopt;
}

std::optional<int> PositiveNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

std::optional<std::string> PatchChoiceProblem(std::optional<int> bank, std::optional<int> number)
{
    if (number && !bank)
        return "--patch needs --bank";
    if (number && bank) {
        const int count = kPatchCounts[static_cast<std::size_t>(*bank)];
        if (*number > count)
            return "bank " + std::string(kBankCaptions[static_cast<std::size_t>(*bank)]) + " has patches 1 to "
                + std::to_string(count);
    }
    return std::nullopt;
}

} // namespace sheetlark

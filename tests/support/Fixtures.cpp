// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Fixtures.h"

#include <array>
#include <fstream>
#include <random>
#include <stdexcept>

namespace sheetlark::testing {

namespace fs = std::filesystem;
using namespace effects_layout;

PatchBanks EmptyBanks()
{
    PatchBanks banks;
    for (int b = 0; b < kBankCount; ++b)
        banks[static_cast<std::size_t>(b)].resize(static_cast<std::size_t>(kPatchCounts[static_cast<std::size_t>(b)]));
    return banks;
}

std::string EscapeMountText(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case ' ':
            escaped += "\\040";
            break;
        case '\t':
            escaped += "\\011";
            break;
        case '\n':
            escaped += "\\012";
            break;
        case '\\':
            escaped += "\\134";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

TempDir::TempDir()
{
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = base / ("sheetlark-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace sheetlark::testing

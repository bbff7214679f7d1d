#pragma once

#include <array>
#include <string_view>

namespace sheetlark {

// The names the recorder shows for its stored codes; entry 0 first. Exact texts, blanks included.

inline constexpr std::array<std::string_view, 3> AlgorithmNames = {"COSM GTR AMP", "VOCAL MULTI", "MSTR TOOL KIT"};
// ... the helper fills in the other twelve tables
inline constexpr std::array<std::string_view, 5> BankNames = {"GT", "MC", "LN", "EX", "MT"};

} // namespace sheetlark

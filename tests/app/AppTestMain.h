// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace sheetlark::testing {

// A facility the tests of a program need (root, a mount), checked by the test main before any test
// runs: missing gives the reason the tests cannot run here, or an empty text. Declare one at
// namespace scope:
//   const TestPrecondition kNeedsRoot([] { return ::geteuid() == 0 ? "" : "needs root"; });
class TestPrecondition {
public:
    explicit TestPrecondition(std::function<std::string()> missing);
};

} // namespace sheetlark::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sheetlark {

// Shows the busy cursor over the whole application while it lives; the cursor comes back on every
// way out of the scope, an exception included.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace sheetlark

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace sheetlark::bench {

// Ends the process once `window` is shown and idle: after its first paint and its first activation,
// when the posted events queued by then (the window's own deferred start-up work among them) have
// been delivered and a zero timer fires. At that moment it writes the CLOCK_MONOTONIC time in
// nanoseconds on standard output, for the runner that started the process, and exits with status 0
// without tearing anything down. A window that is not shown and idle within 20 seconds ends the
// process with status 3.
void ExitWhenShownAndIdle(QWidget& window);

} // namespace sheetlark::bench

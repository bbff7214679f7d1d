// SPDX-License-Identifier: GPL-3.0-or-later
// make-history-store ROOT CARD COUNT: a snapshot store of COUNT snapshots of one card, each differing
// from the one before in a few patches, and the card itself as the newest one left it; for the
// `sheetlark-snapshot log` rows of bench/run-bench.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/HistoryStates.h"
#include "device/LinuxDrives.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: make-history-store ROOT CARD COUNT\n", stderr);
        return 2;
    }
    try {
        // Kept under the key sheetlark-snapshot gives the card, so that its log reads them.
        sheetlark::LinuxDrives drives;
        sheetlark::bench::WriteStore(sheetlark::bench::GeneratedStates(std::atoi(argv[3])), argv[1], argv[2], drives);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-history-store: %s\n", error.what());
        return 1;
    }
    return 0;
}

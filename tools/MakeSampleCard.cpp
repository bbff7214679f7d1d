// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the sample card (ROLAND/BR0/Effects3.br1 and SONGINF2.BR0) below the folder given.
#include <cstdio>
#include <exception>

#include "tools/SampleCard.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sample-card FOLDER\n");
        return 2;
    }
    try {
        sheetlark::sample_card::WriteSampleCard(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-sample-card: %s\n", error.what());
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sheetlark {

// A patch sheet as data: what each line of the sheet says, without the layout of the lines. The text
// sheet, the JSON and the CSV are all written from it. Every text is UTF-8 as the sheet shows it.

// One parameter of a block: "  Volume: 50" has the name "Volume" and the value "50".
struct SheetParameter {
    std::string name;
    std::optional<std::string> value; // unit included ("300 ms"); none for a line of a name alone ("Unknown Effect")
};

// A block of the sheet: its heading ("Preamp: JC-120", "Input:") and the parameters below it.
struct SheetBlock {
    std::string name; // "Preamp", "4-band Equalizer"
    // "On", "Off", a type name, a delay mode or the decimal of a switch word that is neither 0 nor 1;
    // none for the blocks that have no switch ("Input:", "Mixer:", "Output:").
    std::optional<std::string> state;
    std::vector<SheetParameter> parameters;
    // The recorder program writes one heading with no blank between its colon and the state.
    bool blankBeforeState = true;
};

// The head of a sheet: which patch, its name, the song and folder it was read with, its algorithm.
struct SheetHead {
    int bank = 0; // as PatchPosition
    int number = 1;
    std::string name;
    std::string song;
    std::string folder;
    std::int32_t algorithmCode = 0;
    std::optional<std::string> algorithm; // none for a code that has no sheet
};

struct StructuredSheet {
    SheetHead head;
    std::vector<SheetBlock> blocks; // empty for an algorithm that has no sheet
};

} // namespace sheetlark

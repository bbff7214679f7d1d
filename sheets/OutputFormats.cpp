// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/OutputFormats.h"

#include <array>

#include "sheets/SheetsCsv.h"
#include "sheets/SheetsJson.h"

namespace sheetlark {

namespace {

constexpr std::array kOutputFormats = {
    OutputFormat {"text", "Patch sheets", ".txt", "text/plain;charset=utf-8", SheetsDocumentText},
    OutputFormat {"json", "JSON", ".json", "application/json", SheetsJsonText},
    OutputFormat {"csv", "CSV", ".csv", "text/csv;charset=utf-8", SheetsCsvText},
};

} // namespace

std::span<const OutputFormat> OutputFormats()
{
    return kOutputFormats;
}

const OutputFormat* OutputFormatOf(std::string_view id)
{
    for (const OutputFormat& format : kOutputFormats) {
        if (format.id == id)
            return &format;
    }
    return nullptr;
}

} // namespace sheetlark

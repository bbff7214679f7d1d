// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace sheetlark {

// The names the recorder shows for its stored codes; entry 0 first. Exact texts, blanks included.

inline constexpr std::array<std::string_view, 3> kAlgorithmNames = {"COSM GTR AMP", "VOCAL MULTI", "MSTR TOOL KIT"};

inline constexpr std::array<std::string_view, 4> kTremoloPanModes = {"TRM-TRI", "TRM-SQR", "PAN-TRI", "PAN-SQR"};

inline constexpr std::array<std::string_view, 5> kCosmFxTypes
    = {"Compressor", "Chorus", "Flanger", "Phaser", "Tremolo/Pan"};

inline constexpr std::array<std::string_view, 13> kPreampTypes = {"JC-120", "CLEAN", "CRUNCH", "MATCH", "VO DRV",
    "BLUES", "BG LEAD", "MS(1)", "MS(2)", "MS(1+2)", "SLDN", "METAL", "METAL D"};

// The lower-case names are the recorder's own speaker models, distinct from the upper-case ones.
inline constexpr std::array<std::string_view, 14> kSpeakerTypes = {"SMALL", "MIDDLE", "JC-120", "TWIN", "twin", "MATCH",
    "match", "VO DRV", "vo drv", "BG STK", "bg stk", "MS STK", "ms stk", "METAL"};

inline constexpr std::array<std::string_view, 21> kEqFrequencies = {"100 Hz", "125 Hz", "160 Hz", "200 Hz", "250 Hz",
    "315 Hz", "400 Hz", "500 Hz", "630 Hz", "800 Hz", "1.0 kHz", "1.25 kHz", "1.6 kHz", "2.0 kHz", "2.5 kHz",
    "3.15 kHz", "4.0 kHz", "5.0 kHz", "6.3 kHz", "8.0 kHz", "10.0 kHz"};

inline constexpr std::array<std::string_view, 11> kEnhancerFrequencies = {"1.00 kHz", "1.25 kHz", "1.60 kHz",
    "2.00 kHz", "2.50 kHz", "3.15 kHz", "4.00 kHz", "5.00 kHz", "6.30 kHz", "8.00 kHz", "10.0 kHz"};

// In Hz. The recorder stores codes 2 to 32 for 20 Hz to 630 Hz; the last two entries are never shown.
inline constexpr std::array<std::string_view, 35> kSplitLowFrequencies = {"?", "?", "20", "22", "25", "28", "32", "36",
    "40", "45", "50", "56", "63", "71", "80", "90", "100", "112", "125", "140", "160", "180", "200", "224", "250",
    "280", "315", "355", "400", "450", "500", "560", "630", "710", "800"};

// In kHz. The recorder stores codes 40 to 60 for these entries.
inline constexpr std::array<std::string_view, 21> kSplitHighFrequencies = {"1.6", "1.8", "2.0", "2.24", "2.5", "2.8",
    "3.15", "3.55", "4.0", "4.5", "5.0", "5.6", "6.3", "7.1", "8.0", "9.0", "10.0", "11.2", "12.5", "14.0", "16.0"};

inline constexpr std::array<std::string_view, 14> kCompressionRatios = {"1:1.00", "1:1.12", "1:1.25", "1:1.40",
    "1:1.60", "1:1.80", "1:2.00", "1:2.50", "1:3.20", "1:4.00", "1:5.60", "1:8.00", "1:16.0", "1: INF"};

// In ms: entry i is the whole-number part of 50 * 10^(i / 50).
inline constexpr std::array<std::string_view, 101> kReleaseTimes
    = {"50", "52", "54", "57", "60", "62", "65", "69", "72", "75", //
        "79", "82", "86", "90", "95", "99", "104", "109", "114", "119", //
        "125", "131", "137", "144", "150", "158", "165", "173", "181", "190", //
        "199", "208", "218", "228", "239", "250", "262", "274", "287", "301", //
        "315", "330", "345", "362", "379", "397", "415", "435", "456", "477", //
        "500", "523", "548", "574", "601", "629", "659", "690", "722", "756", //
        "792", "829", "868", "909", "952", "997", "1044", "1093", "1145", "1199", //
        "1255", "1315", "1377", "1442", "1509", "1581", "1655", "1733", "1815", "1900", //
        "1990", "2084", "2182", "2285", "2393", "2505", "2624", "2747", "2877", "3012", //
        "3154", "3303", "3459", "3622", "3792", "3971", "4158", "4354", "4560", "4774", //
        "5000"};

inline constexpr std::array<std::string_view, 6> kEqQValues = {"0.5", "1", "2", "4", "8", "16"};

// The fifth bank's caption is MTK (effects_layout::kBankCaptions); its short name on the sheet is MT.
inline constexpr std::array<std::string_view, 5> kBankNames = {"GT", "MC", "LN", "EX", "MT"};

} // namespace sheetlark

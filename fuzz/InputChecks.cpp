// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/InputChecks.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>
#include <vector>

#include "device/CardFiles.h"
#include "device/EffectsFile.h"
#include "device/LinuxDrives.h"
#include "device/SongInfo.h"
#include "fuzz/DriveTreeText.h"
#include <nlohmann/json.hpp>

#include "sheets/FileSheets.h"
#include "sheets/PatchSheet.h"
#include "sheets/SheetsCsv.h"
#include "sheets/SheetsJson.h"
#include "sheets/ValueTables.h"

namespace sheetlark::fuzzing {

namespace fs = std::filesystem;
using namespace effects_layout;

namespace {

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0; // 0: no valid UTF-8 sequence starts here
};

struct Lead {
    std::size_t length = 0; // 0: no sequence starts with this byte
    char32_t bits = 0;
    char32_t minimum = 0; // the smallest code point a sequence of this length may encode
};

// Lead bytes 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above only values past
// U+10FFFF. They therefore start nothing, like the continuation bytes 0x80 to 0xBF.
Lead LeadOf(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, byte & 0x1Fu, 0x80};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {3, byte & 0x0Fu, 0x800};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {4, byte & 0x07u, 0x10000};
    return {};
}

// One UTF-8 sequence as RFC 3629 allows it: no overlong forms, no surrogates, nothing above U+10FFFF.
// Written apart from the converters under test, so that it does not share their mistakes.
CodePoint DecodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (byte(0) < 0x80)
        return {byte(0), 1};
    const Lead lead = LeadOf(byte(0));
    // A sequence cut short by the end of text is refused before any byte past it is read.
    if (lead.length == 0 || text.size() - at < lead.length)
        return {};
    char32_t value = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        // Each continuation adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    // E0 80 80 decodes to 0, below 0x800, and is refused as overlong; ED A0 80 gives 0xD800, a
    // surrogate.
    if (value < lead.minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, lead.length};
}

// This covers the C0 controls including tab and newline, DEL with the C1 controls, and the line
// and paragraph separators: anything that would break a one-line row or act as a control.
bool BreaksOrControls(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

std::string Hex(unsigned value)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    // The do-while makes zero still print as "0"; digits are prepended, so 0x2028 comes out as
    // "2028".
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

std::string TwoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string Where(int bank, int number)
{
    // bank indexes kBankCaptions directly, so callers pass only banks below kBankCount.
    return std::string(kBankCaptions[static_cast<std::size_t>(bank)]) + " " + std::to_string(number);
}

std::optional<std::string> LinesProblem(const SheetLines& lines, const std::string& where)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto problem = LineProblem(lines[i]))
            return where + ", line " + std::to_string(i + 1) + ": " + *problem;
    }
    return std::nullopt;
}

// What the sheets of this input take from the effects file's head: the song record and the path.
struct HeadContext {
    SongInfo song {};
    std::string fileName;
};

// The head's first eight bytes are the song record. The rest is a path that ends at its first NUL,
// or at the end of the head when there is none, and it is given a leading slash.
HeadContext ContextFromHead(const EffectsHeader& head)
{
    constexpr std::size_t kSongBytes = 8;
    HeadContext context;
    std::copy_n(head.begin(), kSongBytes, context.song.begin());
    const auto path = std::span(head).subspan(kSongBytes);
    context.fileName = "/" + std::string(path.begin(), std::find(path.begin(), path.end(), std::uint8_t {0}));
    return context;
}

std::optional<std::string> PatchProblem(int bank, int number, const PatchRecord& record, const HeadContext& head)
{
    const std::string where = Where(bank, number);
    const SheetLines lines = PatchSheetLines(SheetContext {bank, number, head.song, head.fileName}, record);
    // A short sheet is reported before lines[0] is read below.
    if (lines.size() < 7)
        return where + ": a sheet of " + std::to_string(lines.size()) + " lines";
    if (auto problem = LinesProblem(lines, where))
        return problem;

    const std::string row = PatchListRow(number, record);
    if (auto problem = LineProblem(row))
        return where + ", list row: " + *problem;
    // The list row and the sheet's first line show the same name.
    const std::string rowNumber = std::string(number < 10 ? "00" : "0") + std::to_string(number) + "  ";
    if (!row.starts_with(rowNumber))
        return where + ": list row '" + row + "'";
    // For patch 7 the sheet's first line must be "Patch: ", the bank name, "07:" and then the rest
    // of the list row after "007  ".
    const std::string patchLine = "Patch: " + std::string(kBankNames[static_cast<std::size_t>(bank)])
        + TwoDigits(number) + ":" + row.substr(rowNumber.size());
    if (lines[0] != patchLine)
        return where + ": sheet names '" + lines[0] + "', list row '" + row + "'";
    return std::nullopt;
}

bool WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool FreshFolder(const fs::path& folder)
{
    std::error_code error;
    // A failed removal shows up below, because create_directories then returns false for the
    // folder still there.
    fs::remove_all(folder, error);
    return fs::create_directories(folder, error) && !error;
}

// The loader reading the bytes from a file must do what SongInfoFromBytes does with them, into blocks
// that held something before (earlier contents stay where a short file does not reach).
std::optional<std::string> SongReadBackProblem(std::span<const std::uint8_t> file, const fs::path& scratch)
{
    if (!FreshFolder(scratch))
        return "cannot make " + scratch.string();
    // FAT cards keep either letter case.
    const char* name = file.size() % 2 == 0 ? kSongInfoFileName : "songinf2.br0";
    if (!WriteBytes(scratch / name, file))
        return "cannot write the song file below " + scratch.string();

    SongInfoHead head {};
    SongInfo info {};
    // Both outputs and their expectations start from the same 0x5A pattern, so bytes the loader
    // leaves alone must match bytes the expectation leaves alone.
    head.fill(0x5A);
    info.fill(0x5A);
    SongInfoHead expectedHead = head;
    SongInfo expectedInfo = info;
    // Only the song file exists in the scratch folder; ReadSongInfo is handed an Effects3.br1 path
    // there and must reach the song file beside it.
    if (!ReadSongInfo((scratch / "Effects3.br1").string(), head, info))
        return "ReadSongInfo could not open the song file";
    // The expectation blanks the first kBlankedBytes to spaces before the bytes are applied.
    std::fill_n(expectedInfo.begin(), song_layout::kBlankedBytes, static_cast<std::uint8_t>(' '));
    // Only the head and one record's worth of bytes go in, so a longer file must read the same as
    // that prefix.
    SongInfoFromBytes(file.first(std::min(file.size(), song_layout::kHeadSize + song_layout::kRecordSize)),
        expectedHead, expectedInfo);
    if (head != expectedHead || info != expectedInfo)
        return "ReadSongInfo and SongInfoFromBytes disagree";
    return std::nullopt;
}

constexpr std::string_view kStandInLabelPrefix = "sd";

// The volume probes: a mount point answers when its length is even; a node whose name begins with
// "sd" carries that name as its label.
VolumeProbes StandInProbes()
{
    // Outcomes follow from names alone, so the fuzzed tree decides them without real devices:
    // "/mnt/abc" answers and "/mnt/ab" does not.
    return VolumeProbes {[](const std::string& mountPoint) { return mountPoint.size() % 2 == 0; },
        [](const std::string& node) -> std::optional<std::string> {
            // Only the node's last name counts: /dev/sdb1 gives the label "sdb1", and /dev/mmcblk0
            // gives none.
            const std::string name = fs::path(node).filename().native();
            if (!name.starts_with(kStandInLabelPrefix))
                return std::nullopt;
            return name;
        }};
}

std::optional<std::string> DriveProblem(LinuxDrives& drives, const std::string& drive, std::size_t inputSize)
{
    // Every listed drive must be an absolute path other than the root.
    if (drive.empty() || drive.front() != '/' || drive == "/")
        return "a drive named '" + drive + "'";
    if (!drives.IsDrive(drive))
        return "'" + drive + "' is listed among the drives but is no drive";
    // These answers are not checked; the calls only have to run on the fuzzed tree.
    drives.DriveAnswers(drive);
    drives.DriveRemovable(drive);
    // A label is decoded from the input, where an escape takes more bytes than the byte it stands for.
    const std::optional<std::string> label = drives.VolumeLabelOf(drive);
    if (label && label->size() > inputSize)
        return "'" + drive + "' has a label of " + std::to_string(label->size()) + " bytes from "
            + std::to_string(inputSize) + " bytes of input";
    return std::nullopt;
}

std::optional<std::string> HolderProblem(LinuxDrives& drives, const std::string& path)
{
    // Any holder must be absolute, and a path that is not absolute, the empty one included, must
    // have no holder.
    const std::string holder = drives.DriveOfPath(path);
    if (!holder.empty() && holder.front() != '/')
        return "'" + path + "' is held by '" + holder + "'";
    if (!path.starts_with('/') && !holder.empty())
        return "the relative path '" + path + "' is held by '" + holder + "'";
    // The drive queries also run on each holder that is a drive, against the same fuzzed tree.
    if (!holder.empty() && drives.IsDrive(holder)) {
        drives.DriveRemovable(holder);
        drives.VolumeLabelOf(holder);
    }
    return std::nullopt;
}

std::optional<std::string> NoDriveProblem(LinuxDrives& drives, const std::string& notADrive)
{
    // A relative name must get no answer from any of the three queries.
    if (drives.IsDrive(notADrive) || drives.DriveRemovable(notADrive) || drives.VolumeLabelOf(notADrive))
        return "'" + notADrive + "' is taken for a drive";
    return std::nullopt;
}

} // namespace

std::optional<std::string> LineProblem(std::string_view line)
{
    // The first fault wins and is reported by byte offset: "a\tb" gives "U+9 at byte 1".
    for (std::size_t at = 0; at < line.size();) {
        const CodePoint c = DecodeAt(line, at);
        if (c.length == 0)
            return "invalid UTF-8 at byte " + std::to_string(at);
        if (BreaksOrControls(c.value))
            return "U+" + Hex(static_cast<unsigned>(c.value)) + " at byte " + std::to_string(at);
        at += c.length;
    }
    return std::nullopt;
}

namespace {

using CsvRows = std::vector<std::vector<std::string>>;

// RFC 4180 read apart from the writer under test: fields split at commas, a field in double quotes
// may hold commas, line breaks and doubled quotes, every row ends in CRLF. Nothing for a text that
// breaks those rules.
std::optional<CsvRows> ReadCsv(std::string_view text)
{
    CsvRows rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        // A quoted field runs to a quote that is not followed by another, and a doubled quote
        // stands for one, so "a""b" reads as a"b. A missing closing quote refuses the text.
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"' && (i + 1 >= text.size() || text[i + 1] != '"'))
                    break;
                if (text[i] == '"')
                    ++i;
                field += text[i];
            }
            ++i;
        } else {
            // An unquoted field stops at a comma, CR, LF or quote; a stray quote, bare CR or LF
            // then fails the check below.
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '"' && text[i] != '\n')
                field += text[i++];
        }
        row.push_back(std::move(field));
        field.clear();
        // After each field comes either CRLF, ending the row, or a comma. Anything else, the end
        // of the text included, refuses the text.
        if (text.substr(i, 2) == "\r\n") {
            rows.push_back(std::move(row));
            row.clear();
            i += 2;
        } else if (i >= text.size() || text[i] != ',') {
            return std::nullopt;
        } else {
            ++i;
        }
    }
    // Text ending in a comma leaves a row open and is refused; empty text gives no rows.
    if (!row.empty())
        return std::nullopt;
    return rows;
}

std::string TextOrEmpty(const nlohmann::json& value)
{
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The rows the CSV must hold for the JSON document: both are written from the same sheets.
CsvRows RowsOfJson(const nlohmann::json& document)
{
    // The header row comes first. Then each patch gives an ERROR row first when its algorithm is
    // null, one row per parameter, and one row for each block without parameters.
    CsvRows rows {{"bank", "patch", "name", "algorithm", "block", "state", "parameter", "value"}};
    for (const auto& patch : document.at("patches")) {
        const std::vector<std::string> head {patch.at("bank").get<std::string>(),
            std::to_string(patch.at("number").get<int>()), patch.at("name").get<std::string>(),
            TextOrEmpty(patch.at("algorithm"))};
        const auto row = [&](std::string block, std::string state, std::string parameter, std::string value) {
            std::vector<std::string> fields = head;
            fields.insert(fields.end(), {std::move(block), std::move(state), std::move(parameter), std::move(value)});
            rows.push_back(std::move(fields));
        };
        if (patch.at("algorithm").is_null())
            row("ERROR", "", "", "");
        for (const auto& block : patch.at("blocks")) {
            const std::string name = block.at("name").get<std::string>();
            const std::string state = TextOrEmpty(block.at("state"));
            if (block.at("parameters").empty())
                row(name, state, "", "");
            for (const auto& parameter : block.at("parameters"))
                row(name, state, parameter.at("name").get<std::string>(), TextOrEmpty(parameter.at("value")));
        }
    }
    return rows;
}

// The JSON must parse (valid UTF-8 included) and name the 130 patches in order; the CSV must read
// back to the rows the JSON gives.
std::optional<std::string> DataProblem(const PatchBanks& banks, const HeadContext& head, std::size_t fileSize)
{
    const EffectsFileView view {banks, head.song, head.fileName, fileSize};
    // With exceptions off, text that is not valid JSON, invalid UTF-8 included, comes back as a
    // discarded value instead of throwing.
    const nlohmann::json document = nlohmann::json::parse(SheetsJsonText(view), nullptr, false);
    if (document.is_discarded())
        return "the JSON sheets do not parse";
    // contains is checked first because operator[] on a const document expects the key to be
    // there. A missing "bytes" reads as 0, so only an empty file passes without it.
    if (!document.contains("patches") || document["patches"].size() != static_cast<std::size_t>(kTotalPatches)
        || document.value("bytes", std::uint64_t {0}) != fileSize)
        return "the JSON sheets do not hold the file's 130 patches and size";
    std::size_t index = 0;
    for (int b = 0; b < kBankCount; ++b) {
        // index runs on across banks while p restarts at 1 in each, so the document must list
        // every bank's patches in bank order.
        for (int p = 1; p <= kPatchCounts[static_cast<std::size_t>(b)]; ++p, ++index) {
            const auto& patch = document["patches"][index];
            if (patch.value("bank", "") != kBankCaptions[static_cast<std::size_t>(b)] || patch.value("number", 0) != p)
                return "JSON patch " + std::to_string(index) + " is not " + Where(b, p);
        }
    }
    const std::optional<CsvRows> rows = ReadCsv(SheetsCsvText(view));
    if (!rows)
        return "the CSV sheets break RFC 4180";
    if (*rows != RowsOfJson(document))
        return "the CSV rows are not the JSON document's";
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckEffectsFile(std::span<const std::uint8_t> file)
{
    PatchBanks banks;
    EffectsHeader header {};
    // Whatever the bytes, every bank must hold exactly its patch count of records. The first
    // problem in any patch ends the check before the JSON and CSV are built.
    BanksFromBytes(file, banks, header);
    const HeadContext head = ContextFromHead(header);
    for (int b = 0; b < kBankCount; ++b) {
        const auto& bank = banks[static_cast<std::size_t>(b)];
        if (bank.size() != static_cast<std::size_t>(kPatchCounts[static_cast<std::size_t>(b)]))
            return "bank " + std::string(kBankCaptions[static_cast<std::size_t>(b)]) + " holds "
                + std::to_string(bank.size()) + " records";
        for (std::size_t p = 0; p < bank.size(); ++p) {
            if (auto problem = PatchProblem(b, static_cast<int>(p) + 1, bank[p], head))
                return problem;
        }
    }
    return DataProblem(banks, head, file.size());
}

std::optional<std::string> CheckSongFile(std::span<const std::uint8_t> file, const fs::path& scratch)
{
    SongInfoHead head {};
    SongInfo info {};
    // Blanked first so the bytes a short file does not reach read as spaces.
    std::fill_n(info.begin(), song_layout::kBlankedBytes, static_cast<std::uint8_t>(' '));
    SongInfoFromBytes(file, head, info);

    // The patch, bank and path are fixed, so that only the song record varies the header lines.
    PatchRecord record;
    record.RawBytes()[0] = 'A';
    const SheetLines lines
        = PatchHeaderLines(SheetContext {4, 10, info, "/media/u/MICRO_BR/ROLAND/BR0/Effects3.br1"}, record);
    if (lines.size() != 6 || !lines[2].starts_with("Song: "))
        return "the header lines do not hold the song line where it belongs";
    if (auto problem = LinesProblem(lines, "song header"))
        return problem;
    // Writing a file costs more than the check itself; a third of the inputs go that way.
    if (file.size() % 3 == 0)
        return SongReadBackProblem(file, scratch);
    return std::nullopt;
}

std::optional<std::string> CheckDriveTree(std::span<const std::uint8_t> text, const fs::path& scratch)
{
    // A fresh folder for each input, so no file of an earlier tree stays behind.
    if (!FreshFolder(scratch))
        return "cannot make " + scratch.string();
    const DriveTreeQueries queries
        = WriteDriveTree(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), scratch);

    LinuxDrives drives(scratch, StandInProbes());
    const std::vector<std::string> mounted = drives.MountedDrives();
    constexpr std::size_t kMostAsked = 32;
    // Root, a relative path and the empty string are always asked, whatever the tree holds.
    std::vector<std::string> paths = {"/", "relative/Effects3.br1", ""};
    // At most 32 drives are checked; each one and a file path below it are also asked for their
    // holder.
    for (std::size_t i = 0; i < mounted.size() && i < kMostAsked; ++i) {
        if (auto problem = DriveProblem(drives, mounted[i], text.size()))
            return problem;
        paths.push_back(mounted[i]);
        paths.push_back(mounted[i] + "/ROLAND/BR0/Effects3.br1");
    }
    for (std::size_t i = 0; i < queries.paths.size() && i < kMostAsked; ++i)
        paths.push_back(queries.paths[i]);
    for (const std::string& path : paths) {
        if (auto problem = HolderProblem(drives, path))
            return problem;
    }
    // A relative name must never count as a drive.
    return NoDriveProblem(drives, "relative/drive");
}

} // namespace sheetlark::fuzzing

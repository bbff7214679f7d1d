#include "cli/PrintCommand.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <strings.h>

#include "device/EffectsFile.h"
#include "device/SongInfo.h"
#include "sheetlark/Version.h"
#include "sheets/PatchSheet.h"

namespace sheetlark {

namespace {

using namespace effects_layout;

constexpr std::string_view kProgram = "sheetlark-print";
constexpr std::string_view kUsage
    = "usage: sheetlark-print [--list] [--bank GT|MC|LN|EX|MTK [--patch N]] EFFECTS_FILE\n";
constexpr std::string_view kHelp
    = "Prints the patch sheets of a BOSS Micro BR effects file (Effects3.br1).\n"
      "\n"
      "  --list         print the rows of the patch lists instead of the sheets\n"
      "  --bank NAME    only the bank GT, MC, LN, EX or MTK\n"
      "  --patch N      only patch N of that bank (counted from 1)\n"
      "  --help         show this help\n"
      "  --version      show the version\n"
      "\n"
      "Sheets are separated by a line holding a form feed, so that a printer starts each on a new page.\n";

// Sheets follow one another separated by a line holding one form feed.
constexpr std::string_view kSheetSeparator = "\f\n";

struct Selection {
    bool list = false;
    std::optional<int> bank;
    std::optional<int> patch;
    std::string file;
};

struct ParsedArgs {
    std::optional<Selection> selection;
    std::optional<PrintOutcome> finished; // --help, --version or bad usage
};

PrintOutcome UsageError(const std::string& problem)
{
    return {kPrintBadUsage, {}, std::string(kProgram) + ": " + problem + "\n" + std::string(kUsage)};
}

std::optional<int> BankOfCaption(std::string_view name)
{
    for (std::size_t b = 0; b < kBankCaptions.size(); ++b) {
        const std::string_view caption = kBankCaptions[b];
        if (name.size() == caption.size() && ::strncasecmp(name.data(), caption.data(), caption.size()) == 0)
            return static_cast<int>(b);
    }
    return std::nullopt;
}

std::optional<int> PositiveNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// "--bank GT" and "--bank=GT" both give "GT"; nullopt when the option is not this one.
std::optional<std::string_view> OptionValue(
    std::span<const std::string_view> args, std::size_t& i, std::string_view option, bool& missing)
{
    const std::string_view arg = args[i];
    if (arg == option) {
        if (i + 1 >= args.size()) {
            missing = true;
            return std::string_view();
        }
        return args[++i];
    }
    if (arg.size() > option.size() && arg.substr(0, option.size()) == option && arg[option.size()] == '=')
        return arg.substr(option.size() + 1);
    return std::nullopt;
}

std::optional<PrintOutcome> CheckSelection(const Selection& selection)
{
    if (selection.file.empty())
        return UsageError("no effects file given");
    if (selection.patch && !selection.bank)
        return UsageError("--patch needs --bank");
    if (selection.patch && selection.bank) {
        const int count = kPatchCounts[static_cast<std::size_t>(*selection.bank)];
        if (*selection.patch > count)
            return UsageError("bank " + std::string(kBankCaptions[static_cast<std::size_t>(*selection.bank)])
                + " has patches 1 to " + std::to_string(count));
    }
    return std::nullopt;
}

ParsedArgs ParseArgs(std::span<const std::string_view> args)
{
    Selection selection;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (!selection.file.empty())
                return {std::nullopt, UsageError("more than one effects file given")};
            selection.file = std::string(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            return {std::nullopt, PrintOutcome {kPrintOk, std::string(kUsage) + std::string(kHelp), {}}};
        } else if (arg == "--version") {
            return {
                std::nullopt, PrintOutcome {kPrintOk, std::string(kProgram) + " " + std::string(kVersion) + "\n", {}}};
        } else if (arg == "--list") {
            selection.list = true;
        } else if (auto bank = OptionValue(args, i, "--bank", missing)) {
            selection.bank = missing ? std::nullopt : BankOfCaption(*bank);
            if (!selection.bank)
                return {std::nullopt, UsageError("--bank takes GT, MC, LN, EX or MTK")};
        } else if (auto patch = OptionValue(args, i, "--patch", missing)) {
            selection.patch = missing ? std::nullopt : PositiveNumber(*patch);
            if (!selection.patch)
                return {std::nullopt, UsageError("--patch takes a patch number from 1")};
        } else {
            return {std::nullopt, UsageError("unknown option '" + std::string(arg) + "'")};
        }
    }
    if (auto problem = CheckSelection(selection))
        return {std::nullopt, problem};
    return {selection, std::nullopt};
}

// The name the window's open dialog would give: absolute, normalised without following links.
std::string AbsoluteFileName(const std::string& file)
{
    return std::filesystem::absolute(file).lexically_normal().string();
}

struct PatchRange {
    int firstBank = 0;
    int lastBank = kBankCount - 1;
    std::optional<int> patch;
};

PatchRange RangeOf(const Selection& selection)
{
    if (!selection.bank)
        return {};
    return {*selection.bank, *selection.bank, selection.patch};
}

template <typename Visit> void ForEachPatch(const PatchRange& range, const PatchBanks& banks, Visit visit)
{
    for (int b = range.firstBank; b <= range.lastBank; ++b) {
        const auto& bank = banks[static_cast<std::size_t>(b)];
        for (int n = 1; n <= static_cast<int>(bank.size()); ++n) {
            if (!range.patch || *range.patch == n)
                visit(b, n, bank[static_cast<std::size_t>(n - 1)]);
        }
    }
}

void AppendLines(std::string& out, const SheetLines& lines)
{
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
}

std::string ListText(const PatchRange& range, const PatchBanks& banks)
{
    std::string out;
    ForEachPatch(range, banks, [&](int bank, int number, const PatchRecord& record) {
        out += kBankCaptions[static_cast<std::size_t>(bank)];
        out += ' ';
        out += PatchListRow(number, record);
        out += '\n';
    });
    return out;
}

std::string SheetsText(
    const PatchRange& range, const PatchBanks& banks, const SongInfo& song, const std::string& fileName)
{
    std::string out;
    out.reserve(1024 * static_cast<std::size_t>(kTotalPatches));
    bool first = true;
    ForEachPatch(range, banks, [&](int bank, int number, const PatchRecord& record) {
        if (!first)
            out += kSheetSeparator;
        first = false;
        AppendLines(out, PatchSheetLines(SheetContext {bank, number, song, fileName}, record));
    });
    return out;
}

} // namespace

PrintOutcome RunPrintCommand(std::span<const std::string_view> args)
{
    const ParsedArgs parsed = ParseArgs(args);
    if (parsed.finished)
        return *parsed.finished;
    const Selection& selection = *parsed.selection;

    const std::string fileName = AbsoluteFileName(selection.file);
    // Read in the window's order: the song file first, then the effects file.
    SongInfoHead songHead {};
    SongInfo song {};
    ReadSongInfo(fileName, songHead, song);
    PatchBanks banks;
    EffectsHeader header {};
    const EffectsLoadResult load = LoadEffectsBanks(fileName, banks, header);
    if (!load.opened)
        return {kPrintCannotOpen, {},
            std::string(kProgram) + ": cannot open '" + selection.file + "': " + load.ErrorText() + "\n"};

    const PatchRange range = RangeOf(selection);
    const std::string out = selection.list ? ListText(range, banks) : SheetsText(range, banks, song, fileName);
    return {kPrintOk, out, {}};
}

} // namespace sheetlark

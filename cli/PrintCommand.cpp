// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PrintCommand.h"

#include <optional>
#include <utility>
#include <vector>

#include "archive/SnapshotRoot.h"
#include "catalog/ShownDocument.h"
#include "cli/CommandOptions.h"
#include "device/EffectsFile.h"
#include "device/EscapedName.h"
#include "device/SongInfo.h"
#include "sheets/EffectsDocument.h"
#include "sheets/FileSheets.h"
#include "sheets/OutputFormats.h"
#include "sheets/PatchFinder.h"
#include "sheets/SheetComparison.h"

namespace sheetlark {

namespace {

using namespace effects_layout;

// Every error and warning line of the print command starts with this name and a colon.
constexpr std::string_view kProgram = "sheetlark-print";

// The --format texts of the usage, the help and the errors name the formats of OutputFormats(), so
// that a new format is one entry there.

// The words joined by separator, the last one by lastSeparator: "a, b or c".
std::string Joined(const std::vector<std::string>& words, std::string_view separator, std::string_view lastSeparator)
{
    // The first word gets no separator, a middle word gets separator and the final word gets
    // lastSeparator; one word comes back alone, and no words give an empty text.
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += i + 1 == words.size() ? lastSeparator : separator;
        text += words[i];
    }
    return text;
}

// Every format's id ("text", "json", ...), or those from the index from on; the default is the first.
std::vector<std::string> FormatIds(std::size_t from = 0)
{
    std::vector<std::string> ids;
    // FormatIds(1) skips the first format, which is the default, so the help lists only the
    // formats that must be asked for.
    for (const OutputFormat& format : OutputFormats().subspan(from))
        ids.emplace_back(format.id);
    return ids;
}

// "text|json|csv"
std::string FormatChoice()
{
    // Both separators are "|", which gives the choice list of the usage line.
    return Joined(FormatIds(), "|", "|");
}

// "as text (the default), as JSON or as CSV (json, csv)": the default by its id, the others by their
// labels and then their ids.
std::string FormatHelp()
{
    std::vector<std::string> spoken;
    // spoken is empty only on the first pass, so the default format is named by its id and every
    // later format by its label.
    for (const OutputFormat& format : OutputFormats())
        spoken.push_back("as " + std::string(spoken.empty() ? format.id : format.label));
    spoken.front() += " (the default)";
    // The parenthesis lists the ids the user would type for the formats that are not the default.
    return Joined(spoken, ", ", " or ") + " (" + Joined(FormatIds(1), ", ", ", ") + ")";
}

// The usage and the help are split in two so that the --format line built from OutputFormats() can
// sit between the halves.
constexpr std::string_view kUsageFirst
    = "usage: sheetlark-print [--list] [--bank GT|MC|LN|EX|MTK [--patch N]] EFFECTS_FILE\n";
constexpr std::string_view kUsageRest = "       sheetlark-print --diff OLD NEW [--bank GT|MC|LN|EX|MTK [--patch N]]\n"
                                        "       sheetlark-print --find TEXT [--bank GT|MC|LN|EX|MTK] EFFECTS_FILE\n";
constexpr std::string_view kHelpFirst = "Prints the patch sheets of a BOSS Micro BR effects file (Effects3.br1).\n"
                                        "\n"
                                        "  --list         print the rows of the patch lists instead of the sheets\n";
constexpr std::string_view kHelpRest
    = "  --diff         compare the sheets of two effects files patch by patch; status 0 when no\n"
      "                 patch differs, 1 when some do, 2 for trouble\n"
      "  --find TEXT    the patches whose sheets hold TEXT in any letter case, with the lines that hold\n"
      "                 it; status 0 when something matched, 1 when nothing did, 2 for trouble\n"
      "  --bank NAME    only the bank GT, MC, LN, EX or MTK (also MT)\n"
      "  --patch N      only patch N of that bank (counted from 1)\n"
      "  --help         show this help\n"
      "  --version      show the version\n"
      "\n"
      "Sheets are separated by a line holding a form feed, so that a printer starts each on a new page.\n";

// Built once, on the first call, and then shared by --help and by every usage error.
const std::string& Usage()
{
    static const std::string usage = std::string(kUsageFirst) + "       sheetlark-print --format " + FormatChoice()
        + " [--bank GT|MC|LN|EX|MTK [--patch N]] EFFECTS_FILE\n" + std::string(kUsageRest);
    return usage;
}

const std::string& Help()
{
    static const std::string help
        = std::string(kHelpFirst) + "  --format FMT   write the sheets " + FormatHelp() + "\n" + std::string(kHelpRest);
    return help;
}

enum class Mode { Sheets, List, Diff, Find };

struct Selection {
    Mode mode = Mode::Sheets;
    // Repeating one option counts too, so "--list --list" is rejected as excluding one another.
    int modeOptions = 0; // how many of --list, --diff and --find were given
    std::optional<int> bank;
    std::optional<int> number; // --patch
    std::string findText;
    // Null means the default, which RunSingleFile resolves to the first entry of OutputFormats().
    const OutputFormat* format = nullptr; // --format, sheets only
    std::vector<std::string> files;
};

struct ParsedArgs {
    std::optional<Selection> selection;
    // ParseArgs sets exactly one of selection and finished.
    std::optional<PrintOutcome> finished; // --help, --version or bad usage
};

std::string Quoted(std::string_view name)
{
    return "'" + EscapedName(name) + "'";
}

PrintOutcome UsageError(const std::string& problem)
{
    return {kPrintBadUsage, {}, std::string(kProgram) + ": " + problem + "\n" + Usage()};
}

// --diff needs exactly two files and every other mode exactly one; too few and too many get
// different messages.
std::optional<PrintOutcome> CheckFiles(const Selection& selection)
{
    const std::size_t wanted = selection.mode == Mode::Diff ? 2 : 1;
    if (selection.files.size() < wanted)
        return UsageError(
            selection.mode == Mode::Diff ? "--diff needs two effects files, OLD and NEW" : "no effects file given");
    if (selection.files.size() > wanted)
        return UsageError(selection.mode == Mode::Diff ? "--diff takes two effects files, OLD and NEW"
                                                       : "more than one effects file given");
    return std::nullopt;
}

// Checks run in a fixed order and only the first problem is reported: mode conflicts, then
// --format, then the file count, then the bank and patch choice.
std::optional<PrintOutcome> CheckSelection(const Selection& selection)
{
    if (selection.modeOptions > 1)
        return UsageError("--list, --diff and --find exclude one another");
    // Mode stays Sheets unless --list, --diff or --find was given, so --format is accepted only
    // without them.
    if (selection.format && selection.mode != Mode::Sheets)
        return UsageError("--format writes sheets; --list, --diff and --find take none");
    if (auto problem = CheckFiles(selection))
        return problem;
    if (auto problem = PatchChoiceProblem(selection.bank, selection.number))
        return UsageError(*problem);
    return std::nullopt;
}

void SetMode(Selection& selection, Mode mode)
{
    selection.mode = mode;
    ++selection.modeOptions;
}

ParsedArgs ParseArgs(std::span<const std::string_view> args)
{
    Selection selection;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        // Files are only collected here and counted after the loop, so they may come before or
        // after the options.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            selection.files.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (auto answer = HelpOrVersion(arg, kProgram, Usage(), Help())) {
            return {std::nullopt, std::move(*answer)};
        } else if (arg == "--list") {
            SetMode(selection, Mode::List);
        } else if (arg == "--diff") {
            SetMode(selection, Mode::Diff);
        } else if (auto text = OptionValue(args, i, "--find", missing)) {
            if (missing || text->empty())
                return {std::nullopt, UsageError("--find takes a text to find")};
            SetMode(selection, Mode::Find);
            selection.findText = std::string(*text);
        } else if (auto format = OptionValue(args, i, "--format", missing)) {
            // A missing value and an unknown id both leave format null and give the same message,
            // e.g. "--format takes text, json or csv".
            selection.format = missing ? nullptr : OutputFormatOf(*format);
            if (!selection.format)
                return {std::nullopt, UsageError("--format takes " + Joined(FormatIds(), ", ", " or "))};
        } else if (auto bank = OptionValue(args, i, "--bank", missing)) {
            // A missing or unknown bank name both leave bank empty, which becomes the usage error.
            selection.bank = missing ? std::nullopt : BankOfCaption(*bank);
            if (!selection.bank)
                return {std::nullopt, UsageError("--bank takes GT, MC, LN, EX or MTK")};
        } else if (auto patch = OptionValue(args, i, "--patch", missing)) {
            // A missing value and anything PositiveNumber rejects both leave number empty.
            selection.number = missing ? std::nullopt : PositiveNumber(*patch);
            if (!selection.number)
                return {std::nullopt, UsageError("--patch takes a patch number from 1")};
        } else {
            return {std::nullopt, UsageError("unknown option " + Quoted(arg))};
        }
    }
    // Cross-option rules are checked only after the whole line has been read, because options may
    // come in any order.
    if (auto problem = CheckSelection(selection))
        return {std::nullopt, problem};
    return {selection, std::nullopt};
}

// An effects file read as the window reads it, with the song file beside it, and how the read went.
struct LoadedEffects {
    EffectsDocument document;
    EffectsLoadResult load;
};

LoadedEffects LoadEffects(const std::string& file)
{
    LoadedEffects loaded;
    // No --root is available here, so the snapshot root comes from the process environment;
    // LoadShownDocument fills document and reports how the read went.
    loaded.load = LoadShownDocument(SnapshotRoot(std::nullopt, ProcessEnvironment()).root, file, loaded.document);
    return loaded;
}

// The message for a file that did not open, or the warning for one of the wrong size, or nothing.
std::string LoadMessage(const std::string& file, const EffectsLoadResult& load)
{
    // A file that did not open gives an error line; an opened file gives a warning line only when
    // WrongSizeWarning returns text, and an empty string otherwise.
    if (!load.opened)
        return std::string(kProgram) + ": cannot open " + Quoted(file) + ": " + load.ErrorText() + "\n";
    const std::string warning = WrongSizeWarning(Quoted(file), load.fileSize);
    return warning.empty() ? warning : std::string(kProgram) + ": " + warning + "\n";
}

PatchSelection PatchesOf(const Selection& selection)
{
    return {selection.bank, selection.number};
}

std::string DiffText(const LoadedEffects& oldFile, const LoadedEffects& newFile, PatchSelection patches)
{
    // Both files are cut by the same patch choice, and each index from DifferingSheets is used in
    // both vectors, with the new file's list row heading the comparison.
    const std::vector<FileSheet> oldSheets = FileSheets(oldFile.document.View(), patches);
    const std::vector<FileSheet> newSheets = FileSheets(newFile.document.View(), patches);
    std::string out;
    for (const std::size_t s : DifferingSheets(oldSheets, newSheets)) {
        // An empty line separates two comparisons; none comes before the first.
        if (!out.empty())
            out += '\n';
        out += ComparisonText(newSheets[s].listRow, oldSheets[s].lines, newSheets[s].lines);
    }
    return out;
}

std::string FindText(const LoadedEffects& file, PatchSelection patches, std::string_view text)
{
    const std::vector<FileSheet> sheets = FileSheets(file.document.View(), patches);
    std::string out;
    // Each match writes its found lines one per line, with nothing put between two patches.
    for (const PatchMatch& match : FindPatches(sheets, text)) {
        for (const std::string& line : FoundLines(sheets[match.sheet], match)) {
            out += line;
            out += '\n';
        }
    }
    return out;
}

PrintOutcome RunDiff(const Selection& selection)
{
    const auto oldFile = LoadEffects(selection.files[0]);
    const auto newFile = LoadEffects(selection.files[1]);
    // Messages for both files are gathered before the check, so a failure to open one still
    // reports the other's warning or error.
    std::string err = LoadMessage(selection.files[0], oldFile.load) + LoadMessage(selection.files[1], newFile.load);
    if (!oldFile.load.opened || !newFile.load.opened)
        return {kPrintTrouble, {}, std::move(err)};
    std::string out = DiffText(oldFile, newFile, PatchesOf(selection));
    // No differing sheet gives 0 and any difference gives 1; an unwritable standard output gives
    // kPrintTrouble (2), as with diff(1).
    return {out.empty() ? kPrintOk : kPrintDifferent, std::move(out), std::move(err), kPrintTrouble};
}

PrintOutcome RunSingleFile(const Selection& selection)
{
    const std::string& file = selection.files[0];
    const auto loaded = LoadEffects(file);
    std::string err = LoadMessage(file, loaded.load);
    if (!loaded.load.opened)
        return {selection.mode == Mode::Find ? kPrintTrouble : kPrintCannotOpen, {}, std::move(err)};
    const PatchSelection patches = PatchesOf(selection);
    switch (selection.mode) {
    case Mode::List:
        return {kPrintOk, ListDocumentText(loaded.document.banks, patches), std::move(err)};
    case Mode::Find: {
        std::string out = FindText(loaded, patches, selection.findText);
        // No match gives kPrintNoMatch (1) and a match gives 0; an output error gives 2.
        return {out.empty() ? kPrintNoMatch : kPrintOk, std::move(out), std::move(err), kPrintTrouble};
    }
    // The remaining mode is Sheets, written in the chosen format or else the first one.
    default:
        return {kPrintOk,
            (selection.format ? selection.format : &OutputFormats().front())->write(loaded.document.View(), patches),
            std::move(err)};
    }
}

} // namespace

PrintOutcome RunPrintCommand(std::span<const std::string_view> args)
{
    const ParsedArgs parsed = ParseArgs(args);
    if (parsed.finished)
        return *parsed.finished;
    const Selection& selection = *parsed.selection;
    // Only --diff takes two files; every other mode reads the single file.
    return selection.mode == Mode::Diff ? RunDiff(selection) : RunSingleFile(selection);
}

} // namespace sheetlark

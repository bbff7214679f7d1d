// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HistoryCommand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "archive/SnapshotInfo.h"
#include "archive/SnapshotOrigin.h"
#include "archive/SnapshotStamp.h"
#include "cli/CommandOptions.h"
#include "device/EscapedName.h"
#include "sheets/JsonMembers.h"

namespace sheetlark {

namespace {

using namespace effects_layout;

constexpr std::string_view kProgram = "sheetlark-snapshot";
constexpr std::string_view kUsage
    = "usage: sheetlark-snapshot log [--root DIR] [--bank B [--patch N]] [--format text|json] [PATH]\n";
constexpr std::string_view kHelp
    = "Shows what changed in a card's patches from snapshot to snapshot, newest first: for each\n"
      "snapshot in which a patch changed, its time and card folder, then each such patch's row, what\n"
      "happened to it (first, changed, renamed, moved) and one line per changed parameter.\n"
      "\n"
      "  PATH           the card's effects file, or a folder holding one; without PATH, the card\n"
      "                 labelled MICRO_BR that is mounted first, else the store's only card. Its\n"
      "                 present state comes first, headed \"Card now\", when it differs from the\n"
      "                 newest snapshot. A snapshot (or a card's folder) in the store reads that\n"
      "                 card's history without the card\n"
      "  --root DIR     read the store in DIR instead of $SHEETLARK_SNAPSHOTS or\n"
      "                 $XDG_DATA_HOME/sheetlark/snapshots\n"
      "  --bank NAME    only the bank GT, MC, LN, EX or MTK (also MT)\n"
      "  --patch N      only patch N of that bank (counted from 1)\n"
      "  --format FMT   text (the default) or json (docs/history.schema.json)\n"
      "  --help         show this help\n";

constexpr int kFormatVersion = 1;
constexpr unsigned kIndent = 2;

enum class Format { Text, Json };

struct LogRequest {
    std::optional<std::string> root;
    std::optional<int> bank;
    std::optional<int> number; // --patch
    Format format = Format::Text;
    std::optional<std::string> path;
};

struct ParsedArgs {
    std::optional<LogRequest> request;
    std::optional<SnapshotOutcome> finished; // --help, --version or bad usage
};

SnapshotOutcome UsageError(const std::string& problem)
{
    return {kSnapshotBadUsage, {}, std::string(kProgram) + ": " + problem + "\n" + std::string(kUsage)};
}

std::optional<Format> FormatNamed(std::string_view name)
{
    if (name == "text")
        return Format::Text;
    if (name == "json")
        return Format::Json;
    return std::nullopt;
}

ParsedArgs ParseArgs(std::span<const std::string_view> args)
{
    LogRequest request;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        bool missing = false;
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (request.path)
                return {std::nullopt, UsageError("more than one PATH given")};
            request.path = std::string(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (auto answer = HelpOrVersion(arg, kProgram, kUsage, kHelp)) {
            return {std::nullopt, std::move(*answer)};
        } else if (auto root = OptionValue(args, i, "--root", missing)) {
            if (missing || root->empty())
                return {std::nullopt, UsageError("--root needs a folder")};
            request.root = std::string(*root);
        } else if (auto bank = OptionValue(args, i, "--bank", missing)) {
            request.bank = missing ? std::nullopt : BankOfCaption(*bank);
            if (!request.bank)
                return {std::nullopt, UsageError("--bank takes GT, MC, LN, EX or MTK")};
        } else if (auto patch = OptionValue(args, i, "--patch", missing)) {
            request.number = missing ? std::nullopt : PositiveNumber(*patch);
            if (!request.number)
                return {std::nullopt, UsageError("--patch takes a patch number from 1")};
        } else if (auto format = OptionValue(args, i, "--format", missing)) {
            const std::optional<Format> named = missing ? std::nullopt : FormatNamed(*format);
            if (!named)
                return {std::nullopt, UsageError("--format takes text or json")};
            request.format = *named;
        } else {
            return {std::nullopt, UsageError("unknown option '" + EscapedName(arg) + "'")};
        }
    }
    if (auto problem = PatchChoiceProblem(request.bank, request.number))
        return {std::nullopt, UsageError(*problem)};
    return {request, std::nullopt};
}

bool Chosen(const SlotHistory& slot, std::optional<int> bank)
{
    return !bank || slot.position.bank == *bank;
}

// The versions of the chosen slots, gathered by the state they belong to, each state's in bank order.
using Change = std::pair<const SlotHistory*, const PatchVersion*>;
std::vector<std::vector<Change>> ChangesByState(const PatchHistory& history, std::optional<int> bank)
{
    std::vector<std::vector<Change>> byState(history.states.size());
    for (const SlotHistory& slot : history.patchSlots) {
        if (!Chosen(slot, bank))
            continue;
        for (const PatchVersion& version : slot.versions)
            byState[version.state].emplace_back(&slot, &version);
    }
    return byState;
}

// "2026-12-17 08:49:12" for a snapshot (its folder spells the local time it was taken), "Card now"
// for the card.
std::string StateTime(const HistoryState& state)
{
    if (state.label.empty())
        return "Card now";
    if (const std::optional<SnapshotStamp> stamp = ParseStampFolderName(state.label))
        return StampText("%04d-%02d-%02d %02d:%02d:%02d", *stamp);
    return state.label;
}

// "changed", "renamed", "moved from GT 004", "swapped with GT 004".
std::string KindText(const PatchVersion& version)
{
    if (version.kind != VersionKind::Moved)
        return VersionKindName(version.kind);
    std::string text = VersionSummary(version);
    text.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(text.front())));
    return text;
}

void AppendVersion(std::string& text, const SlotHistory& slot, const PatchVersion& version)
{
    text += PatchPositionText(slot.position);
    text += ' ';
    text += version.name;
    text += "  ";
    text += KindText(version);
    text += '\n';
    // A moved record is named by where it came from or went to: listing how it differs from the record
    // that sat in the slot before would describe two unrelated patches (the JSON still gives it).
    if (version.kind == VersionKind::Moved)
        return;
    for (const ParameterChange& change : version.changes) {
        text += "  ";
        text += ChangeText(change);
        text += '\n';
    }
}

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void WritePosition(JsonWriter& writer, PatchPosition position)
{
    writer.StartObject();
    WriteKey(writer, "bank");
    WriteText(writer, kBankCaptions[static_cast<std::size_t>(position.bank)]);
    WriteKey(writer, "number");
    writer.Int(position.number);
    writer.EndObject();
}

void WriteChange(JsonWriter& writer, const ParameterChange& change)
{
    writer.StartObject();
    WriteKey(writer, "block");
    WriteOptionalText(writer, change.block);
    WriteKey(writer, "parameter");
    WriteOptionalText(writer, change.parameter);
    WriteKey(writer, "old");
    WriteOptionalText(writer, change.oldText);
    WriteKey(writer, "new");
    WriteOptionalText(writer, change.newText);
    writer.EndObject();
}

void WriteVersion(JsonWriter& writer, const HistoryState& state, const PatchVersion& version)
{
    writer.StartObject();
    WriteKey(writer, "taken");
    WriteText(writer, UtcText(state.taken));
    WriteKey(writer, "snapshot");
    WriteOptionalText(writer, state.label.empty() ? std::nullopt : std::optional(state.label));
    WriteKey(writer, "kind");
    WriteText(writer, VersionKindName(version.kind));
    WriteKey(writer, "name");
    WriteText(writer, version.name);
    if (version.from) {
        WriteKey(writer, "from");
        WritePosition(writer, *version.from);
    }
    if (version.to) {
        WriteKey(writer, "to");
        WritePosition(writer, *version.to);
    }
    WriteKey(writer, "changes");
    writer.StartArray();
    for (const ParameterChange& change : version.changes)
        WriteChange(writer, change);
    writer.EndArray();
    writer.EndObject();
}

// What could not be read, one line each, and whether anything was.
std::string Problems(const StoreHistory& read)
{
    std::string err;
    if (!read.error.empty())
        err += std::string(kProgram) + ": " + read.error + "\n";
    for (const SkippedState& skipped : read.history.skipped) {
        err += std::string(kProgram) + ": ";
        err += skipped.label.empty() ? "the card" : "snapshot " + skipped.label;
        err += " left out: " + skipped.reason + "\n";
    }
    return err;
}

} // namespace

std::string HistoryLogText(const StoreHistory& read, std::optional<int> bank)
{
    const PatchHistory& history = read.history;
    const std::vector<std::vector<Change>> byState = ChangesByState(history, bank);
    std::string text;
    for (std::size_t s = byState.size(); s-- > 0;) {
        if (byState[s].empty())
            continue;
        if (!text.empty())
            text += '\n';
        text += StateTime(history.states[s]);
        if (s < read.cardFolders.size() && !read.cardFolders[s].empty())
            text += "  " + read.cardFolders[s];
        text += '\n';
        for (const auto& [slot, version] : byState[s])
            AppendVersion(text, *slot, *version);
    }
    return text;
}

std::string HistoryLogJson(const StoreHistory& read, std::optional<int> bank)
{
    const PatchHistory& history = read.history;
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.SetIndent(' ', kIndent);
    writer.StartObject();
    WriteKey(writer, "format");
    WriteText(writer, "sheetlark-history");
    WriteKey(writer, "version");
    writer.Int(kFormatVersion);
    WriteKey(writer, "patches");
    writer.StartArray();
    for (const SlotHistory& slot : history.patchSlots) {
        if (!Chosen(slot, bank))
            continue;
        writer.StartObject();
        WriteKey(writer, "bank");
        WriteText(writer, kBankCaptions[static_cast<std::size_t>(slot.position.bank)]);
        WriteKey(writer, "number");
        writer.Int(slot.position.number);
        WriteKey(writer, "versions");
        writer.StartArray();
        for (std::size_t v = slot.versions.size(); v-- > 0;)
            WriteVersion(writer, history.states[slot.versions[v].state], slot.versions[v]);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text += '\n';
    return text;
}

namespace {

// Whose history to read: the key its snapshots are kept under, the name people know it by and, where
// the card is at hand, its effects file as it is now.
struct LogSubject {
    std::string key;
    std::string shownName;
    std::optional<std::string> cardFile;
    std::string error;
};

// The card folder of the store that path names (the folder itself, a snapshot in it or a file in that
// snapshot); nothing for a path outside the store.
std::optional<std::string> StoreCardOf(const std::filesystem::path& root, const std::string& path)
{
    std::error_code error;
    const std::filesystem::path normalRoot = std::filesystem::absolute(root, error).lexically_normal();
    std::filesystem::path at = std::filesystem::absolute(path, error).lexically_normal();
    if (error)
        return std::nullopt;
    if (!at.has_filename())
        at = at.parent_path();
    for (int up = 0; up < 3 && at.has_parent_path() && at != at.root_path(); ++up, at = at.parent_path()) {
        if (at.parent_path() == normalRoot)
            return at.filename().string();
    }
    return std::nullopt;
}

// The name people know a card by, as its newest snapshot names it.
std::string ShownNameOf(const SnapshotStore& store, const std::string& key)
{
    const SnapshotList list = store.ListOf(key);
    return list.snapshots.empty() ? key : OriginOf(list.snapshots.front()).CardName();
}

LogSubject SubjectOf(const std::optional<std::string>& path, const SnapshotStore& store, DriveServices& drives)
{
    if (path) {
        if (std::optional<std::string> key = StoreCardOf(store.Root(), *path))
            return {*key, ShownNameOf(store, *key), std::nullopt, {}};
    }
    ChosenCard card = ChooseCard(path, drives);
    if (card.error.empty())
        return {std::move(card.name), std::move(card.shownName), std::move(card.effectsFile), {}};
    if (path)
        return {{}, {}, {}, std::move(card.error)};
    // No card at hand: a history kept of one card only is that card's.
    std::vector<std::string> keys;
    for (const Snapshot& snapshot : store.List().snapshots) {
        if (std::find(keys.begin(), keys.end(), snapshot.name) == keys.end())
            keys.push_back(snapshot.name);
    }
    if (keys.size() == 1)
        return {keys.front(), ShownNameOf(store, keys.front()), std::nullopt, {}};
    if (keys.size() > 1)
        card.error += "; the store keeps the histories of " + std::to_string(keys.size())
            + " cards: give a card, or one of its snapshots as --list prints them, as PATH";
    return {{}, {}, {}, std::move(card.error)};
}

} // namespace

SnapshotOutcome RunLogCommand(std::span<const std::string_view> args, SnapshotSystem& system)
{
    const ParsedArgs parsed = ParseArgs(args);
    if (parsed.finished)
        return *parsed.finished;
    const LogRequest& request = *parsed.request;
    const SnapshotRootResult root = SnapshotRoot(request.root, system.environment);
    if (!root.error.empty())
        return {kSnapshotFailed, {}, std::string(kProgram) + ": " + root.error + "\n"};
    const SnapshotStore store(root.root, system.seams);
    const LogSubject card = SubjectOf(request.path, store, system.drives);
    if (!card.error.empty())
        return {kSnapshotFailed, {}, std::string(kProgram) + ": " + card.error + "\n"};

    std::optional<PatchPosition> only;
    if (request.bank && request.number)
        only = PatchPosition {*request.bank, *request.number};
    // The card found is the one shown, and its present state belongs to the log as well.
    const StoreHistory read
        = ReadStoreHistory(store, {card.key, only, card.cardFile}, {system.seams.now, system.seams.read});

    SnapshotOutcome outcome;
    outcome.out
        = request.format == Format::Json ? HistoryLogJson(read, request.bank) : HistoryLogText(read, request.bank);
    outcome.err = Problems(read);
    outcome.status = outcome.err.empty() ? kSnapshotOk : kSnapshotFailed;
    const bool anySnapshot = std::any_of(read.history.states.begin(), read.history.states.end(),
        [](const HistoryState& state) { return !state.label.empty(); });
    if (!anySnapshot && read.error.empty())
        outcome.err += std::string(kProgram) + ": no snapshot of '" + EscapedName(card.shownName) + "' is kept in '"
            + EscapedName(root.root.string()) + "' yet\n";
    return outcome;
}

} // namespace sheetlark

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SnapshotCommand.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <utility>

#include "archive/SnapshotName.h"
#include "cli/HistoryCommand.h"
#include "device/CardFiles.h"
#include "device/EscapedName.h"
#include "device/FilePath.h"

namespace sheetlark {

namespace {

constexpr std::string_view kProgram = "sheetlark-snapshot";
constexpr std::string_view kUsage
    = "usage: sheetlark-snapshot [--root DIR] [PATH]\n"
      "       sheetlark-snapshot --list [--root DIR]\n"
      "       sheetlark-snapshot log [--root DIR] [--bank B [--patch N]] [--format text|json] [PATH]\n";
constexpr std::string_view kHelp
    = "Keeps a dated copy of a BOSS Micro BR card's effects file (Effects3.br1) and song file\n"
      "(SONGINF2.BR0) in the snapshot store, unless the newest copy of that card holds the same bytes.\n"
      "\n"
      "  PATH           an effects file, or a folder holding one; without PATH, the card labelled\n"
      "                 MICRO_BR that is mounted first\n"
      "  --root DIR     keep the store in DIR instead of $SHEETLARK_SNAPSHOTS or\n"
      "                 $XDG_DATA_HOME/sheetlark/snapshots\n"
      "  --list         print the folders of all snapshots, newest first\n"
      "  log            what changed in each patch from snapshot to snapshot, newest first\n"
      "                 (sheetlark-snapshot log --help)\n"
      "  --help         show this help\n"
      "  --version      show the version\n"
      "\n"
      "Prints \"saved FOLDER\" or \"unchanged FOLDER\".\n";

// At most one PATH; list and path together are rejected after parsing.
struct Request {
    bool list = false;
    std::optional<std::string> root;
    std::optional<std::string> path;
};

// Each return of ParseArgs sets exactly one of the two: the request, or the outcome that ends the
// command.
struct ParsedArgs {
    std::optional<Request> request;
    std::optional<SnapshotOutcome> finished; // --help, --version or bad usage
};

SnapshotOutcome UsageError(const std::string& problem)
{
    return {kSnapshotBadUsage, {}, std::string(kProgram) + ": " + problem + "\n" + std::string(kUsage)};
}

SnapshotOutcome Failure(const std::string& reason)
{
    return {kSnapshotFailed, {}, std::string(kProgram) + ": " + reason + "\n"};
}

ParsedArgs ParseArgs(std::span<const std::string_view> args)
{
    Request request;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A second operand is rejected where it appears, since only one PATH is taken.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (request.path)
                return {std::nullopt, UsageError("more than one PATH given")};
            request.path = std::string(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (auto answer = HelpOrVersion(arg, kProgram, kUsage, kHelp)) {
            return {std::nullopt, std::move(*answer)};
        } else if (arg == "--list") {
            request.list = true;
        } else if (arg == "--root" || arg.starts_with("--root=")) {
            const bool joined = arg != "--root";
            // "--root" as the last argument is rejected before any reading past the end of args.
            if (!joined && i + 1 >= args.size())
                return {std::nullopt, UsageError("--root needs a folder")};
            // substr(7) skips the seven characters of "--root=", so "--root=/mnt/s" gives "/mnt/s"
            // and "--root=" gives "", which is rejected below; args[++i] consumes the next
            // argument even when it starts with '-', so "--root --list" makes "--list" the folder.
            const std::string_view root = joined ? arg.substr(7) : args[++i];
            if (root.empty())
                return {std::nullopt, UsageError("--root needs a folder")};
            request.root = std::string(root);
        } else {
            return {std::nullopt, UsageError("unknown option '" + EscapedName(arg) + "'")};
        }
    }
    // This is checked after the loop, so "--list PATH" and "PATH --list" both fail.
    if (request.list && request.path)
        return {std::nullopt, UsageError("--list takes no PATH")};
    return {request, std::nullopt};
}

// stat follows symbolic links, so a link to a folder counts as one; any stat failure, such as a
// missing path, counts as not a folder.
bool IsFolder(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

struct EffectsFileChoice {
    std::string file;
    std::string error;
};

// Only the folder itself is searched here, in any letter case, not a ROLAND/BR0 below it.
EffectsFileChoice EffectsFileIn(const std::string& folder)
{
    if (auto file = FindEffectsFile(folder))
        return {*file, {}};
    return {{}, "no " + std::string(kEffectsFileName) + " in '" + EscapedName(folder) + "'"};
}

// PATH as given (a file, or a folder holding one), else the first Micro BR card's ROLAND/BR0. The file
// is read by the name given, so that a relative name works in a folder deeper than PATH_MAX.
EffectsFileChoice ChooseEffectsFile(const std::optional<std::string>& path, DriveServices& drives)
{
    // A path that is not a folder is passed on unchecked, so a missing file is reported by
    // whatever reads it.
    if (path)
        return IsFolder(*path) ? EffectsFileIn(*path) : EffectsFileChoice {*path, {}};
    // FindDeviceDrive returns the first mounted drive that answers, is removable and is labelled
    // exactly MICRO_BR, or "" when none is.
    DriveDiscovery discovery(drives);
    const std::string card = discovery.FindDeviceDrive();
    if (card.empty())
        return {{}, "no Micro BR card found"};
    return EffectsFileIn(CardFolderOf(card));
}

// Folders that were listed are printed even when listing also failed; the status then becomes
// kSnapshotFailed and the error goes to standard error, so a partial list is kept.
SnapshotOutcome ListSnapshots(const SnapshotStore& store)
{
    const SnapshotList list = store.List();
    SnapshotOutcome outcome;
    for (const Snapshot& snapshot : list.snapshots)
        outcome.out += EscapedName(snapshot.folder.string()) + "\n";
    if (!list.error.empty()) {
        outcome.status = kSnapshotFailed;
        outcome.err = std::string(kProgram) + ": " + list.error + "\n";
    }
    return outcome;
}

SnapshotOutcome TakeSnapshot(const SnapshotStore& store, const std::optional<std::string>& path, DriveServices& drives)
{
    const ChosenCard card = ChooseCard(path, drives);
    if (!card.error.empty())
        return Failure(card.error);
    const TakeResult taken = store.Take(card.effectsFile, card.name);
    if (taken.outcome == TakeOutcome::Failed)
        return Failure(taken.error);
    // Every outcome other than Saved and Failed prints "unchanged".
    const char* word = taken.outcome == TakeOutcome::Saved ? "saved " : "unchanged ";
    // The snapshot is kept whether or not its folder can be printed.
    return {kSnapshotOk, word + EscapedName(taken.folder.string()) + "\n", {}, kSnapshotOk};
}

} // namespace

// On error, effectsFile and name stay empty; otherwise the snapshot name is derived from the
// absolute form of the chosen file.
ChosenCard ChooseCard(const std::optional<std::string>& path, DriveServices& drives)
{
    const EffectsFileChoice choice = ChooseEffectsFile(path, drives);
    if (!choice.error.empty())
        return {{}, {}, choice.error};
    return {choice.file, SnapshotNameOf(AbsoluteForDisplay(choice.file), drives), {}};
}

SnapshotOutcome RunSnapshotCommand(std::span<const std::string_view> args, SnapshotSystem& system)
{
    // "log" is recognised only as the first argument; after any option it is taken as PATH.
    if (!args.empty() && args.front() == "log")
        return RunLogCommand(args.subspan(1), system);
    const ParsedArgs parsed = ParseArgs(args);
    if (parsed.finished)
        return *parsed.finished;
    const Request& request = *parsed.request;
    // The store's root is resolved only once help, version and usage errors are ruled out.
    const SnapshotRootResult root = SnapshotRoot(request.root, system.environment);
    if (!root.error.empty())
        return Failure(root.error);
    const SnapshotStore store(root.root, system.seams);
    return request.list ? ListSnapshots(store) : TakeSnapshot(store, request.path, system.drives);
}

} // namespace sheetlark

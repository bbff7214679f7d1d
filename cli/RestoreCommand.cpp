// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RestoreCommand.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "archive/CardIdentity.h"
#include "archive/SnapshotRoot.h"
#include "cli/CommandOptions.h"
#include "device/CardFiles.h"
#include "device/EscapedName.h"
#include "device/FilePath.h"

namespace sheetlark {

namespace {

constexpr std::string_view kProgram = "sheetlark-snapshot";
constexpr std::string_view kUsage = "usage: sheetlark-snapshot restore [--root DIR] SNAPSHOT PATH\n";
constexpr std::string_view kHelp
    = "Puts a snapshot's effects file (Effects3.br1) back on the card, without asking. The card's\n"
      "present state is kept as a snapshot first, so that the restore can be undone; the file is\n"
      "written aside on the card, synced and renamed over the old one, then read back and compared.\n"
      "Nothing else on the card is touched: the song file stays.\n"
      "\n"
      "  SNAPSHOT       a snapshot's folder, as --list prints it\n"
      "  PATH           the card's effects file, its mount point or its ROLAND/BR0 folder\n"
      "  --root DIR     the store in DIR instead of $SHEETLARK_SNAPSHOTS or\n"
      "                 $XDG_DATA_HOME/sheetlark/snapshots\n";

// The parsed arguments: root only when --root was given, and every non-option argument in the
// order given, later checked to be exactly two (SNAPSHOT then PATH).
struct Request {
    std::optional<std::string> root;
    std::vector<std::string> operands;
};

// Bad usage gets status kSnapshotBadUsage, nothing on standard output, and the problem followed by
// the usage line on standard error, e.g. "sheetlark-snapshot: --root needs a folder" and then the
// usage line.
SnapshotOutcome UsageError(const std::string& problem)
{
    return {kSnapshotBadUsage, {}, std::string(kProgram) + ": " + problem + "\n" + std::string(kUsage)};
}

// A failure of well-formed arguments gets status kSnapshotFailed and the reason alone, without the
// usage line.
SnapshotOutcome Failure(const std::string& reason)
{
    return {kSnapshotFailed, {}, std::string(kProgram) + ": " + reason + "\n"};
}

// The request, or the outcome that ends the command (help, bad usage).
std::variant<Request, SnapshotOutcome> ParseArgs(std::span<const std::string_view> args)
{
    // The first help, version or bad option met ends parsing at once, so an unknown option before
    // --help is reported as bad usage and --help is never reached.
    Request request;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An empty argument and "-" alone count as operands, and after "--" every argument does,
        // so a snapshot folder whose name starts with '-' can still be given.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            request.operands.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (auto answer = HelpOrVersion(arg, kProgram, kUsage, kHelp)) {
            return std::move(*answer);
        } else if (bool missing = false; auto root = OptionValue(args, i, "--root", missing)) {
            // A --root with no value and a --root with an empty value are the same usage error.
            if (missing || root->empty())
                return UsageError("--root needs a folder");
            request.root = std::string(*root);
        } else {
            return UsageError("unknown option '" + EscapedName(arg) + "'");
        }
    }
    // Operands are counted only after the loop, so one operand and three operands get the same
    // message.
    if (request.operands.size() != 2)
        return UsageError("restore takes a SNAPSHOT and a PATH");
    return request;
}

// Paths are shown escaped and in single quotes, as in the other messages.
std::string Quoted(const std::string& path)
{
    return "'" + EscapedName(path) + "'";
}

} // namespace

SnapshotOutcome RunRestoreCommand(
    std::span<const std::string_view> args, SnapshotSystem& system, const RestoreSeams& seams)
{
    auto parsed = ParseArgs(args);
    if (auto* finished = std::get_if<SnapshotOutcome>(&parsed))
        return std::move(*finished);
    const Request& request = std::get<Request>(parsed);
    // ParseArgs has made sure there are exactly two operands, so both indexes are in range.
    const std::string& snapshot = request.operands[0];
    // PATH is resolved before the store's root, so a bad PATH is reported even when the store
    // cannot be located.
    const EffectsFileLookup target = EffectsFileOfPath(request.operands[1]);
    if (!target.error.empty())
        return Failure(target.error);
    const SnapshotRootResult root = SnapshotRoot(request.root, system.environment);
    if (!root.error.empty())
        return Failure(root.error);

    const RestorePlan plan = PlanRestore(snapshot, target.file);
    // A plan that is not ready stops the command before any store or card is touched.
    if (!plan.Ready())
        return Failure(plan.error);
    const SnapshotStore store(root.root, system.seams);
    const CardIdentity card = CardIdentityOf(AbsoluteForDisplay(target.file), system.drives);
    const RestoreResult result = CarryOutRestore(store, plan, card, seams);
    if (!result.restored)
        return Failure(result.error);

    // The card holds the snapshot's bytes whether or not this can be printed.
    SnapshotOutcome outcome {kSnapshotOk, {}, {}, kSnapshotOk};
    // Zero bytes written is taken to mean the card already held the snapshot's bytes, and no
    // earlier-state line is printed.
    if (result.bytesWritten == 0) {
        outcome.out = Quoted(plan.target) + " already holds the snapshot's effects file; nothing was written\n";
        return outcome;
    }
    // earlierStateTakenNow chooses the wording: the card's present state was kept as a new
    // snapshot by this restore, or an existing snapshot already held it.
    outcome.out = (result.earlierStateTakenNow ? "earlier state kept in " : "earlier state already kept in ")
        + Quoted(result.earlierState.string()) + "\n" + "restored " + Quoted(plan.target) + " from "
        + Quoted(plan.snapshotFile) + " (" + std::to_string(result.bytesWritten)
        + " bytes written, read back and compared)\n";
    return outcome;
}

} // namespace sheetlark

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HistoryZipCommand.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "archive/SnapshotRoot.h"
#include "archive/StoreZip.h"
#include "cli/CommandOptions.h"
#include "device/EscapedName.h"

namespace sheetlark {

namespace {

// Every message both commands write to the error stream starts with this name and a colon, so the
// user sees the program's name rather than the subcommand's.
constexpr std::string_view kProgram = "sheetlark-snapshot";

struct Request {
    std::optional<std::string> root;
    std::optional<std::string> zip;
};

// Used for a root that cannot be found and for export errors: status kSnapshotFailed, nothing on
// standard output, and the reason as one error line.
SnapshotOutcome Failure(const std::string& reason)
{
    return {kSnapshotFailed, {}, std::string(kProgram) + ": " + reason + "\n"};
}

// The request, or the outcome that ends the command (help, bad usage).
std::variant<Request, SnapshotOutcome> ParseArgs(
    std::span<const std::string_view> args, std::string_view usage, std::string_view help)
{
    // Bad usage prints the problem line and then the usage text, so that the user sees the
    // accepted form right after the complaint.
    const auto usageError = [&](const std::string& problem) {
        return SnapshotOutcome {
            kSnapshotBadUsage, {}, std::string(kProgram) + ": " + problem + "\n" + std::string(usage)};
    };
    Request request;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An argument is the zip when "--" came earlier, when it is empty, when it does not start
        // with '-', or when it is a lone "-"; so {"--", "--root"} gives the zip "--root".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            // A second positional argument ends with bad usage rather than replacing the first
            // one.
            if (request.zip)
                return usageError("more than one FILE.zip given");
            request.zip = std::string(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (auto answer = HelpOrVersion(arg, kProgram, usage, help)) {
            return std::move(*answer);
        } else if (bool missing = false; auto root = OptionValue(args, i, "--root", missing)) {
            if (missing || root->empty())
                return usageError("--root needs a folder");
            request.root = std::string(*root);
        } else {
            return usageError("unknown option '" + EscapedName(arg) + "'");
        }
    }
    // The zip is required, while the root may stay unset and is resolved later from the
    // environment.
    if (!request.zip)
        return usageError("no FILE.zip given");
    return request;
}

// Lets export and import share the parsing and the root lookup, and differ only in the archive
// call they make.
struct StoreAndZip {
    SnapshotStore store;
    std::string zip;
};

// The store and the zip the arguments name, or the outcome that ends the command (help, bad usage, a
// store that cannot be found).
std::variant<StoreAndZip, SnapshotOutcome> OpenRequest(
    std::span<const std::string_view> args, std::string_view usage, std::string_view help, SnapshotSystem& system)
{
    // Parsing comes first, so help and usage outcomes return before the environment is consulted
    // for a root.
    auto parsed = ParseArgs(args, usage, help);
    if (auto* finished = std::get_if<SnapshotOutcome>(&parsed))
        return std::move(*finished);
    Request& request = std::get<Request>(parsed);
    // With no --root, SnapshotRoot falls back on the system's environment; its error is a failure
    // of the store, not bad usage.
    const SnapshotRootResult root = SnapshotRoot(request.root, system.environment);
    if (!root.error.empty())
        return Failure(root.error);
    // The zip is set here because ParseArgs returns a Request only after it has checked for one.
    return StoreAndZip {SnapshotStore(root.root, system.seams), std::move(*request.zip)};
}

} // namespace

SnapshotOutcome RunExportCommand(std::span<const std::string_view> args, SnapshotSystem& system)
{
    constexpr std::string_view kUsage = "usage: sheetlark-snapshot export [--root DIR] FILE.zip\n";
    constexpr std::string_view kHelp = "Writes every snapshot of the store into one zip, whole or not at all, to move\n"
                                       "the history to another computer or to the web page.\n";
    auto opened = OpenRequest(args, kUsage, kHelp, system);
    if (auto* finished = std::get_if<SnapshotOutcome>(&opened))
        return std::move(*finished);
    const StoreAndZip& request = std::get<StoreAndZip>(opened);
    // An export error gives no success line; on success the line counts the snapshots, e.g. 3
    // gives "exported 3 snapshots to 'x.zip'".
    const ExportResult exported = ExportHistory(request.store, request.zip);
    if (!exported.error.empty())
        return Failure(exported.error);
    // The last field is the status used when standard output cannot be written; it stays
    // kSnapshotOk because the zip was already written.
    return {kSnapshotOk,
        "exported " + std::to_string(exported.snapshots) + " snapshots to '" + EscapedName(request.zip) + "'\n", {},
        kSnapshotOk};
}

SnapshotOutcome RunImportCommand(std::span<const std::string_view> args, SnapshotSystem& system)
{
    constexpr std::string_view kUsage = "usage: sheetlark-snapshot import [--root DIR] FILE.zip\n";
    constexpr std::string_view kHelp
        = "Adds the snapshots of a zip that export or the web page wrote, whole or nothing;\n"
          "a state the card's history holds already is kept once.\n";
    auto opened = OpenRequest(args, kUsage, kHelp, system);
    if (auto* finished = std::get_if<SnapshotOutcome>(&opened))
        return std::move(*finished);
    const StoreAndZip& request = std::get<StoreAndZip>(opened);
    const ImportResult imported = ImportHistory(request.store, request.zip);
    // As with export, an unwritable standard output still gives status 0, since the snapshots were
    // already added.
    SnapshotOutcome outcome {kSnapshotOk, {}, {}, kSnapshotOk};
    // One line per added snapshot folder, then a summary such as "2 added, 1 already kept".
    for (const auto& folder : imported.added)
        outcome.out += "added " + EscapedName(folder.string()) + "\n";
    outcome.out += std::to_string(imported.added.size()) + " added, " + std::to_string(imported.alreadyKept)
        + " already kept\n";
    // On an import error the status becomes kSnapshotFailed; the added lines and the summary stay
    // when some folders were added, and are dropped when none were.
    if (!imported.error.empty()) {
        outcome.status = kSnapshotFailed;
        outcome.err = std::string(kProgram) + ": " + imported.error + "\n";
        if (imported.added.empty())
            outcome.out.clear();
    }
    return outcome;
}

} // namespace sheetlark

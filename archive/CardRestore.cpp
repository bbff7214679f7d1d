// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/CardRestore.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "device/CardFiles.h"
#include "device/EffectsFile.h"
#include "device/EscapedName.h"
#include "device/FileDescriptor.h"
#include "device/FilePath.h"
#include "device/RegularFile.h"

namespace sheetlark {

namespace {

std::string Quoted(const std::string& path)
{
    return "'" + EscapedName(path) + "'";
}

bool IsFolder(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

RestorePlan Refused(RestorePlan plan, RestoreProblem problem, std::string error)
{
    plan.problem = problem;
    plan.error = std::move(error);
    return plan;
}

std::string SizeText(std::size_t size)
{
    return std::to_string(size) + (size == 1 ? " byte" : " bytes");
}

RestoreResult Failed(RestoreProblem problem, std::string error, const TakeResult& earlier = {})
{
    RestoreResult result;
    result.problem = problem;
    result.error = std::move(error);
    if (earlier.outcome != TakeOutcome::Failed) {
        result.earlierState = earlier.folder;
        result.earlierStateTakenNow = earlier.outcome == TakeOutcome::Saved;
    }
    return result;
}

// The card's side of a failed write, in the words a musician uses.
RestoreProblem ProblemOfWrite(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return RestoreProblem::CardFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return RestoreProblem::CardReadOnly;
    case ENOENT:
    case ENOTDIR:
    case EIO:
    case ENODEV:
    case ENXIO:
    case ENOTCONN:
    case ESHUTDOWN:
    case ESTALE:
        return RestoreProblem::CardGone;
    default:
        return RestoreProblem::WriteFailed;
    }
}

std::string WordsOfWrite(RestoreProblem problem, const std::string& reason)
{
    switch (problem) {
    case RestoreProblem::CardFull:
        return "the card is full (" + reason + ")";
    case RestoreProblem::CardReadOnly:
        return "the card cannot be written (" + reason + "); is it locked or mounted read-only?";
    case RestoreProblem::CardGone:
        return "the card is gone or failing (" + reason + ")";
    default:
        return reason;
    }
}

std::string KeptText(const std::filesystem::path& folder)
{
    return "the card's earlier state is kept in '" + EscapedName(folder.string()) + "'";
}

} // namespace

std::optional<std::uint64_t> FreeBytesIn(const std::string& folder)
{
    struct statvfs info { };
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

WholeFile ReadBackFromCard(const std::string& path)
{
    {
        const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (fd.Get() >= 0)
            (void)::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_DONTNEED);
    }
    return ReadWholeRegularFile(path);
}

RestorePlan PlanRestore(const std::string& snapshot, const std::string& target)
{
    RestorePlan plan;
    plan.target = target;
    if (IsFolder(snapshot)) {
        const std::optional<std::string> file = FindEffectsFile(snapshot);
        if (!file)
            return Refused(std::move(plan), RestoreProblem::Unreadable,
                "no " + std::string(kEffectsFileName) + " in the snapshot " + Quoted(snapshot));
        plan.snapshotFile = *file;
    } else {
        plan.snapshotFile = snapshot;
    }

    WholeFile kept = ReadWholeRegularFile(plan.snapshotFile);
    // The reason is worded before the plan is handed on: an argument moved from may be read after.
    if (kept.error != 0) {
        std::string why = "cannot read " + Quoted(plan.snapshotFile) + ": " + FileErrorText(kept.error);
        return Refused(std::move(plan), RestoreProblem::Unreadable, std::move(why));
    }
    if (kept.bytes.size() != effects_layout::kFileSize) {
        std::string why = "cannot put " + Quoted(plan.snapshotFile) + " back: it holds " + SizeText(kept.bytes.size())
            + ", and an effects file holds " + SizeText(effects_layout::kFileSize);
        return Refused(std::move(plan), RestoreProblem::WrongSize, std::move(why));
    }
    plan.snapshotBytes = std::move(kept.bytes);

    WholeFile card = ReadSteadyRegularFile(target);
    if (card.error != 0)
        return Refused(std::move(plan), RestoreProblem::Unreadable,
            "cannot read " + Quoted(target) + ": " + FileErrorText(card.error));
    if (card.bytes.size() != effects_layout::kFileSize)
        return Refused(std::move(plan), RestoreProblem::WrongSize,
            "cannot put a snapshot back over " + Quoted(target) + ": it holds " + SizeText(card.bytes.size())
                + ", and an effects file holds " + SizeText(effects_layout::kFileSize));
    plan.cardBytes = std::move(card.bytes);
    return plan;
}

RestoreResult CarryOutRestore(
    const SnapshotStore& store, const RestorePlan& plan, const CardIdentity& card, const RestoreSeams& seams)
{
    if (!plan.Ready())
        return Failed(plan.problem, plan.error);
    if (plan.ChangesNothing()) {
        const WholeFile now = ReadSteadyRegularFile(plan.target);
        if (now.error == 0 && now.bytes == plan.cardBytes) {
            RestoreResult result;
            result.restored = true;
            return result;
        }
        return Failed(
            RestoreProblem::CardChanged, Quoted(plan.target) + " changed since it was read; nothing was written");
    }

    const TakeResult earlier = store.Take(plan.target, card);
    if (earlier.outcome == TakeOutcome::Failed)
        return Failed(RestoreProblem::EarlierStateNotKept,
            "the card's present state could not be kept, so nothing was written: " + earlier.error);
    // The state kept must be the one the restore replaces: the card may have changed since it was
    // shown or planned over.
    const std::optional<std::string> keptFile = FindEffectsFile(earlier.folder.string());
    const WholeFile keptBytes = keptFile ? ReadWholeRegularFile(*keptFile) : WholeFile {ENOENT, {}};
    if (keptBytes.error != 0 || keptBytes.bytes != plan.cardBytes)
        return Failed(RestoreProblem::CardChanged,
            Quoted(plan.target) + " changed since it was read; nothing was written, and " + KeptText(earlier.folder),
            earlier);

    RestoreResult result;
    result.earlierState = earlier.folder;
    result.earlierStateTakenNow = earlier.outcome == TakeOutcome::Saved;
    // The new file is written beside the old one, which stays until the rename: the card needs room
    // for a whole second copy.
    const std::optional<std::uint64_t> free = seams.freeBytes(std::string(FolderOf(plan.target)));
    if (free && *free < plan.snapshotBytes.size())
        return Failed(RestoreProblem::CardFull,
            "cannot write " + Quoted(plan.target) + ": the card is full (" + SizeText(static_cast<std::size_t>(*free))
                + " free, and the file needs " + SizeText(plan.snapshotBytes.size())
                + "); the card's file is unchanged",
            earlier);
    const AtomicWriteResult written = seams.write(plan.target,
        std::string_view(reinterpret_cast<const char*>(plan.snapshotBytes.data()), plan.snapshotBytes.size()));
    if (!written.written) {
        const RestoreProblem problem = ProblemOfWrite(written.error);
        return Failed(problem,
            "cannot write " + Quoted(plan.target) + ": " + WordsOfWrite(problem, written.reason)
                + "; the card's file is unchanged",
            earlier);
    }
    result.bytesWritten = plan.snapshotBytes.size();

    const WholeFile readBack = seams.readBack(plan.target);
    if (readBack.error != 0 || readBack.bytes != plan.snapshotBytes) {
        const std::string how = readBack.error != 0 ? "cannot be read back (" + FileErrorText(readBack.error) + ")"
                                                    : "reads back other bytes than were written";
        RestoreResult failed = Failed(RestoreProblem::ReadBackDiffers,
            Quoted(plan.target) + " " + how + "; check the card, and " + KeptText(earlier.folder), earlier);
        failed.bytesWritten = result.bytesWritten;
        return failed;
    }
    result.restored = true;
    return result;
}

} // namespace sheetlark

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/StoreZip.h"

#include <archive.h>
#include <archive_entry.h>
#include <strings.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "archive/SnapshotName.h"
#include "device/AtomicFile.h"
#include "device/CardFiles.h"
#include "device/EffectsFile.h"
#include "device/EscapedName.h"
#include "device/RegularFile.h"

namespace sheetlark {

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ArchiveDeleter {
    void operator()(struct archive* archive) const { archive_free(archive); }
};
using Archive = std::unique_ptr<struct archive, ArchiveDeleter>;

struct EntryDeleter {
    void operator()(struct archive_entry* entry) const { archive_entry_free(entry); }
};
using Entry = std::unique_ptr<struct archive_entry, EntryDeleter>;

// The largest files a snapshot holds: the song file is 468 bytes on the recorder's cards, the info a
// few lines. Anything larger is no snapshot's and is never read into memory.
constexpr std::size_t kLargestSongFile = std::size_t {64} * 1024;
constexpr std::size_t kLargestInfo = std::size_t {4} * 1024;
// A zip of 10000 snapshots, far beyond what any card's owner keeps, stays below this.
constexpr std::size_t kLargestZip = std::size_t {512} * 1024 * 1024;

std::string Quoted(const std::string& path)
{
    return "'" + EscapedName(path) + "'";
}

la_ssize_t AppendTo(struct archive*, void* text, const void* buffer, size_t length)
{
    static_cast<std::string*>(text)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

std::string ArchiveError(struct archive* archive)
{
    const char* text = archive_error_string(archive);
    return text ? text : "unknown error";
}

struct SnapshotFiles {
    std::vector<std::pair<std::string, Bytes>> files; // in the zip's names
    std::string info;
};

// A kept snapshot's files, read from its folder, under the names the zip gives them.
std::optional<SnapshotFiles> ReadSnapshot(const Snapshot& snapshot)
{
    SnapshotFiles read;
    const std::string folder = snapshot.folder.string();
    const std::optional<std::string> effects = FindEffectsFile(folder);
    if (!effects)
        return std::nullopt;
    WholeFile effectsBytes = ReadWholeRegularFile(*effects);
    if (effectsBytes.error != 0)
        return std::nullopt;
    read.files.emplace_back(kEffectsFileName, std::move(effectsBytes.bytes));
    if (const std::optional<std::string> song = FindIgnoringCase(folder, kSongInfoFileName)) {
        WholeFile songBytes = ReadWholeRegularFile(*song);
        if (songBytes.error == 0)
            read.files.emplace_back(kSongInfoFileName, std::move(songBytes.bytes));
    }
    const WholeFile info = ReadWholeRegularFile((snapshot.folder / kSnapshotInfoFileName).string());
    // A snapshot kept before there was a snapshot.info gets one, so that its true time travels.
    read.info = info.error == 0
            && ParseSnapshotInfo(std::string_view(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()))
        ? std::string(info.bytes.begin(), info.bytes.end())
        : SnapshotInfoText(snapshot.info);
    return read;
}

bool AddEntry(struct archive* zip, const std::string& name, std::string_view bytes, std::time_t taken)
{
    const Entry entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry.get(), taken, 0);
    return archive_write_header(zip, entry.get()) == ARCHIVE_OK
        && archive_write_data(zip, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size());
}

// The parts of an entry's name, or nothing when it could lead outside the store.
std::optional<std::vector<std::string>> SafeParts(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return std::nullopt;
    if (name.back() == '/')
        name.remove_suffix(1);
    std::vector<std::string> parts;
    while (!name.empty()) {
        const std::size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        if (part.empty() || part == "." || part == ".." || SafeFolderName(part) != part)
            return std::nullopt;
        parts.emplace_back(part);
        name.remove_prefix(slash == std::string_view::npos ? name.size() : slash + 1);
    }
    return parts;
}

std::size_t LargestFor(const std::string& fileName)
{
    if (::strcasecmp(fileName.c_str(), kEffectsFileName) == 0)
        return effects_layout::kFileSize;
    if (::strcasecmp(fileName.c_str(), kSongInfoFileName) == 0)
        return kLargestSongFile;
    if (fileName == kSnapshotInfoFileName)
        return kLargestInfo;
    return 0;
}

struct ZipSnapshot {
    std::string card; // the zip's folder
    std::string stamp;
    std::optional<std::string> info;
    std::vector<std::pair<std::string, Bytes>> files;
};

ImportResult Refused(const std::string& zipFile, const std::string& why)
{
    return {{}, 0, "cannot import " + Quoted(zipFile) + ": " + why + "; nothing of it was kept"};
}

} // namespace

ExportResult ExportHistory(const SnapshotStore& store, const std::string& zipFile)
{
    const SnapshotList list = store.List();
    if (!list.error.empty())
        return {0, list.error};
    std::string bytes;
    const Archive zip(archive_write_new());
    // A zip ends where its central directory ends: no padding to tape blocks.
    if (!zip || archive_write_set_format_zip(zip.get()) != ARCHIVE_OK
        || archive_write_set_bytes_in_last_block(zip.get(), 1) != ARCHIVE_OK
        || archive_write_open2(zip.get(), &bytes, nullptr, AppendTo, nullptr, nullptr) != ARCHIVE_OK)
        return {0, "cannot make a zip: " + ArchiveError(zip.get())};
    std::size_t written = 0;
    // Oldest first, as the history reads.
    // clang-tidy's clang cannot read std::views::reverse over this libstdc++, so the loop walks back.
    for (auto kept = list.snapshots.rbegin(); kept != list.snapshots.rend(); ++kept) { // NOLINT(modernize-loop-convert)
        const Snapshot& snapshot = *kept;
        const std::optional<SnapshotFiles> files = ReadSnapshot(snapshot);
        if (!files)
            return {0, "cannot read the snapshot " + Quoted(snapshot.folder.string())};
        const std::string folder = snapshot.name + "/" + snapshot.folder.filename().string() + "/";
        const std::time_t taken = std::chrono::system_clock::to_time_t(snapshot.info.takenUtc);
        for (const auto& [name, content] : files->files) {
            if (!AddEntry(zip.get(), folder + name,
                    std::string_view(reinterpret_cast<const char*>(content.data()), content.size()), taken))
                return {0, "cannot make a zip: " + ArchiveError(zip.get())};
        }
        if (!AddEntry(zip.get(), folder + kSnapshotInfoFileName, files->info, taken))
            return {0, "cannot make a zip: " + ArchiveError(zip.get())};
        ++written;
    }
    if (archive_write_close(zip.get()) != ARCHIVE_OK)
        return {0, "cannot make a zip: " + ArchiveError(zip.get())};
    const AtomicWriteResult saved = WriteFileAtomically(zipFile, bytes);
    if (!saved.written)
        return {0, "cannot write " + Quoted(zipFile) + ": " + saved.reason};
    return {written, {}};
}

ImportResult ImportHistory(const SnapshotStore& store, const std::string& zipFile)
{
    const OpenedRegularFile opened = OpenRegularFile(zipFile);
    if (opened.error == 0 && opened.size > kLargestZip)
        return Refused(zipFile, "it is larger than any history");
    const WholeFile whole = ReadWholeRegularFile(zipFile);
    if (whole.error != 0)
        return {{}, 0, "cannot read " + Quoted(zipFile) + ": " + FileErrorText(whole.error)};

    const Archive zip(archive_read_new());
    // The seekable reader trusts the central directory at the end, so that a truncated zip is seen as
    // damaged instead of as the entries before the cut.
    if (!zip || archive_read_support_format_zip_seekable(zip.get()) != ARCHIVE_OK
        || archive_read_open_memory(zip.get(), whole.bytes.data(), whole.bytes.size()) != ARCHIVE_OK)
        return Refused(zipFile, "it is no zip or it is damaged (" + ArchiveError(zip.get()) + ")");

    std::map<std::pair<std::string, std::string>, ZipSnapshot> snapshots;
    struct archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(zip.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            return Refused(zipFile, "it is damaged (" + ArchiveError(zip.get()) + ")");
        const std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
        const std::optional<std::vector<std::string>> parts = SafeParts(name);
        if (!parts)
            return Refused(zipFile, "its entry " + Quoted(name) + " would land outside the snapshot store");
        const auto type = archive_entry_filetype(entry);
        if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) || (type != AE_IFREG && type != AE_IFDIR))
            return Refused(zipFile, "its entry " + Quoted(name) + " is a link or no plain file");
        if (type == AE_IFDIR) {
            if (parts->size() > 2 || (parts->size() == 2 && !ParseStampFolderName((*parts)[1])))
                return Refused(zipFile, "its entry " + Quoted(name) + " is no snapshot's folder");
            continue;
        }
        const std::size_t largest = parts->size() == 3 ? LargestFor((*parts)[2]) : 0;
        if (largest == 0 || !ParseStampFolderName((*parts)[1]))
            return Refused(zipFile, "its entry " + Quoted(name) + " is no snapshot's file");
        Bytes bytes(largest + 1);
        std::size_t got = 0;
        for (;;) {
            const la_ssize_t read = archive_read_data(zip.get(), bytes.data() + got, bytes.size() - got);
            if (read < 0)
                return Refused(zipFile, "it is damaged (" + ArchiveError(zip.get()) + ")");
            if (read == 0)
                break;
            got += static_cast<std::size_t>(read);
            if (got > largest)
                return Refused(zipFile, "its entry " + Quoted(name) + " is larger than a snapshot's file can be");
        }
        bytes.resize(got);
        if (largest == effects_layout::kFileSize && got != largest)
            return Refused(zipFile,
                "its entry " + Quoted(name) + " holds " + std::to_string(got) + " bytes; an effects file holds "
                    + std::to_string(largest));
        ZipSnapshot& snapshot = snapshots[{(*parts)[0], (*parts)[1]}];
        snapshot.card = (*parts)[0];
        snapshot.stamp = (*parts)[1];
        const bool twice = (*parts)[2] == kSnapshotInfoFileName
            ? snapshot.info.has_value()
            : std::any_of(snapshot.files.begin(), snapshot.files.end(),
                [&](const auto& file) { return ::strcasecmp(file.first.c_str(), (*parts)[2].c_str()) == 0; });
        if (twice)
            return Refused(zipFile, "it holds " + Quoted(name) + " twice");
        if ((*parts)[2] == kSnapshotInfoFileName)
            snapshot.info = std::string(bytes.begin(), bytes.end());
        else
            snapshot.files.emplace_back((*parts)[2], std::move(bytes));
    }

    std::vector<KeptState> states;
    for (auto& [where, snapshot] : snapshots) {
        const std::string folder = snapshot.card + "/" + snapshot.stamp;
        KeptState state;
        if (snapshot.info) {
            const std::optional<SnapshotInfo> info = ParseSnapshotInfo(*snapshot.info);
            if (!info)
                return Refused(zipFile, "the snapshot.info of " + Quoted(folder) + " is damaged");
            state.info = *info;
            state.infoText = *snapshot.info;
        } else {
            state.info.takenUtc = TimeOfStamp(*ParseStampFolderName(snapshot.stamp));
        }
        // The identity travels in snapshot.info; without one, the zip's folder names the card.
        const std::string& key = state.info.card.key;
        state.card = !key.empty() && SafeFolderName(key) == key ? key : snapshot.card;
        state.files = std::move(snapshot.files);
        if (!std::any_of(state.files.begin(), state.files.end(),
                [](const auto& file) { return ::strcasecmp(file.first.c_str(), kEffectsFileName) == 0; }))
            return Refused(zipFile, Quoted(folder) + " holds no " + std::string(kEffectsFileName));
        states.push_back(std::move(state));
    }
    AddResult added = store.Add(states);
    if (!added.error.empty() && added.added.empty())
        return Refused(zipFile, added.error);
    return {std::move(added.added), added.alreadyKept, std::move(added.error)};
}

} // namespace sheetlark

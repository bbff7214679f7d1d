// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SnapshotOrigin.h"

#include <system_error>

namespace sheetlark {

namespace {

namespace fs = std::filesystem;

// path made absolute and normal by its names alone, without a trailing separator.
fs::path Normal(const fs::path& path, std::error_code& error)
{
    fs::path normal = fs::absolute(path, error).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// A key made of a name and a serial or digest (CardIdentity.h) ends in a blank and that word, which
// the name may hold blanks before; a key of a store kept before cards had keys is the name itself.
std::string CardNameOf(const Snapshot& snapshot)
{
    const CardIdentity& card = snapshot.info.card;
    const bool madeOfTwo = card.key == snapshot.name && (!card.volumeSerial.empty() || !card.cardPath.empty());
    const std::size_t blank = snapshot.name.rfind(' ');
    return madeOfTwo && blank != std::string::npos && blank > 0 ? snapshot.name.substr(0, blank) : snapshot.name;
}

} // namespace

SnapshotOrigin OriginOf(const Snapshot& snapshot)
{
    return {snapshot.name, snapshot.stamp,
        snapshot.info.cardFolder.empty() ? std::nullopt : std::optional<std::string>(snapshot.info.cardFolder),
        CardNameOf(snapshot)};
}

std::optional<std::string> SnapshotCardKeyIn(const fs::path& root, const std::string& effectsFile)
{
    if (root.empty())
        return std::nullopt;
    std::error_code error;
    const fs::path snapshotFolder = Normal(fs::path(effectsFile), error).parent_path();
    const fs::path cardFolder = snapshotFolder.parent_path();
    if (error || !ParseStampFolderName(snapshotFolder.filename().string())
        || cardFolder.parent_path() != Normal(root, error))
        return std::nullopt;
    return cardFolder.filename().string();
}

std::optional<SnapshotOrigin> SnapshotOriginIn(const fs::path& root, const std::string& effectsFile)
{
    const std::optional<std::string> key = SnapshotCardKeyIn(root, effectsFile);
    if (!key)
        return std::nullopt;
    std::error_code error;
    const std::string stampName = Normal(fs::path(effectsFile), error).parent_path().filename().string();
    for (const Snapshot& kept : SnapshotStore(root).ListOf(*key).snapshots) {
        if (kept.folder.filename() == stampName)
            return OriginOf(kept);
    }
    return SnapshotOrigin {*key, *ParseStampFolderName(stampName), std::nullopt};
}

std::string SnapshotTakenText(const SnapshotStamp& stamp)
{
    return StampText("%04d-%02d-%02d %02d:%02d", stamp);
}

std::optional<std::string> SnapshotFolderName(const SnapshotOrigin& snapshot)
{
    if (!snapshot.cardFolder)
        return std::nullopt;
    return *snapshot.cardFolder + " (snapshot " + SnapshotTakenText(snapshot.stamp) + ")";
}

std::optional<std::string> SnapshotSheetFolder(const fs::path& root, const std::string& effectsFile)
{
    const std::optional<SnapshotOrigin> snapshot = SnapshotOriginIn(root, effectsFile);
    return snapshot ? SnapshotFolderName(*snapshot) : std::nullopt;
}

} // namespace sheetlark

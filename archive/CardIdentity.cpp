// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/CardIdentity.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <strings.h>

#include "archive/SnapshotName.h"
#include "device/CardFiles.h"
#include "device/FilePath.h"

namespace sheetlark {

namespace {

// The longest name most file systems take, which a key must fit as a folder name.
constexpr std::size_t kNameMax = 255;

// FNV-1a: a stable digest that no library version or build can change, so that a copy on disk keeps
// its key from one release to the next.
std::string PathDigest(const std::string& path)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : path) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// name, then a blank and suffix, as one folder name; name is cut (never inside a UTF-8 character)
// where both would not fit.
std::string KeyOf(std::string name, const std::string& suffix)
{
    const std::size_t room = kNameMax - suffix.size() - 1;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name + " " + suffix;
}

// The folder holding the file, through links where they resolve, so that one folder reached by two
// names is one card; as given (absolute and normal) where it does not resolve.
std::string ResolvedFolder(const std::string& absoluteEffectsFile)
{
    const std::string folder(FolderOf(absoluteEffectsFile));
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : folder;
}

// Whether the file lies in the recorder's own folder of the volume mounted at drive.
bool InCardFolder(const std::string& absoluteEffectsFile, const std::string& drive)
{
    const std::string folder(FolderOf(absoluteEffectsFile));
    return ::strcasecmp(folder.c_str(), CardFolderOf(drive).c_str()) == 0;
}

} // namespace

CardIdentity CardIdentityOf(const std::string& absoluteEffectsFile, DriveServices& drives)
{
    const std::string name = SnapshotNameOf(absoluteEffectsFile, drives);
    const std::string drive = drives.DriveOfPath(absoluteEffectsFile);
    if (!drive.empty() && InCardFolder(absoluteEffectsFile, drive) && drives.DriveRemovable(drive)) {
        const std::optional<std::string> serial = drives.VolumeSerialOf(drive);
        if (serial && !serial->empty())
            return {KeyOf(name, SafeFolderName(*serial)), *serial, {}};
    }
    const std::string folder = ResolvedFolder(absoluteEffectsFile);
    return {KeyOf(name, PathDigest(folder)), {}, folder};
}

std::string CardKeyOf(const std::string& absoluteEffectsFile, DriveServices& drives)
{
    return CardIdentityOf(absoluteEffectsFile, drives).key;
}

} // namespace sheetlark

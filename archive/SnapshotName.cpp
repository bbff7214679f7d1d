// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SnapshotName.h"

#include "device/FilePath.h"

namespace sheetlark {

namespace {

// The length of a UTF-8 encoded C1 control (U+0080 to U+009F) or line or paragraph separator
// (U+2028, U+2029) at text[at], else 0.
std::size_t WideControlAt(std::string_view text, std::size_t at)
{
    const auto byte
        = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    if (byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F)
        return 2;
    if (byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9))
        return 3;
    return 0;
}

} // namespace

std::string SafeFolderName(std::string_view name)
{
    std::string safe;
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (const std::size_t wide = WideControlAt(name, at)) {
            safe += '_';
            at += wide;
            continue;
        }
        const bool unsafe = byte == '/' || byte < 0x20 || byte == 0x7F || (at == 0 && byte == '.');
        safe += unsafe ? '_' : static_cast<char>(byte);
        ++at;
    }
    return safe.empty() ? "_" : safe;
}

std::string SnapshotNameOf(const std::string& absoluteEffectsFile, DriveServices& drives)
{
    const std::string drive = drives.DriveOfPath(absoluteEffectsFile);
    if (!drive.empty() && drives.DriveRemovable(drive)) {
        const std::optional<std::string> label = drives.VolumeLabelOf(drive);
        if (label && !label->empty())
            return SafeFolderName(*label);
    }
    const std::string folder(FolderOf(absoluteEffectsFile));
    return SafeFolderName(folder == "/" ? std::string_view() : LastComponent(folder));
}

} // namespace sheetlark

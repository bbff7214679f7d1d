// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/SongInfo.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>

#include "device/FilePath.h"
#include "device/RegularFile.h"

namespace sheetlark {

using namespace song_layout;

namespace {

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool Exists(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

// FAT cards list their names in whatever letter case the writer chose; take the first match in
// name order so that the choice does not depend on the directory's order.
std::string CaseInsensitiveMatch(const std::string& folder, const char* wanted)
{
    const std::string listed = folder.empty() ? "." : folder;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(listed.c_str()), ::closedir);
    if (!dir)
        return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (::strcasecmp(entry->d_name, wanted) == 0 && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    }
    return best;
}

} // namespace

std::string SongInfoPath(const std::string& effectsFileName)
{
    const std::string folder(FolderOf(effectsFileName));
    std::string exact = JoinPath(folder, kFileName);
    if (Exists(exact))
        return exact;
    const std::string match = CaseInsensitiveMatch(folder, kFileName);
    return match.empty() ? exact : JoinPath(folder, match);
}

void SongInfoFromBytes(std::span<const std::uint8_t> file, SongInfoHead& head, SongInfo& info)
{
    const std::size_t headBytes = std::min(file.size(), kHeadSize);
    std::copy_n(file.begin(), headBytes, head.begin());
    const auto record = file.subspan(headBytes);
    std::copy_n(record.begin(), std::min(record.size(), kRecordSize), info.begin());
}

bool ReadSongInfo(const std::string& effectsFileName, SongInfoHead& head, SongInfo& info)
{
    std::fill_n(info.begin(), kBlankedBytes, static_cast<std::uint8_t>(' '));

    // A short file replaces only the bytes it holds; the rest keeps the blanks and earlier contents.
    std::array<std::uint8_t, kHeadSize + kRecordSize> file {};
    const FileReadResult read = ReadRegularFile(SongInfoPath(effectsFileName), file);
    if (!read.opened)
        return false;
    SongInfoFromBytes(std::span(file).first(read.bytesRead), head, info);
    return true;
}

} // namespace sheetlark

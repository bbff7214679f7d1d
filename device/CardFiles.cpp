// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/CardFiles.h"

#include <dirent.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>

#include "device/EscapedName.h"
#include "device/FilePath.h"

namespace sheetlark {

std::string CardFolderOf(std::string_view mountPoint)
{
    return JoinPath(mountPoint, kCardFolder);
}

// An exact match is tried first with lstat, so any entry of that exact name counts, even a
// dangling link; the directory is scanned only when there is none.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name)
{
    const std::string wanted(name);
    struct stat status { };
    if (::lstat(JoinPath(folder, wanted).c_str(), &status) == 0)
        return JoinPath(folder, wanted);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir)
        return std::nullopt;
    // The first match in name order, so that the choice does not depend on the directory's order.
    std::string best;
    while (const dirent* entry = ::readdir(dir.get())) {
        // Among names that match in another letter case, the least in byte order wins: with both
        // "effects3.br1" and "EFFECTS3.BR1" present, "EFFECTS3.BR1" is chosen because capital
        // letters sort first.
        if (::strcasecmp(entry->d_name, wanted.c_str()) == 0 && (best.empty() || best > entry->d_name))
            best = entry->d_name;
    }
    if (best.empty())
        return std::nullopt;
    return JoinPath(folder, best);
}

std::optional<std::string> FindEffectsFile(const std::string& folder)
{
    return FindIgnoringCase(folder, kEffectsFileName);
}

namespace {

bool IsFolder(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder each name of kCardFolder leads to in turn below folder, in any letter case.
std::optional<std::string> FindCardFolderIn(const std::string& folder)
{
    // kCardFolder is walked one name at a time: "ROLAND" in folder, then "BR0" in what was found,
    // stopping at the first name not found.
    std::optional<std::string> found = folder;
    std::string_view names = kCardFolder;
    while (found && !names.empty()) {
        const std::size_t slash = names.find('/');
        found = FindIgnoringCase(*found, names.substr(0, slash));
        // With no slash left, the rest is removed whole so the loop ends.
        names.remove_prefix(slash == std::string_view::npos ? names.size() : slash + 1);
    }
    // The last step must be a folder, so a file named BR0 does not count.
    return found && IsFolder(*found) ? found : std::nullopt;
}

} // namespace

EffectsFileLookup EffectsFileOfPath(const std::string& path)
{
    // A path that is not a folder, even one that does not exist, is returned unchanged with no
    // error.
    if (!IsFolder(path))
        return {path, {}};
    const std::optional<std::string> cardFolder = FindCardFolderIn(path);
    if (cardFolder) {
        if (auto file = FindEffectsFile(*cardFolder))
            return {*file, {}};
    }
    // The folder itself is tried next, so the ROLAND/BR0 folder given directly also works.
    if (auto file = FindEffectsFile(path))
        return {*file, {}};
    std::string error = "no " + std::string(kEffectsFileName) + " in '" + EscapedName(path) + "'";
    // The card folder is named in the error only when it was found.
    if (cardFolder)
        error += " nor in '" + EscapedName(*cardFolder) + "'";
    return {{}, error};
}

} // namespace sheetlark

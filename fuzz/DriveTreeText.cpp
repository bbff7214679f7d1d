// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/DriveTreeText.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace sheetlark::fuzzing {

namespace fs = std::filesystem;

namespace {

// Relative, because appending an absolute path to root with / would replace root instead of going
// below it.
constexpr std::string_view kMountInfo = "proc/self/mountinfo";
// Records past this count are skipped, path records included.
constexpr std::size_t kMostRecords = 512;
constexpr std::size_t kLongestName = 255;
constexpr std::array<std::string_view, 3> kLabelFolder = {"dev", "disk", "by-label"};

// The views point into WriteDriveTree's text and live only as long as that text does.
struct Record {
    std::string_view kind; // "file", "link", "dir" or "path"
    std::string_view header; // the rest of the record's line
    std::string_view body; // a file's bytes
};

// "dir x" and even "dir " open a record, while "dir" and "dirt x" stay body bytes of the record
// before.
std::optional<std::string_view> KindOf(std::string_view line)
{
    for (const std::string_view kind : {"file", "link", "dir", "path"}) {
        if (line.size() > kind.size() && line.starts_with(kind) && line[kind.size()] == ' ')
            return kind;
    }
    return std::nullopt;
}

// The mount table record always comes first, even for empty text. A body runs from after its
// header line to the next header line: "a\nfile x\nhi\n" gives the mount table "a\n" and the file
// x with "hi\n".
std::vector<Record> Records(std::string_view text)
{
    std::vector<Record> records;
    Record current {"file", kMountInfo, {}};
    std::size_t bodyStart = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, lineEnd - at);
        if (const auto kind = KindOf(line)) {
            current.body = text.substr(bodyStart, at - bodyStart);
            records.push_back(current);
            current = Record {*kind, line.substr(kind->size() + 1), {}};
            // Clamped because substr throws for a start past the end, as after a last header line
            // with no newline.
            bodyStart = std::min(lineEnd + 1, text.size());
        }
        at = lineEnd + 1;
    }
    current.body = text.substr(std::min(bodyStart, text.size()));
    records.push_back(current);
    return records;
}

// The names of a path below the root; nothing for a path that names the root itself or climbs out.
std::optional<std::vector<std::string>> NamesOf(std::string_view path)
{
    std::vector<std::string> names;
    // Empty pieces and "." are skipped, so "/a//b/." gives {"a", "b"}.
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view name = path.substr(at, end - at);
        // ".." is refused rather than resolved, so "a/../b" is dropped as a whole.
        if (name == ".." || name.size() > kLongestName || name.find('\0') != std::string_view::npos)
            return std::nullopt;
        if (!name.empty() && name != ".")
            names.emplace_back(name);
        at = end + 1;
    }
    if (names.empty())
        return std::nullopt;
    return names;
}

// The folder that will hold the last name, made of real folders only: writing through a symbolic
// link could reach outside root.
std::optional<fs::path> PrepareFolder(const fs::path& root, const std::vector<std::string>& names)
{
    fs::path folder = root;
    std::error_code error;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        folder /= names[i];
        // symlink_status does not follow links, so a link at any step shows as a symlink and the
        // record is dropped.
        const fs::file_status status = fs::symlink_status(folder, error);
        if (status.type() == fs::file_type::not_found)
            fs::create_directory(folder, error);
        else if (status.type() != fs::file_type::directory)
            return std::nullopt;
        if (error)
            return std::nullopt;
    }
    return folder;
}

// Only a link directly inside dev/disk/by-label counts, which is exactly four names.
bool InLabelFolder(const std::vector<std::string>& names)
{
    return names.size() == kLabelFolder.size() + 1
        && std::equal(kLabelFolder.begin(), kLabelFolder.end(), names.begin());
}

// A target that cannot lead out of root from a link at names: it climbs only at its start, and no
// higher than the link's own folder is deep. Below that climb every folder is real or a link that
// obeys the same rule.
std::optional<std::string> SafeTarget(std::string_view target, const std::vector<std::string>& names)
{
    if (target.empty() || target.find('\0') != std::string_view::npos)
        return std::nullopt;
    // names is never empty here; a link a/b/l has depth 2.
    const std::size_t depth = names.size() - 1;
    std::string relative;
    // A link a/b/l to /x/y becomes "../../x/y", the same path within root.
    if (target.front() == '/') {
        if (InLabelFolder(names))
            return std::string(target);
        for (std::size_t i = 0; i < depth; ++i)
            relative += "../";
        relative += target.substr(
            target.find_first_not_of('/') == std::string_view::npos ? target.size() : target.find_first_not_of('/'));
        // A target of only slashes on a top-level link becomes ".".
        if (relative.empty())
            relative = ".";
    } else {
        relative = target;
    }
    // ".." counts only before the first real name and at most depth times: with depth 2, "../../x"
    // passes, while "../../../x", "x/../y" and the rewrite of "/../x" fail.
    std::size_t climbs = 0;
    bool descended = false;
    for (std::size_t at = 0; at <= relative.size();) {
        const std::size_t end = std::min(relative.find('/', at), relative.size());
        const std::string_view name = std::string_view(relative).substr(at, end - at);
        if (name == "..") {
            if (descended || ++climbs > depth)
                return std::nullopt;
        } else if (!name.empty() && name != ".") {
            descended = true;
        }
        at = end + 1;
    }
    return relative;
}

void WriteFileRecord(const fs::path& root, const Record& record)
{
    const auto names = NamesOf(record.header);
    if (!names)
        return;
    const auto folder = PrepareFolder(root, *names);
    if (!folder)
        return;
    const fs::path path = *folder / names->back();
    std::error_code error;
    // A link or folder at the last name drops the record, since symlink_status does not follow
    // links.
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular)
        return;
    // A later record for the same path replaces the earlier bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(record.body.data(), static_cast<std::streamsize>(record.body.size()));
}

void WriteLinkRecord(const fs::path& root, const Record& record)
{
    constexpr std::string_view arrow = " -> ";
    // The first " -> " splits the header, so a target may contain the arrow but a path may not.
    const std::size_t split = record.header.find(arrow);
    if (split == std::string_view::npos)
        return;
    const auto names = NamesOf(record.header.substr(0, split));
    if (!names)
        return;
    // Checked before PrepareFolder, so a refused link makes no folders.
    const auto target = SafeTarget(record.header.substr(split + arrow.size()), *names);
    if (!target)
        return;
    const auto folder = PrepareFolder(root, *names);
    if (!folder)
        return;
    std::error_code error;
    // Fails quietly if the name exists, so the first link record for a name wins.
    fs::create_symlink(*target, *folder / names->back(), error);
}

void WriteDirRecord(const fs::path& root, const Record& record)
{
    const auto names = NamesOf(record.header);
    if (!names)
        return;
    const auto folder = PrepareFolder(root, *names);
    if (!folder)
        return;
    std::error_code error;
    fs::create_directory(*folder / names->back(), error);
}

std::string RelativeText(const fs::path& path, const fs::path& root)
{
    return path.lexically_relative(root).generic_string();
}

// A file's bytes as a record body: the next record must begin on a line of its own.
std::string BodyText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A nonempty file without a final newline gains one, so the written text grows it by a byte.
    if (!body.empty() && body.back() != '\n')
        body += '\n';
    return body;
}

} // namespace

DriveTreeQueries WriteDriveTree(std::string_view text, const fs::path& root)
{
    DriveTreeQueries queries;
    const std::vector<Record> records = Records(text);
    for (std::size_t i = 0; i < records.size() && i < kMostRecords; ++i) {
        const Record& record = records[i];
        // KindOf knows only four kinds, so this branch takes the path records, which touch nothing
        // on disk.
        if (record.kind == "file")
            WriteFileRecord(root, record);
        else if (record.kind == "link")
            WriteLinkRecord(root, record);
        else if (record.kind == "dir")
            WriteDirRecord(root, record);
        else
            queries.paths.emplace_back(record.header);
    }
    return queries;
}

std::string DriveTreeText(const fs::path& root)
{
    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.push_back(entry.path());
    // Iteration order is unspecified; sorting makes the text repeatable and puts each folder
    // before its contents.
    std::sort(entries.begin(), entries.end());

    // The mount table leads the text as its unlabelled first record.
    std::string text = BodyText(root / kMountInfo);
    for (const fs::path& path : entries) {
        const std::string relative = RelativeText(path, root);
        // Links are tested first because is_directory and is_regular_file follow links. Folders
        // with contents need no dir record, and the mount table is skipped here because it already
        // leads the text.
        if (fs::is_symlink(path))
            text += "link " + relative + " -> " + fs::read_symlink(path).native() + "\n";
        else if (fs::is_directory(path) && fs::is_empty(path))
            text += "dir " + relative + "\n";
        else if (fs::is_regular_file(path) && relative != kMountInfo)
            text += "file " + relative + "\n" + BodyText(path);
    }
    return text;
}

} // namespace sheetlark::fuzzing

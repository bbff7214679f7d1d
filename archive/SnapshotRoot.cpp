// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/SnapshotRoot.h"

#include <cstdlib>
#include <system_error>

namespace sheetlark {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> NonEmpty(const std::optional<std::string>& value)
{
    return value && !value->empty() ? value : std::nullopt;
}

SnapshotRootResult Absolute(const fs::path& root)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(root, error);
    if (error)
        return {{}, "cannot find the snapshot store '" + root.string() + "': " + error.message()};
    return {absolute.lexically_normal(), {}};
}

} // namespace

EnvironmentLookup ProcessEnvironment()
{
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

SnapshotRootResult SnapshotRoot(const std::optional<std::string>& rootOption, const EnvironmentLookup& environment)
{
    if (const auto option = NonEmpty(rootOption))
        return Absolute(*option);
    if (const auto store = NonEmpty(environment("SHEETLARK_SNAPSHOTS")))
        return Absolute(*store);
    const fs::path sheetlarkData = fs::path("sheetlark") / "snapshots";
    if (const auto data = NonEmpty(environment("XDG_DATA_HOME")); data && fs::path(*data).is_absolute())
        return Absolute(fs::path(*data) / sheetlarkData);
    if (const auto home = NonEmpty(environment("HOME")); home && fs::path(*home).is_absolute())
        return Absolute(fs::path(*home) / ".local" / "share" / sheetlarkData);
    return {{}, "cannot find the snapshot store: HOME is not set; give --root DIR or set SHEETLARK_SNAPSHOTS"};
}

} // namespace sheetlark

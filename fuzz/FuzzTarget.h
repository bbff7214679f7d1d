// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace sheetlark::fuzzing {

// A finding stops the fuzzer, which then keeps the input.
inline int Require(const char* target, const std::optional<std::string>& problem)
{
    if (problem) {
        std::fprintf(stderr, "%s: %s\n", target, problem->c_str());
        std::abort();
    }
    return 0;
}

// A folder of this process for the files an input is written to, in memory where /dev/shm exists
// (a fuzzer writes one tree per input), removed when the fuzzer ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        path_ = base / ("sheetlark-" + name + "-" + std::to_string(::getpid()));
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace sheetlark::fuzzing

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestHome.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace sheetlark::testing {

namespace fs = std::filesystem;

namespace {

class Home {
public:
    Home() : owner_(::getpid())
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sheetlark-home-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("cannot make the tests' home folder");
            std::_Exit(1);
        }
        path_ = pattern;
        const struct {
            const char* name;
            fs::path value;
        } variables[] = {
            {"HOME", path_},
            {"XDG_CONFIG_HOME", path_ / ".config"},
            {"XDG_DATA_HOME", path_ / ".local" / "share"},
            {"XDG_CACHE_HOME", path_ / ".cache"},
            {"XDG_STATE_HOME", path_ / ".local" / "state"},
            {"SHEETLARK_SNAPSHOTS", path_ / "snapshots"},
        };
        for (const auto& variable : variables)
            ::setenv(variable.name, variable.value.c_str(), 1);
    }
    ~Home()
    {
        // A child forked by a test that ends with exit() must not take the parent's home away.
        if (::getpid() != owner_)
            return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    const fs::path& Path() const { return path_; }

private:
    pid_t owner_;
    fs::path path_;
};

// Made during static initialisation, before main() and anything it starts reads the environment.
const Home& TheHome()
{
    static const Home home;
    return home;
}

[[maybe_unused]] const bool kMadeBeforeMain = (TheHome(), true);

} // namespace

const fs::path& IsolatedHome()
{
    return TheHome().Path();
}

bool InIsolatedHome(const fs::path& path)
{
    const fs::path relative = path.lexically_normal().lexically_relative(IsolatedHome());
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace sheetlark::testing

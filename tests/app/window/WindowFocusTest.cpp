// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the program starts it, on a virtual X display with no window manager: nothing there
// activates a new window, so the window must ask for the focus itself, or a card's open dialog would
// wait for a click. Exit status 77 (skipped) where Xvfb is missing or does not start.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <QTimer>

#include "app/window/MainWindow.h"
#include "app/window/StartUp.h"
#include "tests/support/Fixtures.h"

namespace sheetlark {
namespace {

constexpr int kSkipped = 77;
constexpr int kServerStartMs = 20000;
constexpr int kActivationWaitMs = 5000;

// An Xvfb server on a display number of its own choosing, stopped at the end.
class VirtualDisplay {
public:
    // Nothing when the server did not start.
    static std::optional<VirtualDisplay> Start()
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return std::nullopt;
        const pid_t server = ::fork();
        if (server < 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return std::nullopt;
        }
        if (server == 0) {
            // The server writes its display number to descriptor 3 once it accepts clients.
            // dup2 onto itself keeps close-on-exec, so that case clears it by hand.
            if (ready[1] == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(ready[1], 3);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        std::string number;
        pollfd answer {ready[0], POLLIN, 0};
        char c = 0;
        while (::poll(&answer, 1, kServerStartMs) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        VirtualDisplay display(server, ":" + number);
        if (number.empty())
            return std::nullopt;
        return display;
    }

    VirtualDisplay(VirtualDisplay&& other) noexcept : m_server(other.m_server), m_name(std::move(other.m_name))
    {
        other.m_server = -1;
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(VirtualDisplay&&) = delete;
    ~VirtualDisplay()
    {
        if (m_server <= 0)
            return;
        ::kill(m_server, SIGTERM);
        ::waitpid(m_server, nullptr, 0);
    }

    const std::string& Name() const { return m_name; }

private:
    VirtualDisplay(pid_t server, std::string name) : m_server(server), m_name(std::move(name)) { }

    pid_t m_server;
    std::string m_name;
};

TEST(WindowFocus, TheStartedWindowIsActiveWithoutAWindowManager)
{
    std::string program = "sheetlark";
    char* arguments[] = {program.data(), nullptr};
    int count = 1;
    bool active = false;
    const int status = RunWindowProgram(count, arguments, [&active](MainWindow& window) {
        QTimer::singleShot(0, &window, [&active, &window] {
            active = QTest::qWaitForWindowActive(&window, kActivationWaitMs);
            window.close();
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(active) << "the window did not take the focus";
}

} // namespace
} // namespace sheetlark

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<sheetlark::VirtualDisplay> display = sheetlark::VirtualDisplay::Start();
    if (!display) {
        std::printf("skipped: no Xvfb server could be started\n");
        return sheetlark::kSkipped;
    }
    // A settings file of its own, so that the run neither reads nor changes the user's.
    const sheetlark::testing::TempDir config;
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    ::setenv("DISPLAY", display->Name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    return RUN_ALL_TESTS();
}

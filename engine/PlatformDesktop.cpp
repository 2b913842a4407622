// The desktop build's (Linux) platform calls: folders from the environment, links through
// xdg-open.
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/FrameRequest.h"
#include "engine/PlatformNative.h"

namespace engine::platform_native {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeDir() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// The game takes its stop signals on a thread of its own, with them blocked everywhere else; a
// program it starts gets them again.
void UnblockSignals() {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Starts xdg-open detached: the intermediate child exits at once, so no zombie is left behind
// and the caller never waits for the browser.
bool LaunchXdgOpen(const std::string& url) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            UnblockSignals();
            char program[] = "xdg-open";
            std::string arg = url;
            char* argv[] = {program, arg.data(), nullptr};
            ::execvp(program, argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string DefaultDataDir() {
    if (std::string dir = Env("JADELOOM_DATA_DIR"); !dir.empty()) return dir;
    // XDG: a relative value is invalid and ignored.
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
        return xdg + "/jadeloom";
    }
    return HomeDir() + "/.local/share/jadeloom";
}

bool OpenLink(const std::string& url) {
    return LaunchXdgOpen(url);
}

void OpenLinkWatched(const std::string& url, const Platform::LinkWatch& watch) {
    // xdg-open as a child of its own, watched by a thread that also reaps it: an exit with an
    // error within a few seconds (no program for the link, or no xdg-open at all) is a failure;
    // a clean exit, or a handler still running then (a browser started in the foreground), is
    // an opened link.
    const pid_t child = ::fork();
    if (child < 0) {
        watch->store(Platform::LinkState::failed);
        return;
    }
    if (child == 0) {
        ::setsid();
        UnblockSignals();
        char program[] = "xdg-open";
        std::string arg = url;
        char* argv[] = {program, arg.data(), nullptr};
        ::execvp(program, argv);
        ::_exit(127);
    }
    std::thread([child, watch] {
        constexpr auto kDecided = std::chrono::seconds(4);
        const auto until = std::chrono::steady_clock::now() + kDecided;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child) {
                const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                watch->store(ok ? Platform::LinkState::opened : Platform::LinkState::failed);
                RequestFrames();
                return;
            }
            if (done < 0 && errno != EINTR) {
                watch->store(Platform::LinkState::failed);
                RequestFrames();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        watch->store(Platform::LinkState::opened);
        RequestFrames();
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace engine::platform_native

// The desktop build's (Linux) platform calls: folders from the environment, links through
// xdg-open.
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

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

// Starts xdg-open detached: the intermediate child exits at once, so no zombie is left behind
// and the caller never waits for the browser.
bool LaunchXdgOpen(const std::string& url) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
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

}  // namespace engine::platform_native

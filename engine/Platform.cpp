// Platform calls shared by every build: the settings the game and its tests make, the screen, and
// the checks on links; what differs per build (the default data folder, how a link is opened)
// comes from PlatformNative.h.
#include "engine/Platform.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/Log.h"
#include "engine/PlatformNative.h"

namespace engine {
namespace {

// Keeps the process-wide platform settings in one mutex-guarded state and answers the engine's
// questions about folders, links, the clipboard and the screen from it. Setters replace a value
// under the lock; getters read it under the same lock and fall back to a default where nothing was
// set. Calls that act through a hook copy it under the lock and run it after letting go, because
// the mutex is not recursive and a hook may call back into Platform. Both ways of opening a link
// pass the same scheme and control-character check before an opener or the native launcher sees
// the URL.
struct PlatformState {
    std::mutex mutex;
    std::string dataDir;
    std::string streamingAssets;
    std::function<bool(const std::string&)> urlOpener;
    std::function<bool(const std::string&)> clipboard;
    std::function<void()> sendToBack;
    std::function<void()> quit;
    int screenWidth = 720;
    int screenHeight = 1280;
    bool safeAreaSet = false;
    Rect safeArea;
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed state. Callers take the mutex themselves before touching other fields.
PlatformState& State() {
    static PlatformState state;
    return state;
}

// The scheme, lower-cased, when url starts with one (RFC 3986: ALPHA *( ALPHA / DIGIT / + - . )
// ":").
std::string SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    // The cast matters: passing a negative char to the cctype functions is undefined behaviour.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool HasControlCharacters(const std::string& url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        // Compared as unsigned, so UTF-8 bytes from 0x80 up are not mistaken for values below 0x20
        // where char is signed.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

}  // namespace

std::string Platform::DataDir() {
    {
        // The inner scope ends the lock before the native lookup, which needs nothing from the
        // state.
        std::lock_guard lock(State().mutex);
        if (!State().dataDir.empty()) return State().dataDir;
    }
    return platform_native::DefaultDataDir();
}

void Platform::SetDataDir(std::string path) {
    std::lock_guard lock(State().mutex);
    State().dataDir = std::move(path);
}

std::string Platform::StreamingAssetsPath() {
    std::lock_guard lock(State().mutex);
    if (!State().streamingAssets.empty()) return State().streamingAssets;
    // Joined by the compiler, so JL_GENERATED_DIR must be a string literal.
    return JL_GENERATED_DIR "/StreamingAssets";
}

void Platform::SetStreamingAssetsPath(std::string path) {
    std::lock_guard lock(State().mutex);
    State().streamingAssets = std::move(path);
}

namespace {

// The scheme check of every opened link; logs a refusal.
bool AllowedLink(const std::string& url) {
    // A URL without a valid scheme yields an empty string, which matches none of the four names
    // and is refused.
    const std::string scheme = SchemeOf(url);
    const bool allowed =
        scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market";
    if (!allowed || HasControlCharacters(url)) {
        std::string shown;  // control characters are not echoed into the log
        for (char c : url) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
        LogWarning("Platform: refused to open URL \"" + shown + "\" (not an allowed link)");
        return false;
    }
    return true;
}

}  // namespace

bool Platform::OpenUrl(const std::string& url) {
    if (!AllowedLink(url)) return false;
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(State().mutex);
        opener = State().urlOpener;
    }
    const bool started = opener ? opener(url) : platform_native::OpenLink(url);
    // The URL can be logged as it stands, since AllowedLink has already turned away control
    // characters.
    if (!started) LogWarning("Platform: could not start a handler for \"" + url + "\"");
    return started;
}

Platform::LinkWatch Platform::OpenUrlWatched(const std::string& url) {
    // Created before the check, so a refused link also returns a usable watch, already set to
    // failed.
    auto watch = std::make_shared<std::atomic<LinkState>>(LinkState::pending);
    if (!AllowedLink(url)) {
        watch->store(LinkState::failed);
        return watch;
    }
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(State().mutex);
        opener = State().urlOpener;
    }
    if (opener) {
        watch->store(opener(url) ? LinkState::opened : LinkState::failed);
    } else {
        // The native side may store its result after this returns; shared ownership keeps the
        // atomic valid even if the caller drops its copy.
        platform_native::OpenLinkWatched(url, watch);
    }
    return watch;
}

bool Platform::SetClipboardText(const std::string& text) {
    std::function<bool(const std::string&)> hook;
    {
        std::lock_guard lock(State().mutex);
        hook = State().clipboard;
    }
    return hook ? hook(text) : false;
}

void Platform::SetClipboardHook(std::function<bool(const std::string&)> hook) {
    std::lock_guard lock(State().mutex);
    State().clipboard = std::move(hook);
}

void Platform::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    std::lock_guard lock(State().mutex);
    State().urlOpener = std::move(opener);
}

bool Platform::IsPackageInstalled(const std::string& /*packageName*/) {
    return false;
}

void Platform::SendToBack() {
    std::function<void()> hook;
    {
        std::lock_guard lock(State().mutex);
        hook = State().sendToBack;
    }
    if (hook) hook();
}

void Platform::SetSendToBackHook(std::function<void()> hook) {
    std::lock_guard lock(State().mutex);
    State().sendToBack = std::move(hook);
}

bool Platform::Quit() {
    std::function<void()> hook;
    {
        std::lock_guard lock(State().mutex);
        hook = State().quit;
    }
    if (!hook) return false;
    // True means that the hook ran, not that the program has ended.
    hook();
    return true;
}

void Platform::SetQuitHook(std::function<void()> hook) {
    std::lock_guard lock(State().mutex);
    State().quit = std::move(hook);
}

int Platform::ScreenWidth() {
    std::lock_guard lock(State().mutex);
    return State().screenWidth;
}

int Platform::ScreenHeight() {
    std::lock_guard lock(State().mutex);
    return State().screenHeight;
}

void Platform::SetScreenSize(int width, int height) {
    std::lock_guard lock(State().mutex);
    // Clamped to at least one pixel: 0 x 600 is stored as 1 x 600.
    State().screenWidth = std::max(width, 1);
    State().screenHeight = std::max(height, 1);
}

Rect Platform::SafeArea() {
    std::lock_guard lock(State().mutex);
    if (State().safeAreaSet) return State().safeArea;
    // Reads the fields directly, as ScreenWidth() would lock the mutex a second time.
    return Rect{0, 0, static_cast<float>(State().screenWidth),
                static_cast<float>(State().screenHeight)};
}

void Platform::SetSafeArea(Rect area) {
    std::lock_guard lock(State().mutex);
    State().safeArea = area;
    // A zero or negative side clears the flag, so SafeArea() ignores the stored rectangle and
    // follows later screen sizes.
    State().safeAreaSet = area.width > 0 && area.height > 0;
}

ScreenOrientation Platform::Orientation() {
    std::lock_guard lock(State().mutex);
    // A square screen, such as 800 x 800, counts as portrait.
    return State().screenWidth > State().screenHeight ? ScreenOrientation::Landscape
                                                      : ScreenOrientation::Portrait;
}

}  // namespace engine

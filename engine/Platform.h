// Platform calls: data and streaming-assets folders, URL opening, send to back, screen metrics.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

class Platform {
public:
    // The user's persistent data folder (not created here): the value set by SetDataDir (the
    // --data-dir option), else $JADELOOM_DATA_DIR, else $XDG_DATA_HOME/jadeloom, else
    // ~/.local/share/jadeloom. An empty value restores the environment lookup.
    static std::string DataDir();
    static void SetDataDir(std::string path);

    // The packed assets folder: JL_GENERATED_DIR "/StreamingAssets" unless set.
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);

    // Opens url with the desktop's handler (xdg-open, started without a shell). Only the schemes
    // http, https, mailto and market are accepted; anything else is logged and refused. Returns
    // whether the handler was started.
    static bool OpenUrl(const std::string& url);
    // Replaces the launcher (tests, or a back end with its own opener); an empty function
    // restores xdg-open. Called only for accepted URLs.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    // How a link handed to the desktop fared: pending while its handler decides, then opened, or
    // failed when it was refused or no program on the machine took it (so the player can be told).
    enum class LinkState { pending, opened, failed };
    using LinkWatch = std::shared_ptr<std::atomic<LinkState>>;
    // OpenUrl, watched: the state may change on another thread; read it from the main thread's
    // frames. With a launcher set by SetUrlOpener its answer is the result at once.
    static LinkWatch OpenUrlWatched(const std::string& url);

    // Puts text on the desktop's clipboard through the window back end's hook; false without one.
    static bool SetClipboardText(const std::string& text);
    static void SetClipboardHook(std::function<bool(const std::string&)> hook);

    // Always false off Android.
    static bool IsPackageInstalled(const std::string& packageName);

    // Minimises the application through the hook the window back end sets; nothing without one.
    static void SendToBack();
    static void SetSendToBackHook(std::function<void()> hook);
    // Ends the program through the hook the application sets (after its current frame, with
    // everything saved); false, doing nothing, without one.
    static bool Quit();
    static void SetQuitHook(std::function<void()> hook);

    // Screen size in pixels and the safe area (y grows upwards, like Rect), set by the back end.
    // Until it does, the screen is the 720 x 1280 reference portrait and the safe area all of it;
    // an empty safe area returns to following the whole screen.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    // Landscape when the screen is wider than high.
    static ScreenOrientation Orientation();
};

}  // namespace engine

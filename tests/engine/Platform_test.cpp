// Platform calls: the data folder lookup order and the URL schemes that may be opened.
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using engine::Platform;

namespace {

// Sets or clears an environment variable for the scope, then restores it.
class EnvVar {
public:
    // A null value clears the variable. The name is kept as a pointer and must outlive the object,
    // which string literals do.
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied at once, since setenv may overwrite the text getenv points to. An empty optional
        // means the variable was not set, which is not the same as set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlatformTest, DataDirLookupOrder) {
    struct Case {
        const char* setter;
        const char* jadeloom;
        const char* xdg;
        std::string expected;
    };
    // The first usable source wins: the setter, JADELOOM_DATA_DIR as it stands, XDG_DATA_HOME plus
    // "/jadeloom", then the folder under HOME. An empty variable counts as unset and a relative
    // XDG_DATA_HOME is passed over.
    const std::vector<Case> cases = {
        {"/opt/cli", "/env/jl", "/xdg", "/opt/cli"},
        {nullptr, "/env/jl", "/xdg", "/env/jl"},
        {nullptr, nullptr, "/xdg", "/xdg/jadeloom"},
        {nullptr, "", "/xdg", "/xdg/jadeloom"},
        {nullptr, nullptr, "relative/xdg", "/home/tester/.local/share/jadeloom"},
        {nullptr, nullptr, nullptr, "/home/tester/.local/share/jadeloom"},
    };
    EnvVar home("HOME", "/home/tester");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvVar jl("JADELOOM_DATA_DIR", c.jadeloom);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        // An empty string withdraws the setter's folder, so the environment decides again.
        Platform::SetDataDir(c.setter ? c.setter : "");
        EXPECT_EQ(Platform::DataDir(), c.expected);
    }
    Platform::SetDataDir("");
}

TEST(PlatformTest, OpenUrlAcceptsOnlyKnownSchemes) {
    std::vector<std::string> opened;
    // Records the URL instead of opening it. The lambda refers to a local, so the opener is reset
    // before the test ends.
    Platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Schemes match in either case, and a line break spoils even an https URL.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/a?b=1", true},
        {"HTTP://example.com", true},
        {"mailto:someone@example.com", true},
        {"market://details?id=com.example.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"https://example.com/\nsecond", false},
    };
    for (const auto& [url, accepted] : cases) {
        SCOPED_TRACE(url);
        opened.clear();
        EXPECT_EQ(Platform::OpenUrl(url), accepted);
        // A refused URL must not reach the opener at all.
        EXPECT_EQ(opened.size(), accepted ? 1u : 0u);
    }
    Platform::SetUrlOpener(nullptr);
}

TEST(PlatformTest, SafeAreaFollowsScreenUntilSet) {
    Platform::SetScreenSize(1080, 1920);
    EXPECT_EQ(Platform::SafeArea(), (engine::Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(Platform::Orientation(), engine::ScreenOrientation::Portrait);
    Platform::SetSafeArea({0, 40, 1080, 1800});
    Platform::SetScreenSize(1920, 1080);
    EXPECT_EQ(Platform::SafeArea(), (engine::Rect{0, 40, 1080, 1800}));
    EXPECT_EQ(Platform::Orientation(), engine::ScreenOrientation::Landscape);
    // An empty rectangle withdraws the set area, and the safe area follows the screen size again.
    Platform::SetSafeArea({});
    Platform::SetScreenSize(720, 1280);
    EXPECT_EQ(Platform::SafeArea(), (engine::Rect{0, 0, 720, 1280}));
}

}  // namespace

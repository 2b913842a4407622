// The browser build's platform calls: the data folder is the page's persistent storage (mounted
// by the run loop at /data), links open through the page in a new tab.
#include <emscripten.h>

#include <string>

#include "engine/PlatformNative.h"

namespace engine::platform_native {
namespace {

// Opens url in a new tab of the browser (the page may be refused a pop-up; that is not an error
// the game can act on).
bool OpenInPage(const std::string& url) {
    return MAIN_THREAD_EM_ASM_INT(
               {
                   const w = window.open(UTF8ToString($0), "_blank", "noopener");
                   return 1;
               },
               url.c_str()) == 1;
}

}  // namespace

std::string DefaultDataDir() {
    return "/data";
}

bool OpenLink(const std::string& url) {
    return OpenInPage(url);
}

void OpenLinkWatched(const std::string& url, const Platform::LinkWatch& watch) {
    watch->store(OpenInPage(url) ? Platform::LinkState::opened : Platform::LinkState::failed);
}

}  // namespace engine::platform_native

// Self-promotion campaign JSON as downloaded: the configuration and every entry split.
#include "fuzz/FuzzSupport.h"
#include "sdk/ads/JsonSelfAd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    std::string error;
    const auto config = Lumo::JsonSelfAd::Parse(fuzz::AsText(data, size), error);
    if (!config) return 0;
    for (const auto& icon : config->icon) (void)Lumo::SelfAdEntry::Split(icon);
    for (const auto& app : config->app)
        for (const auto& pic : app.portrait_pic) (void)Lumo::SelfAdEntry::Split(pic);
    return 0;
}

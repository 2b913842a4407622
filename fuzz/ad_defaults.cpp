// The local defaults text "Text/default": the line reader, the local source and the in-app defaults
// built from it, read from a resource tree holding the input.
#include <fstream>

#include "engine/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/ads/AdOptions.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/ads/FirebaseRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const std::string_view text = fuzz::AsText(data, size);
    (void)Lumo::ReadDefaultLines(text);

    static const bool rooted = [] {
        std::filesystem::create_directories(fuzz::ScratchDir() / "Text");
        engine::Resources::SetRoots(fuzz::ScratchDir().string(),
                                    (fuzz::ScratchDir() / "none").string());
        return true;
    }();
    (void)rooted;
    {
        std::ofstream out(fuzz::ScratchDir() / "Text" / "default", std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine::Resources::ClearCache();
    Lumo::DefaultConfig local;
    local.Init();
    for (const auto& [key, value] : local.params()) (void)local.GetValue(key);
    (void)Lumo::FirebaseRemoteConfig::LoadDefaults();
    return 0;
}

// Sprite sets: the frame list beside an atlas, as the resource loader reads it at run time and
// as the art tools read it back.
#include <fstream>

#include "engine/Resources.h"
#include "engine/sdl/art/SpriteSet.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    static const bool rooted = [] {
        engine::Resources::SetRoots(fuzz::ScratchDir().string(), fuzz::ScratchDir().string());
        return true;
    }();
    (void)rooted;
    {
        std::ofstream out(fuzz::ScratchDir() / "Set.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Resources::ClearCache();
    (void)engine::Resources::LoadAllSprites("Set");
    std::string error;
    (void)engine::art::SpriteSetFromJson(fuzz::AsText(data, size), &error);
    return 0;
}

// Animation clips in prefabs and clip files.
#include "engine/ui/Animation.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    engine::ui::AnimationClip clip;
    std::string error;
    (void)engine::ui::ClipFromJson(fuzz::AsText(data, size), clip, error);
    return 0;
}

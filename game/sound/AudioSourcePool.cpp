// The sound effects pool.
#include "game/sound/AudioSourcePool.h"

#include "engine/Audio.h"
#include "game/records/DataSetting.h"

namespace {

// engine::Audio names effects relative to its own "Sound/" folder, so the pool's full path loses
// that prefix on the way.
constexpr std::string_view kEngineSoundFolder = "Sound/";

}  // namespace

void AudioSourcePool::PlaySound(std::string_view filePath) {
    DataSetting* setting = DataSetting::Instance();
    if (!setting || !setting->GetGameSound()) return;
    const std::string fullPath = defaultPath + std::string(filePath);
    std::string_view name = fullPath;
    if (name.starts_with(kEngineSoundFolder)) name.remove_prefix(kEngineSoundFolder.size());
    engine::Audio::Get().PlayEffect(name);
}

// Short sound effects by file name, obeying the stored sound switch at every call.
#pragma once

#include <string>
#include <string_view>

#include "sdk/core/Singleton.h"

// The engine's audio back end already keeps one prepared clip per file and plays effects on
// overlapping channels, so the pool hands each effect straight to it instead of keeping players
// of its own; two effects in one frame play together.
class AudioSourcePool : public Lumo::Singleton<AudioSourcePool> {
public:
    // Prefixed to every effect name; relative to the streaming-assets folder.
    std::string defaultPath = "Sound/";

    // Plays defaultPath + filePath once, without waiting; nothing when sound effects are off
    // (read from DataSetting at each call).
    void PlaySound(std::string_view filePath);
};

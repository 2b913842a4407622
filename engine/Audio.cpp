// The process-wide audio back end and the recording null back end.
#include "engine/Audio.h"

#include <algorithm>
#include <utility>

#include "engine/Platform.h"

namespace engine {
namespace {
// Holds the one current back end in a function-local static that starts as a NullAudio and is
// never left null. Install swaps a new one in and hands the old one to the caller, which is how
// ScopedNullAudio restores it later. NullAudio appends each command to a bounded record and keeps
// the music, pause and mute state beside it.
std::unique_ptr<Audio>& Current() {
    static std::unique_ptr<Audio> current = std::make_unique<NullAudio>();
    return current;
}
}  // namespace

std::string Audio::SoundPath(std::string_view name) {
    return Platform::StreamingAssetsPath() + "/Sound/" + std::string(name);
}

Audio& Audio::Get() {
    return *Current();
}

std::unique_ptr<Audio> Audio::Install(std::unique_ptr<Audio> backEnd) {
    if (!backEnd) backEnd = std::make_unique<NullAudio>();
    // After the swap backEnd holds the previous one. A reference taken earlier from Get() lasts
    // only as long as the caller keeps the returned pointer.
    std::swap(Current(), backEnd);
    return backEnd;
}

void NullAudio::Record(Call call) {
    // With 2048 calls stored the oldest 1024 go, so the erase runs once per 1024 further calls,
    // not on each one.
    if (calls_.size() >= kMaxCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<long>(kMaxCalls / 2));
    calls_.push_back(std::move(call));
}

void NullAudio::PlayEffect(std::string_view name) {
    Record({Op::Effect, std::string(name)});
}
void NullAudio::PlayMusic(std::string_view name, bool loop) {
    Record({Op::PlayMusic, std::string(name), loop ? 1.0f : 0.0f});
    music_ = std::string(name);
    paused_ = false;
}
void NullAudio::PauseMusic() {
    Record({Op::PauseMusic, {}});
    // Without a track the call is recorded but the state stays unpaused.
    if (!music_.empty()) paused_ = true;
}
void NullAudio::ResumeMusic() {
    Record({Op::ResumeMusic, {}});
    paused_ = false;
}
void NullAudio::StopMusic() {
    Record({Op::StopMusic, {}});
    music_.clear();
    paused_ = false;
}
void NullAudio::SetEffectsVolume(float volume) {
    Record({Op::EffectsVolume, {}, std::clamp(volume, 0.0f, 1.0f)});
}
void NullAudio::SetMusicVolume(float volume) {
    Record({Op::MusicVolume, {}, std::clamp(volume, 0.0f, 1.0f)});
}
void NullAudio::SetMuted(bool muted) {
    Record({Op::Mute, {}, muted ? 1.0f : 0.0f});
    muted_ = muted;
}

std::vector<std::string> NullAudio::Effects() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.op == Op::Effect) out.push_back(c.name);
    return out;
}

ScopedNullAudio::ScopedNullAudio() {
    auto fresh = std::make_unique<NullAudio>();
    // Taken before the move empties fresh.
    audio_ = fresh.get();
    previous_ = Audio::Install(std::move(fresh));
}
ScopedNullAudio::~ScopedNullAudio() {
    Audio::Install(std::move(previous_));
}

}  // namespace engine

// The SDL_mixer audio back end: a growing pool of effect channels with a chunk cache, and one
// music stream.
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine::sdl {

class SdlAudio final : public Audio {
public:
    // Opens the audio device; null (and a log line) when there is none, so the caller keeps the
    // null back end. Works with SDL_AUDIODRIVER=dummy.
    static std::unique_ptr<SdlAudio> Open();
    // Open in two halves: OpenDevice does the slow part (it may try every driver) and may run
    // on a worker thread; when it answered true, AdoptDevice (main thread) makes the back end
    // over the open device.
    static bool OpenDevice();
    static std::unique_ptr<SdlAudio> AdoptDevice();
    // Made only by Open (the key is private).
    struct Key {
    private:
        friend class SdlAudio;
        Key() = default;
    };
    explicit SdlAudio(Key) {}
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayEffect(std::string_view name) override;
    void PlayMusic(std::string_view name, bool loop) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool MusicPlaying() const override;
    bool MusicPaused() const override;
    void SetEffectsVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    void SetMuted(bool muted) override;
    bool Muted() const override { return muted_; }
    // When no effect plays and no music runs: pauses the device, and closes it (its thread
    // ends) once it has been quiet for closeAfterSeconds with no music loaded; paused music
    // keeps it paused, in its place. PlayEffect, PlayMusic and ResumeMusic resume it, or open it
    // again on a worker thread (what they asked for plays once it is open).
    double Settle() override;
    double closeAfterSeconds = 5;
    // The device is closed, or paused (as SDL reports it).
    bool DeviceAsleep() const;
    // The device is closed (no audio thread runs).
    bool DeviceClosed() const { return deviceClosed_; }

    // Effect channels in the pool, and how many are playing now (for tests).
    int ChannelCount() const;
    int PlayingEffects() const;
    size_t CachedEffects() const { return chunks_.size(); }

private:
    void ApplyVolumes();
    // Resumes a paused device; false while it is closed or opening (then it starts opening).
    bool WakeDevice();
    void FindDevice();
    void Opened();

    struct ChunkDeleter {
        void operator()(void* chunk) const;
    };
    struct MusicDeleter {
        void operator()(void* music) const;
    };
    // Full path to its chunk; a null entry remembers a file that could not be loaded.
    std::map<std::string, std::unique_ptr<void, ChunkDeleter>> chunks_;
    std::unique_ptr<void, MusicDeleter> music_;
    float effectsVolume_ = 1, musicVolume_ = 1;
    bool muted_ = false;
    bool paused_ = false;
    bool subsystemStarted_ = false;
    bool deviceAsleep_ = false;
    uint32_t device_ = 0;  // SDL's id of the open device; 0: not found, never paused
    bool deviceClosed_ = false;
    std::future<bool> opening_;  // the device opening again on a worker thread
    struct PendingMusic {
        std::string name;
        bool loop = false;
    };
    std::optional<PendingMusic> pendingMusic_;  // asked for while the device opens
    std::vector<std::string> pendingEffects_;   // the same
    std::optional<std::chrono::steady_clock::time_point> quietSince_;
    int channelCount_ = 0;  // the effect channels to make again when the device reopens
    // The device's format when the effects were loaded.
    int frequency_ = 0, channels_ = 0;
    uint16_t format_ = 0;
};

// What the game asked of the audio before the device was open (volumes, mute, the music track),
// applied to the back end that takes over; nothing when `from` is not the null back end.
void CarryOverAudio(const Audio& from, Audio& to);

}  // namespace engine::sdl

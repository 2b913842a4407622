// Sound output: overlapping effects and one music track, behind a plain interface.
//
// Effects and music are files under the streaming-assets folder's "Sound/" folder, named by file
// name ("btn_click.mp3"). The current back end is process-wide: the window build installs the
// SDL_mixer one; headless runs and tests keep the null one, which records the latest calls.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;

    // Starts an effect once, without waiting; effects overlap. A missing or unreadable file is
    // logged (once per file) and ignored.
    virtual void PlayEffect(std::string_view name) = 0;

    // The music player: one track at a time. PlayMusic replaces the current track; loop repeats it
    // until stopped. Pause keeps the position, Resume continues from it.
    virtual void PlayMusic(std::string_view name, bool loop) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    // A track is loaded and neither stopped nor finished (paused counts as playing).
    virtual bool MusicPlaying() const = 0;
    virtual bool MusicPaused() const = 0;

    // Volumes in [0, 1] (clamped); mute silences both without forgetting the volumes.
    virtual void SetEffectsVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool Muted() const = 0;

    // Called by the run loop once a pass: a back end may let its device sleep while nothing
    // sounds; the next effect or music wakes it. Returns the seconds within which it wants to be
    // called again (to close a device that has been quiet long enough, say), or a negative
    // number when it has nothing to wait for.
    virtual double Settle() { return -1; }

    // The folder names resolve in: Platform::StreamingAssetsPath() + "/Sound/".
    static std::string SoundPath(std::string_view name);

    // The current back end (the null one until another is installed).
    static Audio& Get();
    // Installs a back end and returns the previous one; null reinstates a fresh null back end.
    static std::unique_ptr<Audio> Install(std::unique_ptr<Audio> backEnd);
};

// The back end of headless runs and tests (and of a window whose audio device did not open):
// plays nothing, records the latest calls in order. The record is bounded, so a long run does
// not grow: past kMaxCalls the oldest half is forgotten.
class NullAudio final : public Audio {
public:
    static constexpr size_t kMaxCalls = 2048;

    enum class Op {
        Effect,
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        EffectsVolume,
        MusicVolume,
        Mute
    };
    struct Call {
        Op op;
        std::string name;  // the file name for Effect and PlayMusic
        float value = 0;   // the volume, the loop flag (1) or the mute flag (1)
    };

    void PlayEffect(std::string_view name) override;
    void PlayMusic(std::string_view name, bool loop) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool MusicPlaying() const override { return !music_.empty(); }
    bool MusicPaused() const override { return paused_; }
    void SetEffectsVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    void SetMuted(bool muted) override;
    bool Muted() const override { return muted_; }

    const std::vector<Call>& Calls() const { return calls_; }
    // The effect names of the recorded calls, in order.
    std::vector<std::string> Effects() const;
    const std::string& CurrentMusic() const { return music_; }
    void ClearCalls() { calls_.clear(); }

private:
    void Record(Call call);
    std::vector<Call> calls_;
    std::string music_;
    bool paused_ = false;
    bool muted_ = false;
};

// Installs a fresh NullAudio for a scope and puts the previous back end back afterwards; tests use
// it to assert which sounds played.
class ScopedNullAudio {
public:
    ScopedNullAudio();
    ~ScopedNullAudio();
    ScopedNullAudio(const ScopedNullAudio&) = delete;
    ScopedNullAudio& operator=(const ScopedNullAudio&) = delete;
    NullAudio& audio() { return *audio_; }

private:
    NullAudio* audio_;
    std::unique_ptr<Audio> previous_;
};

}  // namespace engine

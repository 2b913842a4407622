// SDL_mixer behind engine::Audio. Effects use the first free channel and add channels when every
// one is busy, so overlapping effects never cut each other off.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/FrameRequest.h"
#include "engine/Log.h"

namespace engine::sdl {
namespace {
// Plays named sounds through SDL_mixer, whose device, channels and music stream are process-wide,
// so the object holds only the loaded files, the volumes and a few flags. Opening runs in two
// steps: OpenDevice brings the global device up and AdoptDevice then makes the object that will
// close it. Effects are loaded on first use and kept in a cache, while music holds one track at a
// time. Volume changes are stored first and then pushed to the mixer by ApplyVolumes.
constexpr int kInitialChannels = 8;
constexpr int kMaxChannels = 64;

// Maps 0..1 to the mixer's 0..128 scale, so 0.5 becomes 64; out-of-range input is clamped first.
int MixVolume(float v, bool muted) {
    return muted ? 0 : static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

void SdlAudio::ChunkDeleter::operator()(void* chunk) const {
    Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}
void SdlAudio::MusicDeleter::operator()(void* music) const {
    Mix_FreeMusic(static_cast<Mix_Music*>(music));
}

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    return OpenDevice() ? AdoptDevice() : nullptr;
}

bool SdlAudio::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("Audio: no audio device, sounds are off: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogWarning(std::string("Audio: cannot open the audio device, sounds are off: ") +
                   Mix_GetError());
        // Undoes the steps above in reverse, so a failed open leaves nothing for a destructor to
        // release.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

std::unique_ptr<SdlAudio> SdlAudio::AdoptDevice() {
    auto audio = std::make_unique<SdlAudio>(Key{});
    audio->subsystemStarted_ = true;
    audio->FindDevice();
    Mix_QuerySpec(&audio->frequency_, &audio->format_, &audio->channels_);
    Mix_AllocateChannels(kInitialChannels);
    audio->ApplyVolumes();
    return audio;
}

void SdlAudio::FindDevice() {
    // SDL_mixer does not say which device it opened; it is the only one this process opens, so
    // it is the one SDL reports open (ids it does not know report stopped).
    device_ = 0;
    for (SDL_AudioDeviceID id = 1; id <= 64 && !device_; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) device_ = id;
}

SdlAudio::~SdlAudio() {
    if (opening_.valid() && opening_.get()) deviceClosed_ = false;
    if (!deviceClosed_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    music_.reset();
    chunks_.clear();
    if (subsystemStarted_) {
        if (!deviceClosed_) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::PlayEffect(std::string_view name) {
    // SDL_mixer loads sounds only with the device open (in its format): a sound asked for
    // while it opens again plays once it is open.
    if (!WakeDevice()) {
        if (opening_.valid()) pendingEffects_.emplace_back(name);
        return;
    }
    const std::string path = SoundPath(name);
    auto it = chunks_.find(path);
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) LogWarning("Audio: cannot load effect " + path + ": " + Mix_GetError());
        it = chunks_.emplace(path, std::unique_ptr<void, ChunkDeleter>(chunk)).first;
    }
    auto* chunk = static_cast<Mix_Chunk*>(it->second.get());
    if (!chunk) return;
    int channels = Mix_AllocateChannels(-1);
    if (Mix_Playing(-1) >= channels && channels < kMaxChannels)
        Mix_AllocateChannels(std::min(channels * 2, kMaxChannels));
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy at the cap: this effect is dropped
    Mix_Volume(channel, MixVolume(effectsVolume_, muted_));
}

void SdlAudio::PlayMusic(std::string_view name, bool loop) {
    const std::string path = SoundPath(name);
    if (!WakeDevice()) {
        if (opening_.valid()) pendingMusic_ = PendingMusic{std::string(name), loop};
        return;
    }
    Mix_HaltMusic();
    music_.reset(Mix_LoadMUS(path.c_str()));
    paused_ = false;
    if (!music_) {
        LogWarning("Audio: cannot load music " + path + ": " + Mix_GetError());
        return;
    }
    ApplyVolumes();
    // Mix_PlayMusic counts plays, not repeats: 1 plays the track once, -1 forever.
    if (Mix_PlayMusic(static_cast<Mix_Music*>(music_.get()), loop ? -1 : 1) != 0)
        LogWarning("Audio: cannot play music " + path + ": " + Mix_GetError());
}

void SdlAudio::PauseMusic() {
    if (!music_) return;
    Mix_PauseMusic();
    paused_ = true;
}

void SdlAudio::ResumeMusic() {
    if (!music_ || !WakeDevice()) return;
    Mix_ResumeMusic();
    paused_ = false;
}

void SdlAudio::StopMusic() {
    pendingMusic_.reset();
    if (!deviceClosed_) Mix_HaltMusic();
    music_.reset();
    paused_ = false;
}

bool SdlAudio::MusicPlaying() const {
    if (deviceClosed_) return pendingMusic_.has_value();
    return music_ && Mix_PlayingMusic() != 0;
}
bool SdlAudio::MusicPaused() const {
    return MusicPlaying() && paused_;
}

void SdlAudio::SetEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}
void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}
void SdlAudio::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolumes();
}

void SdlAudio::ApplyVolumes() {
    if (deviceClosed_) return;  // applied when the device opens again
    Mix_Volume(-1, MixVolume(effectsVolume_, muted_));
    Mix_VolumeMusic(MixVolume(musicVolume_, muted_));
}

double SdlAudio::Settle() {
    if (opening_.valid()) {
        if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return 0.01;
        if (!opening_.get()) {
            LogWarning("Audio: cannot open the audio device again, sounds skipped");
            pendingEffects_.clear();
            pendingMusic_.reset();
            return -1;
        }
        Opened();
        std::optional<PendingMusic> music = std::exchange(pendingMusic_, std::nullopt);
        std::vector<std::string> effects = std::exchange(pendingEffects_, {});
        if (music) PlayMusic(music->name, music->loop);
        for (const std::string& effect : effects) PlayEffect(effect);
    }
    if (deviceClosed_ || !subsystemStarted_) return -1;
    const auto now = std::chrono::steady_clock::now();
    // An effect that plays is looked at again soon, so the device sleeps soon after it ends.
    if (Mix_Playing(-1) != 0) {
        quietSince_.reset();
        return 0.5;
    }
    if (music_ && Mix_PlayingMusic() != 0 && !paused_) {
        quietSince_.reset();
        return -1;
    }
    if (device_ && !deviceAsleep_) {
        SDL_PauseAudioDevice(device_, 1);
        deviceAsleep_ = true;
    }
    // Paused music keeps its place: the device is only paused.
    if (music_ && paused_) return -1;
    // Nothing sounds and nothing waits to go on: once it has been quiet for closeAfterSeconds
    // the device is closed, and its thread ends (a paused device's thread still wakes tens of
    // times a second), until the next sound opens it again. The loaded effects are kept.
    if (!quietSince_) quietSince_ = now;
    const double quiet = std::chrono::duration<double>(now - *quietSince_).count();
    if (quiet < closeAfterSeconds) return closeAfterSeconds - quiet;
    channelCount_ = Mix_AllocateChannels(-1);
    Mix_CloseAudio();
    music_.reset();
    device_ = 0;
    deviceAsleep_ = false;
    deviceClosed_ = true;
    quietSince_.reset();
    return -1;
}

bool SdlAudio::WakeDevice() {
    quietSince_.reset();
    if (deviceClosed_) {
        // Opening can take a tenth of a second: it is done on a worker thread, and no mixer call
        // is made here until it is open (Settle finishes it).
        if (!opening_.valid()) {
            opening_ = std::async(std::launch::async, [] {
                const bool open = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
                SDL_TLSCleanup();
                RequestFrames();
                return open;
            });
        }
        return false;
    }
    if (deviceAsleep_) {
        SDL_PauseAudioDevice(device_, 0);
        deviceAsleep_ = false;
    }
    return true;
}

void SdlAudio::Opened() {
    deviceClosed_ = false;
    FindDevice();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Effects are held in the device's format: one opened in another is loaded again.
    if (frequency != frequency_ || format != format_ || channels != channels_) {
        chunks_.clear();
        frequency_ = frequency;
        format_ = format;
        channels_ = channels;
    }
    Mix_AllocateChannels(std::max(channelCount_, kInitialChannels));
    ApplyVolumes();
}

bool SdlAudio::DeviceAsleep() const {
    return deviceClosed_ || (device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED);
}

int SdlAudio::ChannelCount() const {
    return deviceClosed_ ? channelCount_ : Mix_AllocateChannels(-1);
}
int SdlAudio::PlayingEffects() const {
    return deviceClosed_ ? 0 : Mix_Playing(-1);
}

// What the game asked of the audio before the device was open (volumes, mute, the music
// track), applied to the back end that takes over. Effects are moments: they are not replayed.
void CarryOverAudio(const Audio& from, Audio& to) {
    const auto* null = dynamic_cast<const NullAudio*>(&from);
    if (null == nullptr) return;
    bool loop = false;
    for (const NullAudio::Call& call : null->Calls()) {
        switch (call.op) {
            case NullAudio::Op::EffectsVolume:
                to.SetEffectsVolume(call.value);
                break;
            case NullAudio::Op::MusicVolume:
                to.SetMusicVolume(call.value);
                break;
            case NullAudio::Op::PlayMusic:
                loop = call.value != 0;
                break;
            default:
                break;
        }
    }
    to.SetMuted(null->Muted());
    if (!null->CurrentMusic().empty()) {
        to.PlayMusic(null->CurrentMusic(), loop);
        if (null->MusicPaused()) to.PauseMusic();
    }
}

}  // namespace engine::sdl

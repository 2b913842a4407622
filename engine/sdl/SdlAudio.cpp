// SDL_mixer behind engine::Audio. Effects use the first free channel and add channels when every
// one is busy, so overlapping effects never cut each other off.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::sdl {
namespace {
constexpr int kInitialChannels = 8;
constexpr int kMaxChannels = 64;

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
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

std::unique_ptr<SdlAudio> SdlAudio::AdoptDevice() {
    auto audio = std::make_unique<SdlAudio>(Key{});
    audio->subsystemStarted_ = true;
    // SDL_mixer does not say which device it opened; it is the only one this process opens, so
    // it is the one SDL reports open (ids it does not know report stopped).
    for (SDL_AudioDeviceID id = 1; id <= 32 && !audio->device_; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) audio->device_ = id;
    Mix_AllocateChannels(kInitialChannels);
    audio->ApplyVolumes();
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    music_.reset();
    chunks_.clear();
    if (subsystemStarted_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::PlayEffect(std::string_view name) {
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
    WakeDevice();
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy at the cap: this effect is dropped
    Mix_Volume(channel, MixVolume(effectsVolume_, muted_));
}

void SdlAudio::PlayMusic(std::string_view name, bool loop) {
    const std::string path = SoundPath(name);
    Mix_HaltMusic();
    music_.reset(Mix_LoadMUS(path.c_str()));
    paused_ = false;
    if (!music_) {
        LogWarning("Audio: cannot load music " + path + ": " + Mix_GetError());
        return;
    }
    ApplyVolumes();
    WakeDevice();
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
    if (!music_) return;
    WakeDevice();
    Mix_ResumeMusic();
    paused_ = false;
}

void SdlAudio::StopMusic() {
    Mix_HaltMusic();
    music_.reset();
    paused_ = false;
}

bool SdlAudio::MusicPlaying() const {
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
    Mix_Volume(-1, MixVolume(effectsVolume_, muted_));
    Mix_VolumeMusic(MixVolume(musicVolume_, muted_));
}

void SdlAudio::Settle() {
    if (!device_ || deviceAsleep_ || Mix_Playing(-1) != 0) return;
    if (music_ && Mix_PlayingMusic() != 0 && !paused_) return;
    SDL_PauseAudioDevice(device_, 1);
    deviceAsleep_ = true;
}

void SdlAudio::WakeDevice() {
    if (!deviceAsleep_) return;
    SDL_PauseAudioDevice(device_, 0);
    deviceAsleep_ = false;
}

bool SdlAudio::DeviceAsleep() const {
    return device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED;
}

int SdlAudio::ChannelCount() const {
    return Mix_AllocateChannels(-1);
}
int SdlAudio::PlayingEffects() const {
    return Mix_Playing(-1);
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

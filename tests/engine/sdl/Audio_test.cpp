// Audio: the recording null back end, and the SDL_mixer back end on the dummy audio driver.
#include "engine/Audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/sdl/SdlAudio.h"

namespace fs = std::filesystem;
using engine::NullAudio;

// Sound is tested at two levels. The null back end plays nothing but keeps a list of calls that
// tests can read, and it is reached through the global Audio::Get while a ScopedNullAudio is
// alive. The SDL back end is opened directly on a temporary asset folder holding a generated tone
// and an unreadable file, and is judged by its channel and cache counts and by the lines it logs.
TEST(NullAudioTest, RecordsCallsInOrderAndRestoresThePreviousBackEnd) {
    engine::Audio* before = &engine::Audio::Get();
    {
        // The inner braces end this object's life, which puts the earlier back end back before the
        // last check.
        engine::ScopedNullAudio scoped;
        auto& audio = engine::Audio::Get();
        EXPECT_EQ(&audio, &scoped.audio());
        audio.PlayEffect("pickup.mp3");
        audio.PlayMusic("bgm.mp3", true);
        audio.PlayEffect("match.mp3");
        audio.PauseMusic();
        // Paused music still counts as playing. Only StopMusic ends that.
        EXPECT_TRUE(audio.MusicPlaying());
        EXPECT_TRUE(audio.MusicPaused());
        audio.SetEffectsVolume(2.0f);
        audio.SetMuted(true);
        audio.StopMusic();
        EXPECT_FALSE(audio.MusicPlaying());

        EXPECT_EQ(scoped.audio().Effects(), (std::vector<std::string>{"pickup.mp3", "match.mp3"}));
        const auto& calls = scoped.audio().Calls();
        // The seven entries are the calls that change something. Queries such as MusicPlaying are
        // not recorded, so index 1 is the music call and index 4 the volume call.
        ASSERT_EQ(calls.size(), 7u);
        EXPECT_EQ(calls[1].op, NullAudio::Op::PlayMusic);
        EXPECT_EQ(calls[1].name, "bgm.mp3");
        EXPECT_EQ(calls[1].value, 1.0f);  // looping
        EXPECT_EQ(calls[4].op, NullAudio::Op::EffectsVolume);
        EXPECT_EQ(calls[4].value, 1.0f);  // clamped
        EXPECT_TRUE(audio.Muted());
    }
    EXPECT_EQ(&engine::Audio::Get(), before);
}

// A long headless run plays a sound call per tap: the record stays bounded (memory flat) and
// keeps the latest calls.
TEST(NullAudioTest, RecordOfALongRunStaysBoundedAndKeepsTheLatestCalls) {
    NullAudio audio;
    for (int i = 0; i < 100000; ++i) audio.PlayEffect("tap_" + std::to_string(i) + ".mp3");
    EXPECT_LE(audio.Calls().size(), NullAudio::kMaxCalls);
    // The record may drop old calls in batches, so its exact size is left open, but at least half
    // of the limit has to remain.
    EXPECT_GE(audio.Calls().size(), NullAudio::kMaxCalls / 2);
    EXPECT_EQ(audio.Calls().back().name, "tap_99999.mp3");
    EXPECT_EQ(audio.Effects().back(), "tap_99999.mp3");
}

TEST(NullAudioTest, SoundPathIsUnderTheStreamingAssets) {
    engine::Platform::SetStreamingAssetsPath("/data/assets");
    EXPECT_EQ(engine::Audio::SoundPath("btn_click.mp3"), "/data/assets/Sound/btn_click.mp3");
    engine::Platform::SetStreamingAssetsPath("");
}

namespace {

// A mono 16-bit WAV of a sine tone.
void WriteTone(const std::string& path, double seconds) {
    // Two seconds at this rate give 44100 samples, or 88200 bytes of data.
    const int rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    // Numbers are written as they lie in memory. WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 2 bytes
    // for each sample.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: plain PCM, one channel, the sample rate, bytes per
    // second, 2 bytes per sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class SdlAudioTest : public ::testing::Test {
protected:
    // The last argument of setenv is 0, so a driver already chosen in the environment is kept.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("jl_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Sound");
        // The tone lasts 2 s so that it is still sounding when a test counts the playing channels.
        WriteTone((dir_ / "Sound/beep.wav").string(), 2.0);
        std::ofstream(dir_ / "Sound/broken.mp3") << "not a sound at all";
        engine::Platform::SetStreamingAssetsPath(dir_.string());
        // The sink is added before the device opens, so lines logged while opening are caught too.
        // It holds a pointer to this fixture and must be removed before lines_ is destroyed.
        sink_ = engine::AddLogSink(
            [this](engine::LogLevel, const std::string& line) { lines_.push_back(line); });
        audio_ = engine::sdl::SdlAudio::Open();
        ASSERT_NE(audio_, nullptr) << "the dummy audio driver should always open";
    }
    // This also runs when the assertion in SetUp fails, and resetting an empty audio_ does
    // nothing. The device closes first, while its log sink and files still exist.
    void TearDown() override {
        audio_.reset();
        engine::RemoveLogSink(sink_);
        engine::Platform::SetStreamingAssetsPath("");
        std::error_code ec;
        // With the error code, a folder that cannot be removed does not throw out of TearDown.
        fs::remove_all(dir_, ec);
    }
    int LinesContaining(const std::string& text) const {
        int n = 0;
        // A line counts once, however often it holds the text.
        for (auto& l : lines_) n += l.find(text) != std::string::npos;
        return n;
    }

    fs::path dir_;
    int sink_ = 0;
    std::vector<std::string> lines_;
    std::unique_ptr<engine::sdl::SdlAudio> audio_;
};

}  // namespace

TEST_F(SdlAudioTest, EffectsOverlapAndShareOneCachedChunk) {
    audio_->PlayEffect("beep.wav");
    audio_->PlayEffect("beep.wav");
    EXPECT_EQ(audio_->PlayingEffects(), 2);
    // Both plays sound at once, yet the file is held in memory a single time.
    EXPECT_EQ(audio_->CachedEffects(), 1u);
}

TEST_F(SdlAudioTest, ThePoolGrowsWhenEveryChannelIsBusy) {
    const int start = audio_->ChannelCount();
    for (int i = 0; i < start + 4; ++i) audio_->PlayEffect("beep.wav");
    EXPECT_GT(audio_->ChannelCount(), start);
    // Every request must be heard: the pool grows instead of dropping a sound or cutting off an
    // older one.
    EXPECT_EQ(audio_->PlayingEffects(), start + 4);
}

TEST_F(SdlAudioTest, UnreadableEffectsAreLoggedOnceAndSkipped) {
    for (const char* name : {"missing.mp3", "broken.mp3"}) {
        audio_->PlayEffect(name);
        // The second try must fail without another log line, or a missing sound played on each tap
        // would flood the log.
        audio_->PlayEffect(name);
        EXPECT_EQ(
            LinesContaining(std::string("cannot load effect ") + dir_.string() + "/Sound/" + name),
            1)
            << name;
    }
    EXPECT_EQ(audio_->PlayingEffects(), 0);
}

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(audio_->MusicPlaying());
    audio_->PlayMusic("beep.wav", true);
    EXPECT_TRUE(audio_->MusicPlaying());
    EXPECT_FALSE(audio_->MusicPaused());
    audio_->PauseMusic();
    EXPECT_TRUE(audio_->MusicPaused());
    audio_->ResumeMusic();
    EXPECT_FALSE(audio_->MusicPaused());
    EXPECT_TRUE(audio_->MusicPlaying());
    audio_->StopMusic();
    EXPECT_FALSE(audio_->MusicPlaying());

    audio_->PlayMusic("missing.mp3", false);
    // A failed load leaves nothing playing and nothing that could be paused.
    EXPECT_FALSE(audio_->MusicPlaying());
    EXPECT_EQ(LinesContaining("cannot load music"), 1);
    audio_->PauseMusic();  // nothing loaded: no effect, no crash
    EXPECT_FALSE(audio_->MusicPaused());
}

// The device sleeps once nothing sounds: no effect left and no music, or the music paused; the
// next effect, track or resume wakes it and plays. A 0.05 s tone ends well within a second.
TEST_F(SdlAudioTest, TheDeviceSleepsWhileNothingSoundsAndWakesForTheNextSound) {
    WriteTone((dir_ / "Sound/tick.wav").string(), 0.05);
    audio_->Settle();
    EXPECT_TRUE(audio_->DeviceAsleep()) << "nothing has sounded yet";

    audio_->PlayEffect("tick.wav");
    EXPECT_FALSE(audio_->DeviceAsleep());
    audio_->Settle();
    EXPECT_FALSE(audio_->DeviceAsleep()) << "asleep while an effect plays";
    for (int i = 0; i < 200 && audio_->PlayingEffects() > 0; ++i) SDL_Delay(10);
    ASSERT_EQ(audio_->PlayingEffects(), 0) << "the effect did not finish: the device stalled";
    audio_->Settle();
    EXPECT_TRUE(audio_->DeviceAsleep()) << "awake between effects";

    audio_->PlayMusic("beep.wav", true);
    EXPECT_FALSE(audio_->DeviceAsleep());
    audio_->Settle();
    EXPECT_FALSE(audio_->DeviceAsleep()) << "asleep while music runs";
    audio_->PauseMusic();
    audio_->Settle();
    EXPECT_TRUE(audio_->DeviceAsleep()) << "awake with the music paused";
    audio_->ResumeMusic();
    EXPECT_FALSE(audio_->DeviceAsleep());
    audio_->StopMusic();
    audio_->Settle();
    EXPECT_TRUE(audio_->DeviceAsleep());

    // A sound asked for while asleep plays to its end.
    audio_->PlayEffect("tick.wav");
    EXPECT_EQ(audio_->PlayingEffects(), 1);
    for (int i = 0; i < 200 && audio_->PlayingEffects() > 0; ++i) SDL_Delay(10);
    EXPECT_EQ(audio_->PlayingEffects(), 0);
}

// Fault: a paused device's thread still woke tens of times a second. With no music loaded the
// device is closed once it has been quiet for a while (no audio thread) and opened again, on a
// worker thread, by the next sound, which then plays; the effects loaded before, the channel
// pool and the volumes are kept. Paused music only pauses it, so the track goes on from where it
// was.
TEST_F(SdlAudioTest, AQuietDeviceIsClosedAndTheNextSoundOpensItAgainAndPlays) {
    WriteTone((dir_ / "Sound/tick.wav").string(), 0.05);
    const auto threads = [] {
        int n = 0;
        for (const auto& task : fs::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            n += name.rfind("SDLAudio", 0) == 0 ? 1 : 0;
        }
        return n;
    };
    // Settles until the device has opened again (the opening runs on a worker thread).
    const auto settleUntilOpen = [this] {
        for (int i = 0; i < 500 && audio_->DeviceClosed(); ++i) {
            audio_->Settle();
            SDL_Delay(10);
        }
        return !audio_->DeviceClosed();
    };
    audio_->closeAfterSeconds = 0.2;
    const double wait = audio_->Settle();
    EXPECT_FALSE(audio_->DeviceClosed()) << "closed before it was quiet for 0.2 s";
    EXPECT_TRUE(audio_->DeviceAsleep()) << "paused while it waits to close";
    EXPECT_GT(wait, 0.0);
    EXPECT_LE(wait, 0.2) << "the loop is asked back by the time the device may close";
    SDL_Delay(250);
    EXPECT_LT(audio_->Settle(), 0.0) << "a closed device waits for nothing";
    EXPECT_TRUE(audio_->DeviceClosed());
    EXPECT_EQ(threads(), 0) << "an audio thread runs with the device closed";

    audio_->SetEffectsVolume(0.5f);
    audio_->PlayEffect("tick.wav");
    ASSERT_TRUE(settleUntilOpen());
    EXPECT_EQ(audio_->PlayingEffects(), 1) << "the effect asked for while closed plays";
    EXPECT_EQ(audio_->CachedEffects(), 1u);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2);
    EXPECT_GT(audio_->Settle(), 0.0) << "an effect that plays is looked at again";
    for (int i = 0; i < 200 && audio_->PlayingEffects() > 0; ++i) SDL_Delay(10);
    ASSERT_EQ(audio_->PlayingEffects(), 0);
    audio_->Settle();
    SDL_Delay(250);
    audio_->Settle();
    EXPECT_TRUE(audio_->DeviceClosed());
    EXPECT_EQ(threads(), 0);

    // Opened again: the cached effect plays to its end at the volume set before.
    audio_->PlayEffect("tick.wav");
    ASSERT_TRUE(settleUntilOpen());
    EXPECT_EQ(audio_->CachedEffects(), 1u);
    EXPECT_EQ(audio_->PlayingEffects(), 1);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME / 2);
    for (int i = 0; i < 200 && audio_->PlayingEffects() > 0; ++i) SDL_Delay(10);
    EXPECT_EQ(audio_->PlayingEffects(), 0);

    // Music asked for while closed plays once open; paused, it keeps the device open (paused),
    // however long it is quiet, and goes on when resumed.
    audio_->Settle();
    SDL_Delay(250);
    audio_->Settle();
    ASSERT_TRUE(audio_->DeviceClosed());
    audio_->PlayMusic("beep.wav", true);
    EXPECT_TRUE(audio_->MusicPlaying()) << "a track waiting for the device counts as playing";
    ASSERT_TRUE(settleUntilOpen());
    EXPECT_TRUE(audio_->MusicPlaying());
    audio_->PauseMusic();
    audio_->Settle();
    SDL_Delay(250);
    audio_->Settle();
    EXPECT_FALSE(audio_->DeviceClosed());
    EXPECT_TRUE(audio_->DeviceAsleep());
    audio_->ResumeMusic();
    EXPECT_TRUE(audio_->MusicPlaying());
    EXPECT_FALSE(audio_->MusicPaused());
    audio_->StopMusic();
    audio_->Settle();
    SDL_Delay(250);
    audio_->Settle();
    EXPECT_TRUE(audio_->DeviceClosed()) << "music stopped: nothing left to sound";
}

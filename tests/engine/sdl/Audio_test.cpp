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

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/sdl/SdlAudio.h"

namespace fs = std::filesystem;
using engine::NullAudio;

TEST(NullAudioTest, RecordsCallsInOrderAndRestoresThePreviousBackEnd) {
    engine::Audio* before = &engine::Audio::Get();
    {
        engine::ScopedNullAudio scoped;
        auto& audio = engine::Audio::Get();
        EXPECT_EQ(&audio, &scoped.audio());
        audio.PlayEffect("pickup.mp3");
        audio.PlayMusic("bgm.mp3", true);
        audio.PlayEffect("match.mp3");
        audio.PauseMusic();
        EXPECT_TRUE(audio.MusicPlaying());
        EXPECT_TRUE(audio.MusicPaused());
        audio.SetEffectsVolume(2.0f);
        audio.SetMuted(true);
        audio.StopMusic();
        EXPECT_FALSE(audio.MusicPlaying());

        EXPECT_EQ(scoped.audio().Effects(), (std::vector<std::string>{"pickup.mp3", "match.mp3"}));
        const auto& calls = scoped.audio().Calls();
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
    const int rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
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
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = fs::temp_directory_path() / ("jl_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Sound");
        WriteTone((dir_ / "Sound/beep.wav").string(), 2.0);
        std::ofstream(dir_ / "Sound/broken.mp3") << "not a sound at all";
        engine::Platform::SetStreamingAssetsPath(dir_.string());
        sink_ = engine::AddLogSink(
            [this](engine::LogLevel, const std::string& line) { lines_.push_back(line); });
        audio_ = engine::sdl::SdlAudio::Open();
        ASSERT_NE(audio_, nullptr) << "the dummy audio driver should always open";
    }
    void TearDown() override {
        audio_.reset();
        engine::RemoveLogSink(sink_);
        engine::Platform::SetStreamingAssetsPath("");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    int LinesContaining(const std::string& text) const {
        int n = 0;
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
    EXPECT_EQ(audio_->CachedEffects(), 1u);
}

TEST_F(SdlAudioTest, ThePoolGrowsWhenEveryChannelIsBusy) {
    const int start = audio_->ChannelCount();
    for (int i = 0; i < start + 4; ++i) audio_->PlayEffect("beep.wav");
    EXPECT_GT(audio_->ChannelCount(), start);
    EXPECT_EQ(audio_->PlayingEffects(), start + 4);
}

TEST_F(SdlAudioTest, UnreadableEffectsAreLoggedOnceAndSkipped) {
    for (const char* name : {"missing.mp3", "broken.mp3"}) {
        audio_->PlayEffect(name);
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

// Sound: the effects switch read at every call, and the music switch, over the recording back end.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Prefab.h"
#include "engine/TestHost.h"
#include "game/records/DataSetting.h"
#include "game/sound/AudioSourcePool.h"
#include "game/sound/Speaker.h"
#include "tests/game/records/RecordFixture.h"

namespace {

using Op = engine::NullAudio::Op;

// Plays effects and music through the game's pool and speaker and reads what reached a recording
// back end instead of a real device. The effects switch lives in the stored settings and is
// consulted at each PlaySound, while the speaker both changes the switches and starts, pauses or
// resumes the music. Tests that need particular settings store them before the speaker is first
// asked for, since it copies the switches when it is made.
class SoundTest : public RecordTest {
protected:
    // Declared before the host, so the recorder is in place first and is destroyed last.
    engine::ScopedNullAudio audio_;
    engine::TestHost host_;
};

TEST_F(SoundTest, EffectsFollowTheStoredSwitchAtEveryCall) {
    auto* pool = AudioSourcePool::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->defaultPath, "Sound/");
    pool->PlaySound("btn_click.mp3");
    DataSetting::Instance()->SetGameSound(false);
    // Dropped, not delayed: switching the sound on again does not bring "pickup.mp3" back.
    pool->PlaySound("pickup.mp3");
    DataSetting::Instance()->SetGameSound(true);
    pool->PlaySound("match.mp3");
    EXPECT_EQ(audio_.audio().Effects(), (std::vector<std::string>{"btn_click.mp3", "match.mp3"}));
}

// Two requests for the same clip without a step between them are not merged into one.
TEST_F(SoundTest, EffectsInOneFrameAllPlay) {
    AudioSourcePool::Instance()->PlaySound("getstar.mp3");
    AudioSourcePool::Instance()->PlaySound("getstar.mp3");
    EXPECT_EQ(audio_.audio().Effects().size(), 2u);
}

TEST_F(SoundTest, SoundOffLeavesTheMusicAlone) {
    Store("DataSettingSave", R"({"sound":true,"music":true})");
    auto* speaker = Speaker::Instance();
    speaker->SetGameMusic(true);
    speaker->SetGameSound(false);
    AudioSourcePool::Instance()->PlaySound("congratulation.mp3");
    EXPECT_TRUE(audio_.audio().Effects().empty());
    EXPECT_EQ(audio_.audio().CurrentMusic(), "bgm.mp3");
    EXPECT_FALSE(audio_.audio().MusicPaused());
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":false,"music":true})");
}

TEST_F(SoundTest, SpeakerStartsSilentAndCopiesTheSwitches) {
    Store("DataSettingSave", R"({"sound":false,"music":true})");
    auto* speaker = Speaker::Instance();
    EXPECT_TRUE(speaker->MusicIsOn());
    EXPECT_FALSE(speaker->SoundIsOn());
    // Both sources are enabled even though the stored sound switch is off; the switch is held
    // apart from the source's own state.
    EXPECT_TRUE(speaker->mMusic.enabled);
    EXPECT_TRUE(speaker->mSound.enabled);
    host_.Step(3);
    // A music switch stored as on does not start the music by itself, even after three frames;
    // SetGameMusic(true) has to be called.
    EXPECT_TRUE(audio_.audio().Calls().empty());
}

TEST_F(SoundTest, MusicSwitchPlaysPausesResumesAndStores) {
    auto* speaker = Speaker::Instance();
    speaker->SetGameMusic(false);  // a first start: nothing to pause yet
    EXPECT_TRUE(audio_.audio().Calls().empty());
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":true,"music":false})");

    speaker->SetGameMusic(true);
    ASSERT_EQ(audio_.audio().Calls().size(), 1u);
    EXPECT_EQ(audio_.audio().Calls()[0].op, Op::PlayMusic);
    EXPECT_EQ(audio_.audio().Calls()[0].name, "bgm.mp3");
    EXPECT_EQ(audio_.audio().Calls()[0].value, 1.0f);  // looping
    EXPECT_TRUE(DataSetting::Instance()->GetGameMusic());

    speaker->SetGameMusic(false);
    EXPECT_TRUE(audio_.audio().MusicPaused());
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":true,"music":false})");
    speaker->SetGameMusic(true);
    // Once the music has been started, switching it on again resumes the paused track rather than
    // playing it from the start.
    EXPECT_EQ(audio_.audio().Calls().back().op, Op::ResumeMusic);
    EXPECT_FALSE(audio_.audio().MusicPaused());
}

TEST_F(SoundTest, SpeakerInTheScenePrefabIsTheSingletonWithItsClip) {
    // The prefab text names its component by type, so the type must be registered before the text
    // is instantiated.
    Speaker::RegisterComponent();
    auto* go = engine::Prefab::InstantiateFromText(
        R"({"name": "Speaker", "components": [{"type": "Speaker", "musicClip": "theme.mp3"}]})",
        "test");
    ASSERT_NE(go, nullptr);
    // Instance() must find the component from the scene; a second speaker would lack the prefab's
    // clip and play its default one.
    EXPECT_EQ(Speaker::Instance(), go->GetComponent<Speaker>());
    Speaker::Instance()->SetGameMusic(true);
    EXPECT_EQ(audio_.audio().CurrentMusic(), "theme.mp3");
}

}  // namespace

// The music switch.
#include "game/sound/Speaker.h"

#include "engine/Audio.h"
#include "engine/Prefab.h"
#include "game/records/DataSetting.h"

// Keeps the music and sound switches in step with the stored settings and drives the music track.
// Awake only loads the switches; SetGameMusic has to be called before anything plays.
void Speaker::Awake() {
    mMusic.enabled = true;
    mSound.enabled = true;
    if (DataSetting* setting = DataSetting::Instance()) {
        mMusicIsOn = setting->GetGameMusic();
        mSoundIsOn = setting->GetGameSound();
    }
}

void Speaker::SetGameMusic(bool isOn) {
    mMusicIsOn = isOn;
    engine::Audio& audio = engine::Audio::Get();
    if (isOn) {
        // A paused track resumes where it stopped; one never started or no longer playing starts
        // from its clip. If it is already playing unpaused, neither branch runs, so switching on
        // twice does not restart it.
        if (musicStarted_ && audio.MusicPlaying() && audio.MusicPaused()) {
            audio.ResumeMusic();
        } else if (!musicStarted_ || !audio.MusicPlaying()) {
            audio.PlayMusic(mMusic.clip, mMusic.loop);
            musicStarted_ = true;
        }
    } else if (musicStarted_) {
        // Reached only once the track was started; switching off earlier just stores the setting.
        audio.PauseMusic();
    }
    if (DataSetting* setting = DataSetting::Instance()) setting->SetGameMusic(isOn);
}

void Speaker::SetGameSound(bool isOn) {
    mSoundIsOn = isOn;
    if (DataSetting* setting = DataSetting::Instance()) setting->SetGameSound(isOn);
}

void Speaker::BindFields(engine::FieldBinder& binder) {
    binder.Bind("musicClip", mMusic.clip);
    binder.Bind("musicLoop", mMusic.loop);
}

void Speaker::RegisterComponent() {
    engine::PrefabRegistry::Register<Speaker>("Speaker");
}

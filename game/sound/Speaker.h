// The background music switch: plays or pauses the music track and stores the switches.
#pragma once

#include <string>

#include "sdk/core/Singleton.h"

namespace engine {
class FieldBinder;
}

class Speaker : public Lumo::Singleton<Speaker> {
public:
    // The music player's settings (editor data in the scene).
    struct AudioPlayer {
        std::string clip;
        bool loop = true;
        bool enabled = false;
    };
    AudioPlayer mMusic{"bgm.mp3", true, false};
    // A second player for effects; enabled when the speaker is created, never played.
    AudioPlayer mSound{"", false, false};

    // Enables both players and copies the stored switches; does not start the music.
    void Awake() override;

    // Plays the music when on, pauses it when off, then stores the switch.
    void SetGameMusic(bool isOn);
    // Stores the switch; the effects pool reads it at its next effect.
    void SetGameSound(bool isOn);

    bool MusicIsOn() const { return mMusicIsOn; }
    bool SoundIsOn() const { return mSoundIsOn; }

    // Prefab fields "musicClip" and "musicLoop" (the music player's editor settings).
    void BindFields(engine::FieldBinder& binder) override;
    const char* TypeName() const override { return "Speaker"; }
    // Makes "Speaker" known to the prefab loader, for the scene that holds it. Idempotent.
    static void RegisterComponent();

private:
    bool mMusicIsOn = false;
    bool mSoundIsOn = true;
    bool musicStarted_ = false;  // the track was started once; later plays resume it
};

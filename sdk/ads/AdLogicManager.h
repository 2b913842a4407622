// The SDK's front door: started once by the game with the canvas that ads and SDK dialogs use.
#pragma once

#include "engine/GameObject.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

class AdLogicManager : public Singleton<AdLogicManager> {
public:
    // Brings up settings, analytics, remote configuration, notifications and the ad
    // orchestration, in that order. Only the first call has an effect.
    void Init(engine::GameObject* canvas) { Init(canvas, 0.0f, false, true); }
    void Init(engine::GameObject* canvas, bool autoShowBanner) {
        Init(canvas, 0.0f, false, autoShowBanner);
    }
    virtual void Init(engine::GameObject* canvas, float delayInitAds, bool skipNtf,
                      bool autoShowBanner);

    // The quit flow: nothing without a canvas or while a floating dialog is open under it;
    // otherwise the quit window "LumoQuitWindow" is made under the canvas and shown.
    void ShowQuit();

    bool inited() const { return mInited; }
    engine::GameObject* canvasGo() const { return mCanvasGo; }
    bool initSkipNtf() const { return mInitSkipNtf; }
    // The remote-configuration client's dependencies are usable (decided once, at start-up).
    bool FirebaseReady() const { return mFirebaseReady; }

    const char* TypeName() const override { return "AdLogicManager"; }

private:
    // The sources of the ad policy: local defaults, the engine vendor's settings and, when its
    // client is usable, the remote-configuration client; the policy picks one by the settings.
    void InitRemoteConfig();
    engine::Routine InitAds(float delayInitAds, bool autoShowBanner);

    engine::GameObject* mCanvasGo = nullptr;
    bool mInited = false;
    bool mInitSkipNtf = false;
    bool mFirebaseReady = false;
};

}  // namespace Lumo

// The rating controller: counts the requests to prompt, records the player's answer and opens
// the store page for a top rating.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/core/LumoJson.h"
#include "sdk/core/Singleton.h"

class RateController : public Lumo::Singleton<RateController> {
public:
    static constexpr const char* kSaveName = "RateCtrlSaveDate";

    struct RateCtrlSaveDate {
        int32_t askedRateTime = 0;  // how many times the game asked whether to prompt
        bool isRated = false;       // the player has answered the prompt (declining included)
        LUMO_JSON_RECORD(RateCtrlSaveDate, askedRateTime, isRated)
    };

    // The prompt frequency of the ad policy (app_opts/rate_pop), 0 while the policy is not ready
    // or sets none. Left unset it reads as 0: IsShowRate counts but never says yes.
    static std::function<int()> ratePopSource;

    // Loads the record when the controller is created; a missing record starts at zero and is
    // saved at its first change.
    void Awake() override;

    bool rated() const { return mSave.isRated; }
    const RateCtrlSaveDate& record() const { return mSave; }

    // Whether to prompt now. While not rated every call counts (and saves); the answer is yes
    // when the policy's rate_pop is above 0 and divides the count.
    bool IsShowRate();
    // Records an answer (star 0 = declined); any answer marks the player rated. Above 4 stars the
    // store page opens.
    void Rate(int star, const std::string& iOSAppId);
    // Opens the game's store page through the platform's URL opener.
    void ShowRate(const std::string& appId);
    void SetRated(bool rated);

    // The store page for an application identifier; "" for an empty or malformed one.
    static std::string StorePageUrl(const std::string& applicationId);

    const char* TypeName() const override { return "RateController"; }

private:
    void Save();
    RateCtrlSaveDate mSave;
};

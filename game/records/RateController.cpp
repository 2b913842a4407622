// The rating controller's record, decision and store link.
#include "game/records/RateController.h"

#include "engine/Math.h"
#include "engine/Platform.h"
#include "game/records/GameSettings.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/LumoPrefs.h"

std::function<int()> RateController::ratePopSource;

void RateController::Awake() {
    mSave = Lumo::LumoPrefs::LoadFromJson<RateCtrlSaveDate>(kSaveName).value_or(RateCtrlSaveDate{});
}

void RateController::Save() {
    Lumo::LumoPrefs::SaveJsonData(kSaveName, mSave);
}

bool RateController::IsShowRate() {
    if (mSave.isRated) {
        Lumo::LumoLog::Debug("RateController not allow to rate or already rated!");
        return false;
    }
    mSave.askedRateTime = engine::SaturatingAdd(mSave.askedRateTime, 1);
    Save();
    const int ratePop = ratePopSource ? ratePopSource() : 0;
    return ratePop > 0 && mSave.askedRateTime % ratePop == 0;
}

void RateController::Rate(int star, const std::string& iOSAppId) {
    Lumo::LumoLog::Debug("RateController Rate star = " + std::to_string(star) +
                         " , appId : " + iOSAppId);
    SetRated(true);
    if (star > 4) ShowRate(iOSAppId);
}

// This build stands in for the Android one, so the store page is the market page of the
// game's own identifier; the iOS review page (appId) has no place here.
void RateController::ShowRate(const std::string& /*appId*/) {
    const std::string url = StorePageUrl(GameSettings::Get().applicationId);
    if (url.empty()) {
        Lumo::LumoLog::Warning("RateController no application id, store page not opened");
        return;
    }
    engine::Platform::OpenUrl(url);
}

void RateController::SetRated(bool rated) {
    mSave.isRated = rated;
    Save();
}

std::string RateController::StorePageUrl(const std::string& applicationId) {
    if (!GameSettings::IsApplicationId(applicationId)) return {};
    return "market://details?id=" + applicationId;
}

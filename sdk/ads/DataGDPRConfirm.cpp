// The player's privacy answers.
#include "sdk/ads/DataGDPRConfirm.h"

#include "sdk/ads/AdConfig.h"
#include "sdk/core/LumoPrefs.h"

namespace Lumo {

void DataGDPRConfirm::Awake() {
    if (auto stored = LumoPrefs::LoadFromJson<GDPRConfirm>(PREFS_KEY)) {
        mRecord = *stored;
        return;
    }
    // A damaged record was kept aside by the loader; the fresh one asks again and, until it
    // has been answered, allows nothing personal.
    mRecord = GDPRConfirm{};
    Save();
}

void DataGDPRConfirm::SetGDPRFirstShow(bool first) {
    mRecord.firstShow = first;
    Save();
}

void DataGDPRConfirm::SetGDPRAgreeState(bool agree) {
    mRecord.agree = agree;
    Save();
}

void DataGDPRConfirm::Save() {
    LumoPrefs::SaveJsonData(PREFS_KEY, mRecord);
}

bool DataGDPRConfirm::PersonalisedAdsAllowed() {
    DataGDPRConfirm* consent = Instance();
    if (consent == nullptr || consent->GetGDPRFirstShow() || !consent->GetGDPRAgreeState())
        return false;
    AgeGateController* age = AgeGateController::Instance();
    return age == nullptr || !age->IsADForChild();
}

int AgeGateController::GetUserAge() const {
    return LumoPrefs::GetInt(PREFS_KEY, 0);
}

void AgeGateController::SetUserAge(int age) {
    LumoPrefs::SaveInt(PREFS_KEY, age);
}

bool AgeGateController::IsADForChild() const {
    const int age = GetUserAge();
    if (age == 0) return false;
    AdConfig* policy = AdConfig::Instance();
    const int forChild = policy != nullptr && policy->ready() ? policy->forChildAge() : 18;
    return age < forChild;
}

}  // namespace Lumo

// The player's privacy answers.
#include "sdk/ads/DataGDPRConfirm.h"

#include "sdk/ads/AdConfig.h"
#include "sdk/core/LumoPrefs.h"

#include <map>

namespace Lumo {

namespace {
// Keeps the player's consent record and age in the preferences and tells registered listeners when
// either is set. Each setter stores the new value before it notifies, so a listener that asks
// PersonalisedAdsAllowed gets the new answer. The listeners sit in one static map that serves both
// classes, so an age change reaches the same listeners as a consent change.
std::map<int, std::function<void()>>& ChangeListeners() {
    static std::map<int, std::function<void()>> listeners;
    return listeners;
}
}  // namespace

int DataGDPRConfirm::AddChangeListener(std::function<void()> listener) {
    static int nextId = 0;
    // Ids count up from 1 and are not reused after a removal; the ordered map runs listeners in
    // the order they were added.
    ChangeListeners().emplace(++nextId, std::move(listener));
    return nextId;
}

void DataGDPRConfirm::RemoveChangeListener(int id) {
    ChangeListeners().erase(id);
}

void DataGDPRConfirm::NotifyChanged() {
    auto copy = ChangeListeners();  // a listener may remove itself
    for (auto& [id, listener] : copy) listener();
}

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
    NotifyChanged();
}

void DataGDPRConfirm::SetGDPRAgreeState(bool agree) {
    mRecord.agree = agree;
    Save();
    NotifyChanged();
}

void DataGDPRConfirm::Save() {
    LumoPrefs::SaveJsonData(PREFS_KEY, mRecord);
}

bool DataGDPRConfirm::PersonalisedAdsAllowed() {
    DataGDPRConfirm* consent = Instance();
    // A fresh record already has agree set to true, so firstShow is what holds the answer at false
    // until then.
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
    DataGDPRConfirm::NotifyChanged();
}

bool AgeGateController::IsADForChild() const {
    const int age = GetUserAge();
    // Without this test a missing age would count as a child, since 0 is below 18.
    if (age == 0) return false;
    AdConfig* policy = AdConfig::Instance();
    const int forChild = policy != nullptr && policy->ready() ? policy->forChildAge() : 18;
    return age < forChild;
}

}  // namespace Lumo

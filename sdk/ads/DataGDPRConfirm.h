// The player's privacy answers: the consent record "GDPRConfirm" and the age given in the age
// gate ("Prefs_AgeGate_Age"), and what the ad items and analytics derive from them.
#pragma once

#include <functional>

#include "sdk/core/LumoJson.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

class DataGDPRConfirm : public Singleton<DataGDPRConfirm> {
public:
    static constexpr const char* PREFS_KEY = "GDPRConfirm";

    struct GDPRConfirm {
        bool firstShow = true;  // the consent dialog has not been shown yet
        bool agree = true;
        LUMO_JSON_RECORD(GDPRConfirm, firstShow, agree)
    };

    // Loads the record, or makes and saves a new one.
    void Awake() override;

    bool GetGDPRFirstShow() const { return mRecord.firstShow; }
    void SetGDPRFirstShow(bool first);
    bool GetGDPRAgreeState() const { return mRecord.agree; }
    void SetGDPRAgreeState(bool agree);

    // Personalised ads and reports that leave the machine: only once the player has been asked
    // and agreed, and never for a player whose age marks a child.
    static bool PersonalisedAdsAllowed();
    // Called on the main thread after the consent record or the stored age changes (the ad
    // items pass the answer on to their networks). Returns an id for RemoveChangeListener.
    static int AddChangeListener(std::function<void()> listener);
    static void RemoveChangeListener(int id);
    static void NotifyChanged();

    const char* TypeName() const override { return "DataGDPRConfirm"; }

private:
    void Save();
    GDPRConfirm mRecord;
};

class AgeGateController : public Singleton<AgeGateController> {
public:
    static constexpr const char* PREFS_KEY = "Prefs_AgeGate_Age";

    int GetUserAge() const;
    // Stores the age and flushes the store.
    void SetUserAge(int age);
    // True while no age is stored.
    bool AgeGateOn() const { return GetUserAge() == 0; }
    // An age is stored and it is below the policy's forChildAge.
    bool IsADForChild() const;

    const char* TypeName() const override { return "AgeGateController"; }
};

}  // namespace Lumo

// The ad policy: picks one configuration source, waits for it, parses the option strings it serves
// and exposes the parsed values. Parsed once; later changes at the source reach only the keys that
// other parts read through GetOpts at the moment they need them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/AdOptions.h"
#include "sdk/ads/RemoteConfigProvider.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

class AdConfig : public Singleton<AdConfig> {
public:
    static constexpr int MEDIATION_CLOSE = 0;
    static constexpr int MEDIATION_ADMOB = 1;
    static constexpr int FULL_MODE_TIMES = 0;
    static constexpr int FULL_MODE_CD = 1;
    static constexpr int BANNER_TYPE_ADAPTIVE = 0;
    static constexpr int BANNER_TYPE_STANDARD = 1;
    static constexpr int BANNER_TYPE_SMART = 2;
    // Waits of one second on a source that is not ready before the local defaults take over.
    static constexpr int LOCAL_FALLBACK_WAITS = 10;

    using Remotes = std::vector<std::unique_ptr<RemoteConfigProvider>>;

    // Once per run; later calls do nothing. Takes the first offered source whose mode is
    // AdSdk::REMOTECONFIG_MODE (the local defaults when none is), then waits for it in a routine on
    // this object. A source that is not ready after ten one-second waits is replaced by the local
    // defaults, when those load.
    void Init(Remotes remotes);
    // Without a source list: the local defaults.
    void Init();

    bool ready() const { return mReady; }
    bool isInit() const { return mIsInit; }
    // A source is chosen and reports ready.
    bool RemoteConfigReady();

    // The option string of key at the chosen source, parsed afresh; empty before a source is ready.
    AdOpts GetOpts(const std::string& key);
    // defaultVal when key is missing or its value is not a 32-bit integer (blanks around allowed).
    static int GetOptAsInt(const AdOpts& opts, const std::string& key, int defaultVal);
    // The value as it is ("" for an option present with no value), else defaultVal.
    static std::string GetOptAsString(const AdOpts& opts, const std::string& key,
                                      const std::string& defaultVal);
    static double GetOptAsDoublt(const AdOpts& opts, const std::string& key, int defaultVal);
    static AdOpts ParserParams2Dict(const std::string& paramStr) {
        return Lumo::ParserParams2Dict(paramStr);
    }
    static std::vector<AdOpts::Entry> ParserParams(const std::string& paramStr) {
        return Lumo::ParserParams(paramStr);
    }

    // Typed values straight from the chosen source; the default before it is ready.
    double DoubleValue(const std::string& key, double defVal);
    bool BoolValue(const std::string& key, bool defVal);
    std::string StringValue(const std::string& key, const std::string& defValue);
    int IntVal(const std::string& key, int defValue);
    // No source reports its keys.
    bool HasKey(const std::string& key) {
        (void)key;
        return false;
    }
    // mediation = 1 or mediation2 = 1.
    bool IsMediationOpen() const;

    // --- The parsed policy (initial values until ready) ---
    const std::vector<std::string>& providers() const { return mProviders; }
    const std::vector<std::string>& mediation_providers() const { return mMediationProviders; }
    const std::vector<std::string>& adBreaks() const { return mAdBreaks; }
    const std::string& redirect_url() const { return mRedirectUrl; }
    int force_redirect() const { return mForceRedirect; }
    bool adSwitchMenu() const { return mAdSwitchMenu; }
    bool adAfterRate() const { return mAdAfterRate; }
    int adResume() const { return mAdResume; }
    bool showBanner() const { return mShowBanner; }
    bool showInterstitial() const { return mShowInterstitial; }
    bool showRVInti() const { return mShowRVInti; }
    bool showRewardedVideo() const { return mShowRewardedVideo; }
    bool showRectangle() const { return mShowRectangle; }
    int retry_times() const { return mRetryTimes; }
    int retry_interval() const { return mRetryInterval; }
    const std::string& skip_version() const { return mSkipVersion; }
    int mediation() const { return mMediation; }
    int mediation2() const { return mMediation2; }
    int bannerType() const { return mBannerType; }
    int video_menu() const { return mVideoMenu; }
    int show_interval() const { return mShowInterval; }
    int show_delay() const { return mShowDelay; }
    int show_cd() const { return mShowCd; }
    int full_mode() const { return mFullMode; }
    int forChildAge() const { return mForChildAge; }
    // full_hold: every interstitial waits until the player has finished this many levels and
    // played this many minutes in all; 0 and 0 hold nothing.
    int hold_levels() const { return mHoldLevels; }
    int hold_minutes() const { return mHoldMinutes; }

    // The chosen source, or none.
    RemoteConfigProvider* remoteConfig() const { return mRemoteConfig; }

    const char* TypeName() const override { return "AdConfig"; }

private:
    void Begin(std::optional<Remotes> remotes);
    engine::Routine Parse();
    void ReadNames(const std::string& key, const std::string& countLog, const std::string& entryLog,
                   std::vector<std::string>& into, bool countFirst);
    void ReadScalars();

    std::vector<std::string> mProviders, mMediationProviders, mAdBreaks;
    std::string mRedirectUrl;
    int mForceRedirect = 0;
    bool mAdSwitchMenu = false;
    bool mAdAfterRate = false;
    int mAdResume = 0;
    bool mShowBanner = false;
    bool mShowInterstitial = false;
    bool mShowRVInti = false;
    bool mShowRewardedVideo = false;
    bool mShowRectangle = false;
    int mRetryTimes = 0;
    int mRetryInterval = 0;
    std::string mSkipVersion;
    int mMediation = 0;
    int mMediation2 = 0;
    int mBannerType = 0;
    int mVideoMenu = 10;
    int mShowInterval = 3;
    int mShowDelay = 0;
    int mShowCd = 0;
    int mFullMode = 0;
    int mForChildAge = 0;
    int mHoldLevels = 0;
    int mHoldMinutes = 0;
    bool mIsInit = false;
    bool mReady = false;

    RemoteConfigProvider* mRemoteConfig = nullptr;
    std::optional<Remotes> mAvailableRemotes;
    // Local defaults made by the routine itself (no source offered, or the fallback).
    std::vector<std::unique_ptr<RemoteConfigProvider>> mOwnedSources;
};

}  // namespace Lumo

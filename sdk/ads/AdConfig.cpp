// The ad policy: source choice, the wait with its fallback to the local defaults, and the parse.
#include "sdk/ads/AdConfig.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/Routine.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/DefaultConfig.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Messenger.h"
#include "sdk/core/Utils.h"

namespace Lumo {

namespace {

// Turns one configuration source into the ad policy values. Both Init overloads go through Begin,
// which starts the Parse routine once; Parse settles on a source, waits until it is ready, fills
// the name lists and scalars, then sets the ready flag and broadcasts. GetOpts and the typed
// getters ask the chosen source at each call, while the parsed members keep what that single pass
// read. A flag is on just for the value 1: "2" reads as off, like a missing key.
bool Flag(const AdOpts& opts, const std::string& key) {
    return AdConfig::GetOptAsInt(opts, key, 0) == 1;
}

}  // namespace

void AdConfig::Init(Remotes remotes) {
    Begin(std::move(remotes));
}

void AdConfig::Init() {
    // No list at all, so Parse skips the search and goes straight to the local defaults.
    Begin(std::nullopt);
}

void AdConfig::Begin(std::optional<Remotes> remotes) {
    if (mIsInit) return;
    mShowBanner = false;
    mShowInterstitial = false;
    mShowRewardedVideo = false;
    mShowRectangle = false;
    mShowDelay = 0;
    mVideoMenu = 10;
    mShowInterval = 3;
    mAvailableRemotes = std::move(remotes);
    // Set before the routine starts, so a second Init returns early even while Parse is still
    // waiting. The resets above also come first, so they cannot overwrite parsed values.
    mIsInit = true;
    StartRoutine(Parse());
}

engine::Routine AdConfig::Parse() {
    LumoLog::IntegrationLog("Init...AdConfig...");
    if (mAvailableRemotes) {
        const RemoteMode mode = AdSdk::REMOTECONFIG_MODE;
        LumoLog::IntegrationLog("Init...AdConfig, Mode: " + RemoteModeName(mode));
        for (auto& source : *mAvailableRemotes) {
            if (source && source->GetMode() == mode) {
                // A plain pointer into mAvailableRemotes; the list is a member and must keep its
                // entries for as long as this source is in use.
                mRemoteConfig = source.get();
                break;
            }
        }
    }
    // Covers both no list and a list in which no source has the wanted mode.
    if (!mRemoteConfig) {
        LumoLog::IntegrationLog("Init...AdConfig, remoteConfig is empty, set local config.");
        mOwnedSources.push_back(std::make_unique<DefaultConfig>());
        mRemoteConfig = mOwnedSources.back().get();
    }
    mRemoteConfig->Init();
    // A source that can never become ready is replaced at once instead of after the ten waits. If
    // the local defaults do not load either, the source stays and the loop below takes over.
    if (!mRemoteConfig->Ready() && !mRemoteConfig->CanBecomeReady()) {
        auto local = std::make_unique<DefaultConfig>();
        local->Init();
        if (local->Ready()) {
            LumoLog::IntegrationLog(
                "Init...AdConfig, remoteConfig has no address, local config ready.");
            // Taken before the move below empties the local pointer; moving a unique_ptr leaves
            // the object at the same address.
            mRemoteConfig = local.get();
            mOwnedSources.push_back(std::move(local));
        }
    }
    int waits = 0;
    while (!mRemoteConfig->Ready()) {
        LumoLog::IntegrationLog("Init...AdConfig, remoteConfig not ready.");
        co_await engine::Seconds{1.0f};
        // Equality makes this a single attempt, after the tenth one-second wait. If the local
        // defaults are not ready then, the loop goes on waiting for the first source without a
        // limit.
        if (++waits == LOCAL_FALLBACK_WAITS) {
            auto local = std::make_unique<DefaultConfig>();
            local->Init();
            if (local->Ready()) {
                LumoLog::IntegrationLog("Init...AdConfig, local config ready.");
                mRemoteConfig = local.get();
                mOwnedSources.push_back(std::move(local));
            }
        }
    }

    // From here the source is ready, which GetOpts needs: before that it returns no options and
    // the lists would stay empty.
    ReadNames("ad_provider", "ad_provider opts count: ", "OnInit ad provider = ", mProviders, true);
    ReadNames("adm_provider", "adm_provider mediation_opts count: ", "OnInit mediation provider = ",
              mMediationProviders, true);
    ReadNames("ad_break", "ad_break count: ", "OnInit ad break = ", mAdBreaks, false);
    ReadScalars();

    LumoLog::IntegrationLog("Init...AdConfig, remoteConfig config ready. moed:" +
                            RemoteModeName(mRemoteConfig->GetMode()));
    // Set after all values are filled and before the broadcast, so a listener that checks ready()
    // or reads the policy sees the finished result.
    mReady = true;
    Messenger::Broadcast("MESSAGE_ADCONFIG_READY");
}

// Appends to the list the names whose value is a non-zero integer: "1" and "2" keep the name,
// while "0" or text that is not a number drops it. countFirst only moves the count line before or
// after the entries in the log.
void AdConfig::ReadNames(const std::string& key, const std::string& countLog,
                         const std::string& entryLog, std::vector<std::string>& into,
                         bool countFirst) {
    const AdOpts opts = GetOpts(key);
    if (countFirst) LumoLog::Debug(countLog + std::to_string(opts.size()));
    for (const auto& [name, value] : opts) {
        const int state = Utils::ParserInt(value, 0);
        LumoLog::Debug(entryLog + name + ", state: " + std::to_string(state));
        if (state != 0) into.push_back(name);
    }
    if (!countFirst) LumoLog::Debug(countLog + std::to_string(opts.size()));
}

// Reads the option groups one by one; a missing group gives empty options, so its fields take the
// defaults written here, not always the members' initial values. The show interval, for instance,
// starts at 3 but becomes 0 when "times" is missing.
void AdConfig::ReadScalars() {
    const AdOpts app = GetOpts("app_opts");
    mForceRedirect = GetOptAsInt(app, "force_redirect", 0);
    mRedirectUrl = GetOptAsString(app, "redirect_url", "");
    mAdSwitchMenu = Flag(app, "switch_menu");
    mAdAfterRate = Flag(app, "ad_after_rate");
    mAdResume = GetOptAsInt(app, "resume_ad", 0);
    LumoLog::Debug("app_opts count: " + std::to_string(app.size()));

    const AdOpts ad = GetOpts("ad_opts");
    mShowBanner = Flag(ad, "banner_on");
    mShowInterstitial = Flag(ad, "full_on");
    mShowRewardedVideo = Flag(ad, "rewardedvideo_on");
    mShowRVInti = Flag(ad, "rvfull_on");
    mShowRectangle = Flag(ad, "rect_on");
    mSkipVersion = GetOptAsString(ad, "skip_version", "");
    // The current value is the default here, so a missing key leaves the retry settings as they
    // were.
    mRetryTimes = GetOptAsInt(ad, "retry_times", mRetryTimes);
    mRetryInterval = GetOptAsInt(ad, "retry_interval", mRetryInterval);
    mMediation = GetOptAsInt(ad, "mediation", 0);
    mMediation2 = GetOptAsInt(ad, "mediation2", 0);
    mBannerType = GetOptAsInt(ad, "banner_type", 0);
    LumoLog::Debug("ad_opts count: " + std::to_string(ad.size()));

    const AdOpts full = GetOpts("full_opts_extra");
    mVideoMenu = GetOptAsInt(full, "video_menu", 10);
    mShowDelay = GetOptAsInt(full, "delay", 0);
    mShowInterval = GetOptAsInt(full, "times", 0);
    mShowCd = GetOptAsInt(full, "cd", 0);
    mFullMode = GetOptAsInt(full, "full_mode", 0);
    LumoLog::Debug("full_opts_extra count: " + std::to_string(full.size()));

    const AdOpts age = GetOpts("age_opts");
    mForChildAge = GetOptAsInt(age, "forchild", 18);
    LumoLog::Debug("age_opts count: " + std::to_string(age.size()));

    const AdOpts hold = GetOpts("full_hold");
    mHoldLevels = GetOptAsInt(hold, "levels", 0);
    mHoldMinutes = GetOptAsInt(hold, "minutes", 0);
    LumoLog::Debug("full_hold count: " + std::to_string(hold.size()));
}

bool AdConfig::RemoteConfigReady() {
    return mRemoteConfig != nullptr && mRemoteConfig->Ready();
}

// Parses the string again at each call, so callers get the source's present value, unlike the
// members filled by Parse.
AdOpts AdConfig::GetOpts(const std::string& key) {
    if (!RemoteConfigReady()) return {};
    return Lumo::ParserParams2Dict(mRemoteConfig->GetValue(key));
}

int AdConfig::GetOptAsInt(const AdOpts& opts, const std::string& key, int defaultVal) {
    const std::string* value = opts.Find(key);
    return value ? Utils::ParserInt(*value, defaultVal) : defaultVal;
}

std::string AdConfig::GetOptAsString(const AdOpts& opts, const std::string& key,
                                     const std::string& defaultVal) {
    // Find gives null for a missing key, which keeps it apart from a key present with an empty
    // value.
    const std::string* value = opts.Find(key);
    return value ? *value : defaultVal;
}

double AdConfig::GetOptAsDoublt(const AdOpts& opts, const std::string& key, int defaultVal) {
    const std::string* value = opts.Find(key);
    const double parsed = value ? Utils::ParserDouble(*value, defaultVal) : defaultVal;
    // "nan" and "inf" parse, but no policy value means either.
    return std::isfinite(parsed) ? parsed : defaultVal;
}

// Like the two getters below, gives the default both before the source is ready and when the
// source throws; the exception is logged and goes no further.
double AdConfig::DoubleValue(const std::string& key, double defVal) {
    if (!RemoteConfigReady()) return defVal;
    try {
        return mRemoteConfig->DoubleValue(key);
    } catch (const std::exception& e) {
        LumoLog::Warning(std::string("get DoubleValue failed:") + e.what());
        return defVal;
    }
}

bool AdConfig::BoolValue(const std::string& key, bool defVal) {
    if (!RemoteConfigReady()) return defVal;
    try {
        return mRemoteConfig->BoolValue(key);
    } catch (const std::exception& e) {
        LumoLog::Warning(std::string("get BoolValue failed:") + e.what());
        return defVal;
    }
}

std::string AdConfig::StringValue(const std::string& key, const std::string& defValue) {
    if (!RemoteConfigReady()) return defValue;
    try {
        return mRemoteConfig->StringValue(key);
    } catch (const std::exception& e) {
        LumoLog::Warning(std::string("get StringValue failed:") + e.what());
        return defValue;
    }
}

int AdConfig::IntVal(const std::string& key, int defValue) {
    // The default passes through double unharmed, since a double holds each 32-bit integer
    // exactly.
    const double value = DoubleValue(key, defValue);
    // Truncation; out of range (or not a number) gives the default rather than undefined behaviour.
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0))
        return defValue;
    // Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. The bounds above are one wider than int, so
    // 2147483647.5 still gives 2147483647, while 2147483648 gives the default.
    return static_cast<int>(value);
}

bool AdConfig::IsMediationOpen() const {
    // The two settings are independent; either one alone opens mediation.
    return mMediation == MEDIATION_ADMOB || mMediation2 == 1;
}

std::string RemoteModeName(RemoteMode mode) {
    switch (mode) {
        case RemoteMode::Undefine:
            return "Undefine";
        case RemoteMode::Local:
            return "Local";
        case RemoteMode::Engine:
            return "Engine";
        case RemoteMode::Firebase:
            return "Firebase";
    }
    // Reached for a number cast to the enum that matches no named mode; it comes back as digits.
    return std::to_string(static_cast<int>(mode));
}

RemoteMode RemoteModeFromName(const std::string& text, RemoteMode fallback) {
    for (RemoteMode m :
         {RemoteMode::Undefine, RemoteMode::Local, RemoteMode::Engine, RemoteMode::Firebase}) {
        // Accepts the name or the number as text, both matched exactly, so "Local" is found but
        // "local" gives the fallback.
        if (text == RemoteModeName(m) || text == std::to_string(static_cast<int>(m))) return m;
    }
    return fallback;
}

}  // namespace Lumo

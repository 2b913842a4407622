// The SDK's analytics names: ad forms and actions, self-promotion clicks, milestone events,
// rewarded video steps and the ad SDK errors' event names.
#pragma once

#include <optional>
#include <string>

namespace Lumo {

struct EventDefine {
    static constexpr const char* ADInterstitial = "ADInterstitial";
    static constexpr const char* ADBanner = "ADBanner";
    static constexpr const char* ADRewardVideo = "ADRewardVideo";

    static constexpr const char* AdActionRequest = "Request";
    static constexpr const char* AdActionLoaded = "Loaded";
    static constexpr const char* AdActionOpen = "Open";
    static constexpr const char* AdActionFail = "Fail";
    static constexpr const char* AdActionFinished = "Finished";
    static constexpr const char* AdActionClick = "Click";

    static constexpr const char* AD_RECOMMEND_QUIT = "AD_RECOMMEND_QUIT";
    static constexpr const char* AD_RECOMMEND_ICON = "AD_RECOMMEND_ICON";
    static constexpr const char* AD_RECOMMEND_INTERSTITIAL = "AD_RECOMMEND_INTERSTITIAL";

    static constexpr const char* Game_Day_1 = "day1_login";
    static constexpr const char* Game_Day_2 = "day2_login";
    static constexpr const char* Game_Day_3 = "day3_login";
    static constexpr const char* Game_Day_4 = "day4_login";
    static constexpr const char* Game_Day_5 = "day5_login";
    static constexpr const char* Game_Day_6 = "day6_login";
    static constexpr const char* Game_Day_7 = "day7_login";
    static constexpr const char* Game_Day_14 = "day14_login";
    static constexpr const char* Game_Day_30 = "day30_login";
    static constexpr const char* Game_Day_60 = "day60_login";
    static constexpr const char* Game_Day_90 = "day90_login";

    static constexpr const char* First_Game_Start = "First_Game_Start";
    static constexpr const char* First_Game_Complete = "First_Game_Complete";
    static constexpr const char* Game_Complete_2 = "Game_Complete_2";
    static constexpr const char* Game_Complete_3 = "Game_Complete_3";
    static constexpr const char* Game_Complete_5 = "Game_Complete_5";
    static constexpr const char* Game_Complete_10 = "Game_Complete_10";
    static constexpr const char* Game_Complete_15 = "Game_Complete_15";
    static constexpr const char* Game_Complete_20 = "Game_Complete_20";
    static constexpr const char* Game_Complete_30 = "Game_Complete_30";

    static constexpr const char* RVEvent_Click = "Click";
    static constexpr const char* RVEvent_Show = "Show";
    static constexpr const char* RVEvent_Close = "Close";
    static constexpr const char* RVEvent_Watch = "Watch";
    static constexpr const char* RVEvent_Finished = "Finished";

    static constexpr const char* SdkError_Remoteconfig_Fetch = "Remoteconfig_Fetch";
    static constexpr const char* SdkError_ShowInti_Nofill = "ShowInti_Nofill";
    static constexpr const char* SdkError_ShowRewardVideo_Nofill = "ShowRewardVideo_Nofill";

    // "SdkError:" and the error's name for the ad SDK error values 1 (remote config fetch),
    // 2 (interstitial without fill) and 3 (rewarded video without fill); none for any other value.
    static std::optional<std::string> SdkErrorEventKey(int error);

    // The form and action an ad event value is counted under; none for events that send nothing.
    struct AdEventName {
        const char* form;
        const char* action;
    };
    static std::optional<AdEventName> AdEventForm(int adEvent);
};

}  // namespace Lumo

// The self-promotion campaign store: the configuration downloaded once per run, the campaigns in
// rotation order, their pictures and icons fetched into the cache.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "sdk/ads/SelfAdCampaign.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

class SelfAd : public Singleton<SelfAd> {
public:
    // Paths on the self-promotion server.
    static constexpr const char* conf_url = "remote_config/conf/normal.conf";
    static constexpr const char* icon_url = "remote_config/icon/";
    static constexpr const char* pic_url = "remote_config/pic/";
    // The StreamingAssets folder of the campaigns that ship with the game.
    static constexpr const char* SHIPPED_FOLDER = "SelfPromo/";

    // The server the default addresses lie on: the settings' selfAdServerUrl, else the shipped
    // folder as a file address. Always ends in "/".
    static std::string ServerBase();

    // Once per run; an empty argument takes its default address. The configuration is fetched
    // as text with 3 further attempts and read when it arrives.
    void Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl);

    bool TryGetAdCampaign(const std::string& id, bool isPortrait, SelfAdCampaignPtr& campaign);
    // The first campaign with a picture of that orientation, moved to the end of the rotation.
    SelfAdCampaignPtr GetInterstitial(bool isPortrait);
    // Sticky per orientation once a campaign with such a picture has been seen.
    bool InterstitialReady(bool isPortrait);
    std::vector<SelfAdCampaignPtr> GetAllAds() const { return selfAdUnitList; }

    bool isInit() const { return mIsInit; }
    // The configuration has been read (campaigns listed; pictures may still be on their way).
    bool isConfigRead() const { return mConfigRead; }
    const std::string& confUrl() const { return mConfUrl; }
    const std::string& iconUrl() const { return mIconUrl; }
    const std::string& picUrl() const { return mPicUrl; }

    // Reads a configuration text (the routine started when it arrives).
    engine::Routine OnFetchConfig(std::string content);

    const char* TypeName() const override { return "SelfAd"; }

private:
    SelfAdCampaignPtr MakeCampaign(const struct JsonSelfAdJsonApp& app,
                                   const std::vector<SelfAdAssetPtr>& icons);

    std::vector<SelfAdCampaignPtr> selfAdUnitList;
    bool mIsInit = false;
    bool mConfigRead = false;
    bool isPortraitReady = false;
    bool isLandscapeReady = false;
    std::string mConfUrl, mIconUrl, mPicUrl;
};

}  // namespace Lumo

// The self-promotion campaign store.
#include "sdk/ads/SelfAd.h"

#include <algorithm>

#include "sdk/ads/AssetDownloader.h"
#include "sdk/ads/JsonSelfAd.h"
#include "sdk/ads/LumoSdkSettings.h"
#include "sdk/ads/PackageInstalledUtils.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Utils.h"

namespace Lumo {

namespace {

// Downloads the campaign configuration, turns it into a list of campaigns with their icons and
// pictures, and hands out those whose pictures have loaded. Init settles the addresses and starts
// the download, whose completion runs OnFetchConfig as a routine spread over several fixed steps.
// That routine collects the icons by package first, because each campaign is then built with the
// icons filed under its id. The lookups work on the same list while it is still growing, so they
// may find only part of the campaigns at first.
const char* Bool(bool v) {
    return v ? "True" : "False";
}

// A file name from the configuration names a file under its base address and nothing else: no
// way up, no absolute path, no other address, no control characters.
bool IsPlainFileName(const std::string& file) {
    // A slash further in is accepted, so "icons/a.png" passes, while two dots in a row are refused
    // anywhere, even in "a..b.png".
    if (file.empty() || file.front() == '/' || file.find("..") != std::string::npos ||
        file.find(':') != std::string::npos || file.find('\\') != std::string::npos)
        return false;
    // Where char is signed, the bytes of non-ASCII letters are negative and would count as below
    // 0x20 without the cast.
    return std::none_of(file.begin(), file.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

std::string SelfAd::ServerBase() {
    std::string base;
    if (const LumoSdkSettings* settings = LumoSdkSettings::Instance())
        base = settings->selfAdServerUrl;
    if (base.empty()) base = Utils::UriForStreamingAssets(SHIPPED_FOLDER);
    // File names are appended directly to this base, so a missing slash would merge the last
    // folder with the name.
    if (base.back() != '/') base += '/';
    return base;
}

void SelfAd::Init(const std::string& confUrl, const std::string& iconUrl,
                  const std::string& picUrl) {
    if (mIsInit) return;
    mIsInit = true;
    // The base is worked out only when at least one address is missing; addresses passed in are
    // used exactly as given.
    const bool needBase = confUrl.empty() || iconUrl.empty() || picUrl.empty();
    const std::string base = needBase ? ServerBase() : std::string();
    mConfUrl = confUrl.empty() ? base + conf_url : confUrl;
    mIconUrl = iconUrl.empty() ? base + icon_url : iconUrl;
    mPicUrl = picUrl.empty() ? base + pic_url : picUrl;
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (downloader == nullptr) return;
    // The download may finish after this object is gone, so the completion holds a handle and
    // checks it instead of capturing this.
    engine::Handle<SelfAd> self(this);
    downloader->DownloadContent(mConfUrl, 0, 3, [self](const std::string& content) {
        SelfAd* ad = self.Get();
        if (ad == nullptr) return;
        LumoLog::Debug("AdSdk selfad DownloadContent content: " + content);
        ad->StartRoutine(ad->OnFetchConfig(content));
    });
}

// Takes the text by value because the routine suspends and the downloader's string may not last
// that long; the parsed config lives in the routine's frame for the same reason. Empty or
// unparsable text ends it with no campaign added and mConfigRead unchanged.
engine::Routine SelfAd::OnFetchConfig(std::string content) {
    if (content.empty()) co_return;
    std::string error;
    std::optional<JsonSelfAd> config = JsonSelfAd::Parse(content, error);
    if (!config) {
        LumoLog::Debug("SelfAd FromJson ex : " + error + " ,content : " + content);
        co_return;
    }
    const std::string& ownId = PackageInstalledUtils::ApplicationIdentifier();
    std::map<std::string, std::vector<SelfAdAssetPtr>> icons;
    for (const std::string& text : config->icon) {
        SelfAdEntry entry = SelfAdEntry::Split(text);
        if (!ownId.empty() && entry.package == ownId) continue;
        if (!IsPlainFileName(entry.file)) {
            LumoLog::Warning("SelfAd icon entry skipped, not a plain file name: " + text);
            continue;
        }
        auto asset =
            std::make_shared<SelfAdAsset>(entry.package, mIconUrl + entry.file, entry.priority);
        LumoLog::Debug("SelfAd OnFetchConfig " + asset->ToString());
        asset->FetchPicture();
        icons[entry.package].push_back(asset);
        // Waits one fixed step after each icon so that a long list does not start all its
        // downloads at once. Skipped entries cost no step.
        co_await engine::FixedStep{};
    }
    for (const JsonSelfAdJsonApp& app : config->app) {
        if (!ownId.empty() && app.id == ownId) continue;
        auto it = icons.find(app.id);
        // An id without icons still gets a campaign, with an empty icon list.
        selfAdUnitList.push_back(
            MakeCampaign(app, it == icons.end() ? std::vector<SelfAdAssetPtr>{} : it->second));
        co_await engine::FixedStep{};
    }
    mConfigRead = true;
}

SelfAdCampaignPtr SelfAd::MakeCampaign(const JsonSelfAdJsonApp& app,
                                       const std::vector<SelfAdAssetPtr>& icons) {
    auto campaign = std::make_shared<SelfAdCampaign>();
    campaign->id = app.id;
    campaign->url = app.url;
    campaign->priority = app.priority;
    campaign->title = app.title;
    campaign->desc = app.desc;
    campaign->reward = app.reward;
    // Asked once, when the campaign is built; the lookups below use this stored answer and do not
    // query the platform again.
    campaign->packageInstalled = PackageInstalledUtils::IsInstalled(app.id);
    campaign->assetsIcon = icons;
    // An installed app's pictures are not downloaded. Its campaign still joins the list, where
    // TryGetAdCampaign passes over it.
    if (campaign->packageInstalled) return campaign;
    for (const std::string& text : app.portrait_pic) {
        SelfAdEntry entry = SelfAdEntry::Split(text);
        if (!IsPlainFileName(entry.file)) {
            LumoLog::Warning("SelfAd picture entry skipped, not a plain file name: " + text);
            continue;
        }
        auto asset = std::make_shared<SelfAdAsset>(app.id, mPicUrl + entry.file, entry.priority);
        asset->FetchPicture();
        campaign->assetsPortrait.push_back(asset);
    }
    return campaign;
}

bool SelfAd::TryGetAdCampaign(const std::string& id, bool isPortrait, SelfAdCampaignPtr& campaign) {
    for (const SelfAdCampaignPtr& c : selfAdUnitList) {
        if (c->id != id || c->packageInstalled) continue;
        const bool icon = c->IsIconLoaded();
        const bool picture = c->IsInterstitialLoaded(isPortrait);
        LumoLog::Debug("TryGetAdCampaign id: " + id + ", IsIconLoaded: " + Bool(icon) +
                       ", IsInterstitialLoaded: " + Bool(picture) +
                       ", isPortrait: " + Bool(isPortrait));
        // Both must be loaded. If not, the search goes on, since another entry may carry the same
        // id.
        if (icon && picture) {
            campaign = c;
            return true;
        }
    }
    LumoLog::Debug("TryGetAdCampaign id: " + id + " not found!");
    // Clears the caller's pointer so that it cannot keep a campaign from an earlier call.
    campaign.reset();
    return false;
}

// Takes the first campaign with a loaded picture and moves it to the end, so that repeated calls
// take turns. From A, B, C with only B and C loaded, the first call returns B and leaves A, C, B;
// the next returns C. Null when none is loaded.
SelfAdCampaignPtr SelfAd::GetInterstitial(bool isPortrait) {
    for (auto it = selfAdUnitList.begin(); it != selfAdUnitList.end(); ++it) {
        // A copy of the shared pointer, not a reference, because the erase below removes the
        // list's own entry.
        SelfAdCampaignPtr c = *it;
        LumoLog::Debug("Campaign debug: " + c->id);
        if (!c->IsInterstitialLoaded(isPortrait)) continue;
        selfAdUnitList.erase(it);
        selfAdUnitList.push_back(c);
        return c;
    }
    return nullptr;
}

bool SelfAd::InterstitialReady(bool isPortrait) {
    // Bound by reference so that a positive answer is remembered for this orientation; later calls
    // then return true without searching the list.
    bool& ready = isPortrait ? isPortraitReady : isLandscapeReady;
    if (ready) return true;
    for (const SelfAdCampaignPtr& c : selfAdUnitList)
        if (c->IsInterstitialLoaded(isPortrait)) return ready = true;
    return false;
}

}  // namespace Lumo

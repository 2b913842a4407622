// Self-promotion records.
#include "sdk/ads/SelfAdCampaign.h"

#include "engine/ui/Graphic.h"
#include "sdk/ads/AssetDownloader.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Messenger.h"
#include "sdk/core/Utils.h"

namespace Lumo {

// Tracks a campaign's pictures from remote address to usable local file. FetchPicture takes a good
// cached file at once, or starts a download that ends in Loaded; both accept a file if it decodes
// and each side is between 1 and MAX_PICTURE_SIDE, then replace mAssetUrl with the local path and
// set mIsLoaded. The campaign's methods read that state to report readiness and to choose an icon
// or picture.
bool SelfAdAsset::IsUsablePicture(const std::string& path) {
    engine::Texture texture = engine::ui::LoadTexture(path);
    return texture && texture->width > 0 && texture->height > 0 &&
           texture->width <= MAX_PICTURE_SIDE && texture->height <= MAX_PICTURE_SIDE;
}

void SelfAdAsset::FetchPicture() {
    const std::string cached = AssetDownloader::GetCachedAssetFilePath(mAssetUrl);
    if (!cached.empty()) {
        if (IsUsablePicture(cached)) {
            mAssetUrl = cached;
            mIsLoaded = true;
            return;
        }
        LumoLog::Warning("SelfAdAsset cached file is not a usable picture, fetched again: " +
                         cached);
        // Removed so that the next cache lookup does not find the same bad file.
        Utils::DeleteFile(cached);
    }
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (downloader == nullptr) return;
    // The asset must be owned by a shared_ptr, or this pointer is empty and the download's result
    // is dropped. Being weak, it does not keep a discarded asset alive.
    std::weak_ptr<SelfAdAsset> weak = weak_from_this();
    downloader->DownloadFile(mAssetUrl, 0, 1, [weak](const std::string& path) {
        if (auto self = weak.lock()) self->Loaded(path);
    });
}

void SelfAdAsset::Loaded(const std::string& path) {
    if (!IsUsablePicture(path)) {
        LumoLog::Warning("SelfAdAsset download is not a usable picture: " + mAssetUrl);
        Utils::DeleteFile(path);
        return;
    }
    // Path and flag are set before the broadcast, so listeners already see a loaded asset, and an
    // exception from it does not undo them.
    mAssetUrl = path;
    mIsLoaded = true;
    try {
        Messenger::Broadcast<SelfAdAsset*>(AD_ASSET_DOWNLOAD_COMPLETED, this);
    } catch (const BroadcastException& e) {
        LumoLog::Error(e.what());
    }
}

std::string SelfAdAsset::ToString() const {
    return "SelfAdAsset id: " + mId + ", assetUrl: " + mAssetUrl +
           ", isLoaded: " + (mIsLoaded ? "True" : "False") +
           ", priority: " + std::to_string(mPriority);
}

bool SelfAdCampaign::Check(const std::vector<SelfAdAssetPtr>& list, bool& flag) const {
    // A flag once true stays true without another search. For an installed app the list is not
    // searched at all.
    if (packageInstalled || flag) return flag;
    for (const SelfAdAssetPtr& asset : list)
        if (asset && asset->isLoaded()) {
            flag = true;
            break;
        }
    return flag;
}

bool SelfAdCampaign::IsIconLoaded() {
    return Check(assetsIcon, mIconLoaded);
}
bool SelfAdCampaign::IsPortraitLoaded() {
    return Check(assetsPortrait, mPortraitLoaded);
}
bool SelfAdCampaign::IsLandscapeLoaded() {
    return Check(assetsLandscape, mLandscapeLoaded);
}

std::string SelfAdCampaign::GetIconUnit() {
    for (auto it = assetsIcon.begin(); it != assetsIcon.end(); ++it) {
        if (!*it || !(*it)->isLoaded()) continue;
        // Copied before the erase, which destroys the list's own pointer. With a, b, c and a not
        // loaded, b is returned and the order becomes a, c, b.
        SelfAdAssetPtr asset = *it;
        assetsIcon.erase(it);
        assetsIcon.push_back(asset);
        LumoLog::Debug("GetIconUnit " + asset->ToString());
        return asset->assetUrl();
    }
    return {};
}

std::string SelfAdCampaign::GetInterstitial(bool isPortrait) {
    std::vector<SelfAdAssetPtr> loaded;
    for (const SelfAdAssetPtr& asset : isPortrait ? assetsPortrait : assetsLandscape)
        if (asset && asset->isLoaded()) loaded.push_back(asset);
    // Keeps GetRandomInt from being called with 0. The pick leaves the order of the list
    // unchanged.
    if (loaded.empty()) return {};
    return loaded[static_cast<size_t>(Utils::GetRandomInt(static_cast<int>(loaded.size())))]
        ->assetUrl();
}

}  // namespace Lumo

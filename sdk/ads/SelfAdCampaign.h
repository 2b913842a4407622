// Self-promotion records: one downloadable picture (SelfAdAsset) and one promoted app with its
// pictures and icons (SelfAdCampaign).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Lumo {

class SelfAdAsset : public std::enable_shared_from_this<SelfAdAsset> {
public:
    static constexpr const char* AD_ASSET_DOWNLOAD_COMPLETED = "AD_ASSET_DOWNLOAD_COMPLETED";
    // Largest picture accepted, in pixels per side.
    static constexpr int MAX_PICTURE_SIDE = 4096;

    SelfAdAsset(std::string id, std::string assetUrl, int priority)
        : mId(std::move(id)), mAssetUrl(std::move(assetUrl)), mPriority(priority) {}

    const std::string& id() const { return mId; }
    // The remote address, replaced by the local file path once downloaded.
    const std::string& assetUrl() const { return mAssetUrl; }
    int priority() const { return mPriority; }
    bool isLoaded() const { return mIsLoaded; }

    // Uses the cached file of the address when there is one; otherwise queues its download
    // (one further attempt) and, when it arrives, broadcasts AD_ASSET_DOWNLOAD_COMPLETED with
    // this asset. A file that is not a PNG, JPEG or BMP picture of at most MAX_PICTURE_SIDE
    // pixels a side is deleted and the asset stays not loaded.
    void FetchPicture();

    std::string ToString() const;

    // Whether the file is a picture this system shows (kind by its header, size limited).
    static bool IsUsablePicture(const std::string& path);

private:
    void Loaded(const std::string& path);

    std::string mId, mAssetUrl;
    int mPriority = 1;
    bool mIsLoaded = false;
};

using SelfAdAssetPtr = std::shared_ptr<SelfAdAsset>;

class SelfAdCampaign {
public:
    std::vector<SelfAdAssetPtr> assetsPortrait;
    std::vector<SelfAdAssetPtr> assetsLandscape;  // the format has no landscape pictures
    std::vector<SelfAdAssetPtr> assetsIcon;

    std::string id, title, desc, url;
    int priority = 0;
    int reward = 0;
    bool packageInstalled = false;

    // For an installed app always false; otherwise true (and kept) once any asset of the list
    // is loaded.
    bool IsIconLoaded();
    bool IsPortraitLoaded();
    bool IsLandscapeLoaded();
    bool IsInterstitialLoaded(bool isPortrait) {
        return isPortrait ? IsPortraitLoaded() : IsLandscapeLoaded();
    }
    // The local path of the first loaded icon, which then moves to the end of the list; "" when
    // none is loaded.
    std::string GetIconUnit();
    // The local path of a loaded picture of that orientation drawn at random; "" when none.
    std::string GetInterstitial(bool isPortrait);

    bool portraitLoaded() const { return mPortraitLoaded; }
    bool landscapeLoaded() const { return mLandscapeLoaded; }
    bool iconLoaded() const { return mIconLoaded; }

private:
    bool Check(const std::vector<SelfAdAssetPtr>& list, bool& flag) const;

    bool mPortraitLoaded = false;
    bool mLandscapeLoaded = false;
    bool mIconLoaded = false;
};

using SelfAdCampaignPtr = std::shared_ptr<SelfAdCampaign>;

}  // namespace Lumo

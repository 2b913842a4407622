// The self-promotion download queue: one request at a time, duplicate requests merged, retries,
// and the disk cache of downloaded files named by the MD5 of their address.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "engine/Routine.h"
#include "sdk/core/Callback.h"
#include "sdk/core/Singleton.h"

namespace Lumo {

class AssetDownloader : public Singleton<AssetDownloader> {
public:
    struct DownloadTask {
        std::string url;
        bool isContent = false;  // deliver the text instead of a file
        Callback<std::string> callback;
        int retry = 0;  // further attempts allowed
        std::string hashKey;
    };

    // Largest accepted answers: a campaign configuration and a downloaded picture.
    static constexpr std::size_t MAX_CONTENT_BYTES = 1u << 20;
    static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;

    // Text download; the callback gets the body decoded as UTF-8 ("" for no data). The delay
    // argument has no effect. A request whose final attempt fails calls nothing back.
    void DownloadContent(const std::string& url, float delay, int retry,
                         Callback<std::string> callback);
    // File download into the cache; the callback gets the local path.
    void DownloadFile(const std::string& url, float delay, int retry,
                      Callback<std::string> callback);

    // The cache file of url: the data folder + "/" + MD5 of the address (nothing else of the
    // address reaches the path).
    static std::string CachePath(const std::string& url);
    static bool IsAssetCached(const std::string& url);
    // The cache path when the file exists, else "".
    static std::string GetCachedAssetFilePath(const std::string& url);

    bool isRunning() const { return mIsRunning; }
    std::size_t QueuedCount() const { return taskList.size(); }

    const char* TypeName() const override { return "AssetDownloader"; }

private:
    void Enqueue(DownloadTask task);
    engine::Routine RunQueue();

    std::deque<DownloadTask> taskList;  // the head is the one running
    std::map<std::string, Callback<std::string>> taskDict;
    bool mIsRunning = false;
};

}  // namespace Lumo

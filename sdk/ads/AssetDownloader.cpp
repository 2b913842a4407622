// The self-promotion download queue.
#include "sdk/ads/AssetDownloader.h"

#include <memory>

#include "engine/Http.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Utils.h"

namespace Lumo {

// Text requests and file requests share one queue. Both are keyed by the MD5 of the address, which
// is also the name CachePath gives the cached file, so a change of hash must be made in all three
// places.
void AssetDownloader::DownloadContent(const std::string& url, float /*delay*/, int retry,
                                      Callback<std::string> callback) {
    Enqueue(DownloadTask{url, true, std::move(callback), retry, Utils::Md5Sum(url)});
}

void AssetDownloader::DownloadFile(const std::string& url, float /*delay*/, int retry,
                                   Callback<std::string> callback) {
    Enqueue(DownloadTask{url, false, std::move(callback), retry, Utils::Md5Sum(url)});
}

std::string AssetDownloader::CachePath(const std::string& url) {
    return Utils::GetDataPath() + "/" + Utils::Md5Sum(url);
}

bool AssetDownloader::IsAssetCached(const std::string& url) {
    return Utils::isFileExists(CachePath(url));
}

std::string AssetDownloader::GetCachedAssetFilePath(const std::string& url) {
    std::string path = CachePath(url);
    return Utils::isFileExists(path) ? path : std::string();
}

void AssetDownloader::Enqueue(DownloadTask task) {
    // A key stays in taskDict while its task waits or runs. The repeated request only adds its
    // callback to that entry; its own retry count is dropped and the first task's count applies.
    if (auto it = taskDict.find(task.hashKey); it != taskDict.end()) {
        LumoLog::Debug("AssetDownloader Task already existed, url: " + task.url);
        it->second.Add(task.callback);
        return;
    }
    // The callback is copied into taskDict before the task is moved into the list, since the move
    // may leave task.callback empty.
    taskDict[task.hashKey] = task.callback;
    taskList.push_back(std::move(task));
    // A routine that is already running picks up the new task in its loop; a second one would
    // break the rule of one request at a time.
    if (!mIsRunning) StartRoutine(RunQueue());
}

engine::Routine AssetDownloader::RunQueue() {
    mIsRunning = true;
    while (!taskList.empty()) {
        DownloadTask& head = taskList.front();
        const std::string url = head.url;
        const std::string key = head.hashKey;
        const bool isContent = head.isContent;
        engine::HttpOptions options;
        options.maxBytes = isContent ? MAX_CONTENT_BYTES : MAX_FILE_BYTES;
        engine::HttpRequestPtr req;
        if (isContent) {
            req = engine::Http::Get(url, options);
        } else {
            const std::string path = CachePath(url);
            Utils::CreateFolder(Utils::GetDataPath());
            req = engine::Http::GetFile(url, path, options);
        }
        auto done = [req] { return req->Done(); };
        co_await engine::WaitUntil{done};
        // The list may have grown while waiting; the head is still this task.
        DownloadTask& task = taskList.front();
        if (!req->Ok()) {
            LumoLog::Warning("AssetDownloader: " + req->Error() + " (" + url + ")");
            // The task stays at the head, so the same request is repeated before the rest of the
            // queue moves on. With retry = 2 the count goes 2, 1, 0, which makes three attempts at
            // most.
            if (task.retry > 0) {
                --task.retry;
                continue;
            }
            taskDict.erase(key);
            taskList.pop_front();
            continue;
        }
        // The callbacks are moved out, and the key and the task removed, before anything is
        // called. A callback that asks for the same address again thus makes a new task instead of
        // joining a finished one, and the loop still running takes it up.
        Callback<std::string> callbacks = std::move(taskDict[key]);
        taskDict.erase(key);
        taskList.pop_front();
        callbacks.Invoke(isContent ? req->Text() : req->FilePath());
    }
    mIsRunning = false;
}

}  // namespace Lumo

// The desktop build's HTTP transport: libcurl on a small pool of worker threads; file:// reads on
// the same workers.
#include "engine/HttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/FrameRequest.h"
#include "engine/SafeFile.h"

namespace engine {
namespace fs = std::filesystem;
using http_transport::LocalPath;
using http_transport::SchemeOf;

namespace {

constexpr int kWorkers = 4;

// Writes into a string or a file, refusing to grow past the byte cap.
struct Sink {
    std::string* text = nullptr;
    std::FILE* file = nullptr;
    std::size_t written = 0;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    bool Write(const char* data, std::size_t n) {
        if (written + n > maxBytes) {
            tooLarge = true;
            return false;
        }
        if (text) {
            text->append(data, n);
        } else if (file && std::fwrite(data, 1, n, file) != n) {
            writeFailed = true;
            return false;
        }
        written += n;
        return true;
    }
};

size_t WriteCallback(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    return sink->Write(data, size * count) ? size * count : 0;
}

struct Progress {
    const std::atomic<bool>* cancelled;
    const std::atomic<bool>* stopping;
};

int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* p = static_cast<Progress*>(user);
    return (p->cancelled->load() || p->stopping->load()) ? 1 : 0;
}

}  // namespace

// The worker pool and the queue of finished requests. Lives until the end of the program; its
// destructor cancels transfers in flight and joins the workers.
struct HttpWorker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<HttpRequestPtr> queue;
    std::vector<std::thread> threads;
    std::atomic<bool> stopping{false};

    std::mutex doneMutex;
    std::vector<HttpRequestPtr> finished;
    std::atomic<int> pending{0};
    // libcurl (and the TLS library under it, which touches megabytes of its code and tables as
    // it starts) starts with the first network request: local files never need it.
    std::once_flag curlStart;
    std::atomic<bool> curlStarted{false};
    bool curlReady = false;  // written once, under curlStart

    static HttpWorker& Get() {
        static HttpWorker worker;
        return worker;
    }

    HttpWorker() = default;

    bool StartCurl() {
        std::call_once(curlStart, [this] {
            curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
            curlStarted = true;
        });
        return curlReady;
    }

    ~HttpWorker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (auto& t : threads) t.join();
        if (curlStarted && curlReady) curl_global_cleanup();
    }

    // Completes a request that never reaches a worker.
    void Reject(const HttpRequestPtr& req, std::string error) {
        ++pending;
        Finish(req, {std::move(error), {}, 0});
    }

    void Submit(HttpRequestPtr req) {
        std::string scheme = SchemeOf(req->url_);
        const bool post = req->method_ == "POST";
        if (scheme != "http" && scheme != "https" && (post || scheme != "file")) {
            Reject(req, "unsupported URL scheme");
            return;
        }
        // On the caller's thread: the TLS library keeps state for the thread that starts it.
        if (scheme != "file") StartCurl();
        ++pending;
        std::lock_guard lock(mutex);
        queue.push_back(std::move(req));
        // Threads are started on demand, up to the pool size.
        if (threads.size() < static_cast<size_t>(kWorkers) && threads.size() < queue.size())
            threads.emplace_back([this] { Run(); });
        wake.notify_one();
    }

    void Run() {
        for (;;) {
            HttpRequestPtr req;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) return;
                req = std::move(queue.front());
                queue.pop_front();
            }
            HttpRequest::Result result;
            if (req->cancelled_) {
                result.error = "cancelled";
            } else if (SchemeOf(req->url_) == "file") {
                result = ReadLocal(*req);
            } else {
                result = Transfer(*req);
            }
            Finish(req, std::move(result));
        }
    }

    void Finish(const HttpRequestPtr& req, HttpRequest::Result result) {
        req->staged_ = std::move(result);
        req->finished_.store(true, std::memory_order_release);
        {
            std::lock_guard lock(doneMutex);
            finished.push_back(req);
        }
        RequestFrames();  // the completion is delivered in the main thread's next frame
    }

    // Writes a download to path + ".part", then renames it over path on success.
    struct Destination {
        explicit Destination(std::string p) : path(std::move(p)) {}
        std::string path, part;
        std::FILE* file = nullptr;
        std::string Open() {
            part = path + ".part";
            std::error_code ec;
            fs::path parent = fs::path(path).parent_path();
            if (!parent.empty()) fs::create_directories(parent, ec);
            file = CreatePartFile(part);
            return file ? std::string() : "cannot write " + path;
        }
        std::string Commit(bool ok) {
            bool closed = file && std::fclose(file) == 0;
            file = nullptr;
            std::error_code ec;
            if (ok && closed) {
                fs::rename(part, path, ec);
                if (!ec) return {};
            }
            fs::remove(part, ec);
            return ok ? "cannot write " + path : std::string();
        }
    };

    HttpRequest::Result ReadLocal(const HttpRequest& req) {
        HttpRequest::Result r;
        std::string path = LocalPath(req.url_);
        if (path.empty()) {
            r.error = "malformed file URL";
            return r;
        }
        FileError readError = FileError::None;
        auto read = ReadRegularFile(path, req.options_.maxBytes, &readError);
        if (!read) {
            if (readError == FileError::Missing || readError == FileError::NotRegular) {
                r.status = 404;
                r.error = "file not found";
            } else {
                r.error =
                    readError == FileError::TooLarge ? "response too large" : "cannot read file";
            }
            return r;
        }
        std::string body = std::move(*read);
        r.status = 200;
        if (req.filePath_.empty()) {
            r.text = std::move(body);
            return r;
        }
        Destination dest{req.filePath_};
        if (auto err = dest.Open(); !err.empty()) {
            r.error = err;
            return r;
        }
        bool wrote = std::fwrite(body.data(), 1, body.size(), dest.file) == body.size();
        r.error = dest.Commit(wrote);
        if (!wrote && r.error.empty()) r.error = "cannot write " + req.filePath_;
        return r;
    }

    HttpRequest::Result Transfer(const HttpRequest& req) {
        HttpRequest::Result r;
        if (!StartCurl()) {
            r.error = "HTTP client unavailable";
            return r;
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            r.error = "HTTP client unavailable";
            return r;
        }
        Sink sink;
        sink.maxBytes = req.options_.maxBytes;
        Destination dest{req.filePath_};
        if (req.filePath_.empty()) {
            sink.text = &r.text;
        } else {
            if (auto err = dest.Open(); !err.empty()) {
                curl_easy_cleanup(curl);
                r.error = err;
                return r;
            }
            sink.file = dest.file;
        }
        Progress progress{&req.cancelled_, &stopping};
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        auto ms = [](double s) { return static_cast<long>(std::max(0.0, s) * 1000); };

        curl_easy_setopt(curl, CURLOPT_URL, req.url_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        const bool post = req.method_ == "POST";
        curl_slist* headers = nullptr;
        if (post) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body_.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(req.body_.size()));
            const std::string type = "Content-Type: " + req.contentType_;
            headers = curl_slist_append(headers, type.c_str());
            // No "Expect: 100-continue" round trip for larger bodies.
            headers = curl_slist_append(headers, "Expect:");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        } else {
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        }
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms(req.options_.connectTimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms(req.options_.timeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Jadeloom/0.1");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteCallback);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

        CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        curl_easy_cleanup(curl);
        curl_slist_free_all(headers);

        if (code == CURLE_ABORTED_BY_CALLBACK) {
            r.error = "cancelled";
        } else if (sink.tooLarge) {
            r.error = "response too large";
        } else if (sink.writeFailed) {
            r.error = "cannot write " + req.filePath_;
        } else if (code != CURLE_OK) {
            r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        } else if (r.status < 200 || r.status >= 300) {
            r.error = "HTTP " + std::to_string(r.status);
        }
        if (!req.filePath_.empty()) {
            std::string commitError = dest.Commit(r.error.empty());
            if (r.error.empty()) r.error = commitError;
        }
        if (!r.error.empty()) r.text.clear();
        return r;
    }
};

namespace http_transport {

void Submit(const HttpRequestPtr& req) {
    HttpWorker::Get().Submit(req);
}

void Reject(const HttpRequestPtr& req, std::string error) {
    HttpWorker::Get().Reject(req, std::move(error));
}

std::vector<HttpRequestPtr> TakeFinished() {
    auto& worker = HttpWorker::Get();
    std::vector<HttpRequestPtr> batch;
    std::lock_guard lock(worker.doneMutex);
    batch.swap(worker.finished);
    return batch;
}

void Delivered() {
    --HttpWorker::Get().pending;
}

int Pending() {
    return HttpWorker::Get().pending.load();
}

}  // namespace http_transport

}  // namespace engine

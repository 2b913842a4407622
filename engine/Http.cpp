// HTTP through libcurl on a small pool of worker threads; file:// reads on the same workers.
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The address without its query and fragment, for log lines (queries may carry tokens).
std::string ForLog(const std::string& url) {
    return url.substr(0, std::min(url.find('?'), url.find('#')));
}
}  // namespace

HttpRequest::HttpRequest(std::string url, std::string filePath, HttpOptions options)
    : url_(std::move(url)), filePath_(std::move(filePath)), options_(options) {}

bool HttpRequest::Done() const {
    if (!done_ && finished_.load(std::memory_order_acquire)) Publish();
    return done_;
}

void HttpRequest::Publish() const {
    std::call_once(publishOnce_, [this] {
        error_ = std::move(staged_.error);
        text_ = std::move(staged_.text);
        status_ = staged_.status;
        done_ = true;
        // Logged here, on the main thread, so that log sinks never run on a worker.
        if (!error_.empty())
            LogWarning("Http: " + method_ + " " + ForLog(url_) + " failed: " + error_);
    });
}

namespace {

constexpr int kWorkers = 4;

std::string SchemeOf(const std::string& url) {
    auto sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return {};
    std::string scheme = url.substr(0, sep);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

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

// "file:///abs/path" or "file://localhost/abs/path" to the path; "" when not of that form.
std::string LocalPath(const std::string& url) {
    std::string rest = url.substr(7);  // after "file://"
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    if (rest.empty() || rest.front() != '/') return {};
    return rest;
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
    bool curlReady = false;

    static HttpWorker& Get() {
        static HttpWorker worker;
        return worker;
    }

    HttpWorker() { curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }

    ~HttpWorker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (auto& t : threads) t.join();
        if (curlReady) curl_global_cleanup();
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
        std::lock_guard lock(doneMutex);
        finished.push_back(req);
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
            file = std::fopen(part.c_str(), "wb");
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
        std::error_code ec;
        if (path.empty()) {
            r.error = "malformed file URL";
            return r;
        }
        if (!fs::is_regular_file(path, ec)) {
            r.status = 404;
            r.error = "file not found";
            return r;
        }
        auto size = fs::file_size(path, ec);
        if (ec || size > req.options_.maxBytes) {
            r.error = ec ? "cannot read file" : "response too large";
            return r;
        }
        std::ifstream in(path, std::ios::binary);
        std::string body(static_cast<size_t>(size), '\0');
        if (!in.read(body.data(), static_cast<std::streamsize>(size))) {
            r.error = "cannot read file";
            return r;
        }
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
        if (!curlReady) {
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

HttpRequestPtr Http::Start(std::string url, std::string path, HttpOptions options,
                           Completion onDone) {
    auto req = std::make_shared<HttpRequest>(std::move(url), std::move(path), options);
    req->onDone_ = std::move(onDone);
    HttpWorker::Get().Submit(req);
    return req;
}

HttpRequestPtr Http::Get(std::string url, HttpOptions options, Completion onDone) {
    return Start(std::move(url), {}, options, std::move(onDone));
}

HttpRequestPtr Http::GetFile(std::string url, std::string path, HttpOptions options,
                             Completion onDone) {
    if (path.empty()) {
        auto req = std::make_shared<HttpRequest>(std::move(url), std::string(), options);
        req->onDone_ = std::move(onDone);
        HttpWorker::Get().Reject(req, "no destination file");
        return req;
    }
    return Start(std::move(url), std::move(path), options, std::move(onDone));
}

HttpRequestPtr Http::Post(std::string url, std::string body, std::string contentType,
                          HttpOptions options, Completion onDone) {
    auto req = std::make_shared<HttpRequest>(std::move(url), std::string(), options);
    req->method_ = "POST";
    req->body_ = std::move(body);
    // Header injection through the type is refused: one line, no control characters.
    for (char& c : contentType)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    req->contentType_ = contentType.empty() ? "application/octet-stream" : std::move(contentType);
    req->onDone_ = std::move(onDone);
    HttpWorker::Get().Submit(req);
    return req;
}

int Http::Pump() {
    auto& worker = HttpWorker::Get();
    std::vector<HttpRequestPtr> batch;
    {
        std::lock_guard lock(worker.doneMutex);
        batch.swap(worker.finished);
    }
    for (auto& req : batch) {
        req->Publish();
        --worker.pending;
        // Completions may start new requests; they land in the next Pump.
        if (auto fn = std::move(req->onDone_)) fn(*req);
    }
    return static_cast<int>(batch.size());
}

int Http::AttachTo(Scene& scene) {
    return scene.AddSystem(SystemPhase::Input, [] { Pump(); });
}

int Http::PendingCount() {
    return HttpWorker::Get().pending.load();
}

}  // namespace engine

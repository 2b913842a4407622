// The desktop build's HTTP transport: libcurl on a small pool of worker threads; file:// reads on
// the same workers. libcurl is loaded with the first network request, not linked: it maps its TLS
// libraries (megabytes of code and tables) into every process that links it, and most sessions
// never go online. Only its header is used at build time, for the types and option numbers.
#include "engine/HttpTransport.h"

#include <curl/curl.h>
#include <dlfcn.h>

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
#include <type_traits>
#include <vector>

#include "engine/FrameRequest.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace engine {
namespace fs = std::filesystem;
using http_transport::LocalPath;
using http_transport::SchemeOf;

namespace {

// Runs requests on a small pool of threads and hands the results back to the main thread. Submit
// queues a request, Run takes it on a worker and passes it to ReadLocal or Transfer, and Finish
// stages the result and adds it to the finished list that TakeFinished empties. One mutex guards
// the request queue and another the finished list, so delivery does not wait for queueing.
// Downloads to disk go through Destination, whose Open must be followed by Commit for the
// temporary file to be closed and then renamed or removed.
constexpr int kWorkers = 4;

// The functions of libcurl's easy interface this transport calls, looked up in the loaded library.
struct CurlApi {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

// The library the first network request loads: Debian's libcurl by its soname.
std::mutex gLibraryMutex;
std::string gLibrary = "libcurl.so.4";

std::string LibraryName() {
    std::lock_guard lock(gLibraryMutex);
    return gLibrary;
}

// Loads the library and every function in CurlApi; on failure says why in *error. The library
// stays loaded for the rest of the program (the worker threads may be inside it until exit).
bool LoadCurl(const std::string& name, CurlApi& api, std::string* error) {
    void* lib = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        *error = why ? why : "cannot load " + name;
        return false;
    }
    bool ok = true;
    auto find = [&](auto& fn, const char* symbol) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, symbol));
        if (!fn && ok) {
            ok = false;
            *error = name + " has no " + symbol;
        }
    };
    find(api.globalInit, "curl_global_init");
    find(api.globalCleanup, "curl_global_cleanup");
    find(api.easyInit, "curl_easy_init");
    find(api.setopt, "curl_easy_setopt");
    find(api.perform, "curl_easy_perform");
    find(api.getinfo, "curl_easy_getinfo");
    find(api.easyCleanup, "curl_easy_cleanup");
    find(api.strerror, "curl_easy_strerror");
    find(api.slistAppend, "curl_slist_append");
    find(api.slistFreeAll, "curl_slist_free_all");
    if (!ok) {
        api = {};
        dlclose(lib);
    }
    return ok;
}

// Writes into a string or a file, refusing to grow past the byte cap.
struct Sink {
    // At most one of text and file is set: text for a body kept in memory, file for a download.
    // The sink owns neither.
    std::string* text = nullptr;
    std::FILE* file = nullptr;
    std::size_t written = 0;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    bool Write(const char* data, std::size_t n) {
        // The whole chunk is refused before anything is stored, so with a cap of 100 and 90
        // written, 10 more bytes pass and 11 fail with nothing appended.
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
    // Returning fewer bytes than offered makes libcurl stop with a write error; the sink's flags
    // tell Transfer which reason applies.
    return sink->Write(data, size * count) ? size * count : 0;
}

// Points at the request's cancel flag and the pool's stop flag. Both must outlive the transfer,
// which polls them from the worker.
struct Progress {
    const std::atomic<bool>* cancelled;
    const std::atomic<bool>* stopping;
};

int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* p = static_cast<Progress*>(user);
    // A non-zero return aborts the transfer, so cancelling one request and shutting down the pool
    // take the same way out.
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
    CurlApi curl;            // written once, under curlStart

    static HttpWorker& Get() {
        // Built on first use, so curl_global_init runs in the constructor before any worker
        // exists.
        static HttpWorker worker;
        return worker;
    }

    HttpWorker() = default;

    bool StartCurl() {
        std::call_once(curlStart, [this] {
            const std::string name = LibraryName();
            std::string error;
            if (!LoadCurl(name, curl, &error)) {
                LogError("Http: network requests fail: cannot load " + name + ": " + error);
            } else if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
                LogError("Http: network requests fail: " + name + " did not start");
            } else {
                curlReady = true;
            }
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
        if (curlStarted && curlReady) curl.globalCleanup();
    }

    // Completes a request that never reaches a worker.
    void Reject(const HttpRequestPtr& req, std::string error) {
        // Counted although no worker sees it, because Http::Pump calls Delivered for each finished
        // request, rejected ones too, and the count would otherwise drop below zero.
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
                // Stopping is tested before the queue, so requests still waiting at shutdown are
                // dropped without being finished.
                if (stopping) return;
                req = std::move(queue.front());
                queue.pop_front();
            }
            // The lock is released by now, so a slow transfer does not hold up Submit or the other
            // workers.
            HttpRequest::Result result;
            // Catches a request cancelled while it was queued, before any file or connection is
            // opened.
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
        const CurlApi& api = curl;
        CURL* handle = api.easyInit();
        if (!handle) {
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
                api.easyCleanup(handle);
                r.error = err;
                return r;
            }
            sink.file = dest.file;
        }
        Progress progress{&req.cancelled_, &stopping};
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        auto ms = [](double s) { return static_cast<long>(std::max(0.0, s) * 1000); };

        api.setopt(handle, CURLOPT_URL, req.url_.c_str());
        // Only http and https, redirects included; a library that cannot hold to that is not
        // used (it would follow a redirect to file:// or any other scheme it knows).
        if (api.setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
            api.setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
            api.easyCleanup(handle);
            if (!req.filePath_.empty()) dest.Commit(false);
            r.error = "HTTP client cannot restrict schemes";
            return r;
        }
        const bool post = req.method_ == "POST";
        curl_slist* headers = nullptr;
        if (post) {
            api.setopt(handle, CURLOPT_POST, 1L);
            api.setopt(handle, CURLOPT_POSTFIELDS, req.body_.data());
            api.setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(req.body_.size()));
            const std::string type = "Content-Type: " + req.contentType_;
            headers = api.slistAppend(headers, type.c_str());
            // No "Expect: 100-continue" round trip for larger bodies.
            headers = api.slistAppend(headers, "Expect:");
            api.setopt(handle, CURLOPT_HTTPHEADER, headers);
        } else {
            api.setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
            api.setopt(handle, CURLOPT_MAXREDIRS, 5L);
        }
        api.setopt(handle, CURLOPT_NOSIGNAL, 1L);
        api.setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, ms(req.options_.connectTimeoutSeconds));
        api.setopt(handle, CURLOPT_TIMEOUT_MS, ms(req.options_.timeoutSeconds));
        api.setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
        api.setopt(handle, CURLOPT_USERAGENT, "Jadeloom/0.1");
        api.setopt(handle, CURLOPT_WRITEFUNCTION, WriteCallback);
        api.setopt(handle, CURLOPT_WRITEDATA, &sink);
        api.setopt(handle, CURLOPT_NOPROGRESS, 0L);
        api.setopt(handle, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
        api.setopt(handle, CURLOPT_XFERINFODATA, &progress);
        api.setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);

        CURLcode code = api.perform(handle);
        api.getinfo(handle, CURLINFO_RESPONSE_CODE, &r.status);
        api.easyCleanup(handle);
        api.slistFreeAll(headers);

        if (code == CURLE_ABORTED_BY_CALLBACK) {
            r.error = "cancelled";
        } else if (sink.tooLarge) {
            r.error = "response too large";
        } else if (sink.writeFailed) {
            r.error = "cannot write " + req.filePath_;
        } else if (code != CURLE_OK) {
            r.error = errorBuffer[0] ? errorBuffer : api.strerror(code);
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
    // Swapping empties the list under the lock and lets completions run without it; they may start
    // requests whose rejection takes the same mutex.
    batch.swap(worker.finished);
    return batch;
}

void Delivered() {
    --HttpWorker::Get().pending;
}

int Pending() {
    return HttpWorker::Get().pending.load();
}

void SetClientLibrary(std::string name) {
    std::lock_guard lock(gLibraryMutex);
    gLibrary = std::move(name);
}

}  // namespace http_transport

}  // namespace engine

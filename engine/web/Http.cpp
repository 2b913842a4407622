// The browser build's HTTP transport: requests go through the page's fetch (emscripten_fetch),
// whose callbacks arrive on the main thread; file:// reads come from the program's file system.
// A file the page fetches on demand (the self-promotion pictures) is read once it has come.
// Completions are still delivered by Pump, in finishing order, as in the desktop build.
#include "engine/HttpTransport.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/SafeFile.h"
#include "engine/Scene.h"

namespace engine {
namespace fs = std::filesystem;
using http_transport::LocalPath;
using http_transport::SchemeOf;

namespace {

// True when the file at path is in the program's files; one the page still has to fetch is asked
// for (it holds only its first bytes until then).
bool LocalFileArrived(const std::string& path) {
    const std::string normal = fs::path(path).lexically_normal().string();
    return EM_ASM_INT({ return Module.jlNeedFile ? Module.jlNeedFile(UTF8ToString($0)) : 1; },
                      normal.c_str()) != 0;
}

}  // namespace

// The requests in flight (kept alive until fetch answers), the file reads waiting for the page
// to fetch their file, and the finished ones.
struct HttpWorker {
    std::vector<HttpRequestPtr> finished;
    std::vector<HttpRequestPtr> awaiting;
    // Raised once per request by Submit or Reject and lowered only by Delivered, so it also counts
    // requests that have finished but have not been delivered.
    int pending = 0;

    static HttpWorker& Get() {
        static HttpWorker* worker = new HttpWorker;  // lives as long as the page
        return *worker;
    }

    // The common end of every request. The result is written before the release store, so code
    // that sees finished_ set with an acquire load also sees the whole result. An error drops the
    // text but keeps the status.
    void Finish(const HttpRequestPtr& req, HttpRequest::Result r) {
        if (!r.error.empty()) r.text.clear();
        req->staged_ = std::move(r);
        req->finished_.store(true, std::memory_order_release);
        finished.push_back(req);
    }

    // Counts the request as pending although it is never sent, because it is delivered like the
    // others and Delivered will lower the count.
    void Reject(const HttpRequestPtr& req, const std::string& error) {
        ++pending;
        HttpRequest::Result r;
        r.error = error;
        Finish(req, std::move(r));
    }

    void ReadLocal(const HttpRequestPtr& req) {
        HttpRequest::Result r;
        const std::string path = LocalPath(req->url_);
        if (path.empty()) {
            r.error = "bad file address";
        } else {
            FileError readError = FileError::None;
            auto body = ReadRegularFile(path, req->options_.maxBytes, &readError);
            if (body) {
                r.status = 200;
                if (!req->filePath_.empty())
                    r.error = Store(req->filePath_, *body);
                else
                    r.text = std::move(*body);
            } else if (readError == FileError::Missing || readError == FileError::NotRegular) {
                r.status = 404;
                r.error = "file not found";
            } else {
                r.error =
                    readError == FileError::TooLarge ? "response too large" : "cannot read " + path;
            }
        }
        Finish(req, std::move(r));
    }

    void ReadOrAwait(const HttpRequestPtr& req) {
        const std::string path = LocalPath(req->url_);
        if (!path.empty() && !LocalFileArrived(path))
            awaiting.push_back(req);
        else
            ReadLocal(req);
    }

    // The waiting reads whose file has come (or that were cancelled) finish.
    void CheckAwaiting() {
        if (awaiting.empty()) return;
        std::vector<HttpRequestPtr> still;
        for (HttpRequestPtr& req : awaiting) {
            if (req->cancelled_) {
                HttpRequest::Result r;
                r.error = "cancelled";
                Finish(req, std::move(r));
            } else if (LocalFileArrived(LocalPath(req->url_))) {
                ReadLocal(req);
            } else {
                still.push_back(std::move(req));
            }
        }
        awaiting.swap(still);
    }

    // Writes a downloaded body next to path, then puts it in place: a failure leaves path as it
    // was.
    static std::string Store(const std::string& path, const std::string& body) {
        return WriteFileAtomically(path, body) ? std::string() : "cannot write " + path;
    }

    // Holds a reference to the request while the browser works on it; fetch itself carries only a
    // raw pointer. OnEnd takes the reference over and deletes this object.
    struct InFlight {
        HttpRequestPtr req;
    };

    static void OnEnd(emscripten_fetch_t* fetch) {
        auto* flight = static_cast<InFlight*>(fetch->userData);
        HttpRequestPtr req = std::move(flight->req);
        delete flight;
        HttpRequest::Result r;
        r.status = fetch->status;
        if (req->cancelled_) {
            r.error = "cancelled";
        } else if (fetch->status == 0) {
            r.error = "could not connect";
        } else if (fetch->numBytes > req->options_.maxBytes) {
            r.error = "response too large";
        } else if (fetch->status < 200 || fetch->status >= 300) {
            r.error = "HTTP " + std::to_string(fetch->status);
        } else {
            std::string body(fetch->data, static_cast<size_t>(fetch->numBytes));
            if (!req->filePath_.empty())
                r.error = Store(req->filePath_, body);
            else
                r.text = std::move(body);
        }
        emscripten_fetch_close(fetch);
        Get().Finish(req, std::move(r));
        // A sleeping loop delivers the answer at once.
        EM_ASM({
            if (Module.jlWake) Module.jlWake();
        });
    }

    void Submit(const HttpRequestPtr& req) {
        ++pending;
        const std::string scheme = SchemeOf(req->url_);
        if (scheme == "file") {
            if (req->method_ == "POST") {
                HttpRequest::Result r;
                r.error = "POST needs an http or https address";
                Finish(req, std::move(r));
            } else {
                ReadOrAwait(req);
            }
            return;
        }
        if (scheme != "http" && scheme != "https") {
            HttpRequest::Result r;
            r.error = "unsupported address";
            Finish(req, std::move(r));
            return;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, req->method_.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(req->options_.timeoutSeconds * 1000);
        const char* headers[] = {"Content-Type", req->contentType_.c_str(), nullptr};
        if (req->method_ == "POST") {
            attr.requestHeaders = headers;
            attr.requestData = req->body_.data();
            attr.requestDataSize = req->body_.size();
        }
        attr.onsuccess = OnEnd;
        attr.onerror = OnEnd;
        attr.userData = new InFlight{req};
        emscripten_fetch(&attr, req->url_.c_str());
    }
};

namespace http_transport {

void Submit(const HttpRequestPtr& req) {
    HttpWorker::Get().Submit(req);
}

void Reject(const HttpRequestPtr& req, std::string error) {
    HttpWorker::Get().Reject(req, error);
}

std::vector<HttpRequestPtr> TakeFinished() {
    HttpWorker::Get().CheckAwaiting();
    std::vector<HttpRequestPtr> batch;
    batch.swap(HttpWorker::Get().finished);
    return batch;
}

// Call once for each request taken from TakeFinished; otherwise Pending stays above zero.
void Delivered() {
    --HttpWorker::Get().pending;
}

int Pending() {
    return HttpWorker::Get().pending;
}

}  // namespace http_transport

}  // namespace engine

// HTTP requests: the calls the game makes, their results and their delivery on the main thread.
// The transfers themselves are each build's transport (HttpTransport.h).
#include "engine/Http.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/HttpTransport.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// The address without its query and fragment, for log lines (queries may carry tokens).
std::string ForLog(const std::string& url) {
    return url.substr(0, std::min(url.find('?'), url.find('#')));
}
}  // namespace

namespace http_transport {

std::string SchemeOf(const std::string& url) {
    auto sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return {};
    std::string scheme = url.substr(0, sep);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

std::string LocalPath(const std::string& url) {
    std::string rest = url.substr(7);  // after "file://"
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    if (rest.empty() || rest.front() != '/') return {};
    return rest;
}

}  // namespace http_transport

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

HttpRequestPtr Http::Start(std::string url, std::string path, HttpOptions options,
                           Completion onDone) {
    auto req = std::make_shared<HttpRequest>(std::move(url), std::move(path), options);
    req->onDone_ = std::move(onDone);
    http_transport::Submit(req);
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
        http_transport::Reject(req, "no destination file");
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
    http_transport::Submit(req);
    return req;
}

int Http::Pump() {
    std::vector<HttpRequestPtr> batch = http_transport::TakeFinished();
    for (auto& req : batch) {
        req->Publish();
        http_transport::Delivered();
        // Completions may start new requests; they land in the next Pump.
        if (auto fn = std::move(req->onDone_)) fn(*req);
    }
    return static_cast<int>(batch.size());
}

int Http::AttachTo(Scene& scene) {
    return scene.AddSystem(SystemPhase::Input, [] { Pump(); });
}

int Http::PendingCount() {
    return http_transport::Pending();
}

}  // namespace engine

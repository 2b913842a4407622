// HTTP GET of text or of a file, and POST of a body, on worker threads, with completions delivered
// on the main thread.
//
//   auto req = engine::Http::Get("https://example.org/conf.json");
//   engine::WaitUntil done{[req] { return req->Done(); }};
//   co_await done;
//   if (req->Ok()) Use(req->Text());
//
// (The awaitable is named on purpose: GCC 12 destroys a temporary awaitable whose predicate
// captures a shared_ptr twice, so `co_await engine::WaitUntil{[req] {...}}` crashes.)
//
// Accepted schemes: http, https and file ("file://" + an absolute path, read from disk as is).
// Anything else completes at once with an error. Redirects are followed only to http and https,
// and never for a POST (a redirected POST would silently turn into a GET).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class Scene;

struct HttpOptions {
    double connectTimeoutSeconds = 10;
    double timeoutSeconds = 30;        // the whole transfer
    std::size_t maxBytes = 64u << 20;  // larger responses fail with "response too large"
};

// One request. Its result fields are published on the main thread: read them there, after Done().
class HttpRequest {
public:
    const std::string& Url() const { return url_; }
    // "GET" or "POST".
    const std::string& Method() const { return method_; }
    // Finished (successfully or not). Main thread only.
    bool Done() const;
    // Finished with a 2xx status (file reads report 200) and, for a file download, the file
    // written.
    bool Ok() const { return Done() && error_.empty(); }
    // Empty on success; else the reason ("HTTP 404", a transport error, "file not found", ...).
    const std::string& Error() const { return error_; }
    // The HTTP status; 200 for a file read, 404 for a missing file, 0 when none was received.
    long Status() const { return status_; }
    // The response body (empty for a file download).
    const std::string& Text() const { return text_; }
    // The destination of a file download ("" for a text request).
    const std::string& FilePath() const { return filePath_; }
    // Asks the worker to give up; the request then completes with the error "cancelled".
    void Cancel() { cancelled_ = true; }

    // Built by Http only.
    HttpRequest(std::string url, std::string filePath, HttpOptions options);

private:
    friend class Http;
    friend struct HttpWorker;
    struct Result {
        std::string error, text;
        long status = 0;
    };
    // Moves the worker's result into the visible fields, once.
    void Publish() const;

    std::string url_, filePath_;
    std::string method_ = "GET";
    std::string body_, contentType_;  // POST only
    HttpOptions options_;
    std::function<void(HttpRequest&)> onDone_;
    std::atomic<bool> finished_{false};  // set by the worker after staged_ is complete
    std::atomic<bool> cancelled_{false};
    mutable Result staged_;  // written by the worker, then moved out once by Publish
    mutable std::once_flag publishOnce_;
    mutable bool done_ = false;
    mutable std::string error_, text_;
    mutable long status_ = 0;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class Http {
public:
    using Completion = std::function<void(HttpRequest&)>;

    // GET of a text (or any body) into Text().
    static HttpRequestPtr Get(std::string url, HttpOptions options = {}, Completion onDone = {});
    // GET into the file at path. The body goes to path + ".part" first and replaces path only after
    // a complete 2xx response, so a failed download leaves an existing file untouched.
    static HttpRequestPtr GetFile(std::string url, std::string path, HttpOptions options = {},
                                  Completion onDone = {});
    // POST of body (sent as is, with the given Content-Type) to an http or https address; the
    // response body goes to Text(). A file:// address is refused.
    static HttpRequestPtr Post(std::string url, std::string body, std::string contentType,
                               HttpOptions options = {}, Completion onDone = {});

    // Main thread: publishes every finished request and runs its completion, in finishing order.
    // Returns how many were delivered. Done() works without it; completions need it.
    static int Pump();
    // Adds an Input-phase system to scene that calls Pump every frame; returns the system id.
    static int AttachTo(Scene& scene);
    // Requests started and not yet delivered by Pump.
    static int PendingCount();

private:
    static HttpRequestPtr Start(std::string url, std::string path, HttpOptions options,
                                Completion onDone);
};

}  // namespace engine

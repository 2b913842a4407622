// HTTP requests against a tiny loopback server started by the test, and file:// reads.
#include "engine/Http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/HttpTransport.h"
#include "engine/LogCapture.h"
#include "engine/TestHost.h"

namespace fs = std::filesystem;
using engine::Http;
using engine::HttpRequestPtr;

namespace {

// Serves canned responses on 127.0.0.1, one connection at a time, for at most maxConnections
// connections or until destroyed. Paths it does not know get a 404.
class LoopbackServer {
public:
    // One canned answer; Handle adds the Content-Length and Connection headers itself, so head
    // needs only the status line and extras such as Location.
    struct Reply {
        std::string head;  // status line and headers, without the blank line
        std::string body;
        // Waited out in steps of 10 ms before the answer is sent, so 1500 means 150 short sleeps.
        int delayMs = 0;
    };

    // The socket is bound and listening before the thread starts, so a request made right after
    // construction waits in the backlog instead of being refused. When bind or listen fails, no
    // thread is started and port_ stays 0.
    explicit LoopbackServer(std::map<std::string, Reply> routes, int maxConnections = 16)
        : routes_(std::move(routes)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so test runs side by side do not collide;
        // getsockname below reads back which one it chose.
        addr.sin_port = 0;
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 8) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, maxConnections] { Serve(maxConnections); });
    }
    // The order matters: the flag ends the loops in Serve and Handle, the join waits until the
    // thread no longer uses listen_, and only then is the socket closed.
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    // The last request received, head and body.
    std::string LastRequest() const {
        // The server thread writes lastRequest_ while the test thread may read it, so both sides
        // take the lock and the caller gets a copy.
        std::lock_guard lock(mutex_);
        return lastRequest_;
    }

private:
    void Serve(int maxConnections) {
        // Only accepted connections count towards the limit; a poll that times out leaves served
        // as it is.
        for (int served = 0; served < maxConnections && !stop_;) {
            pollfd p{listen_, POLLIN, 0};
            // The 50 ms limit lets the loop look at stop_ again; a bare accept would block the
            // destructor's join when no client comes.
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            ++served;
            Handle(fd);
            ::close(fd);
        }
    }
    void Handle(int fd) {
        std::string request;
        char buf[1024];
        // The head can arrive in several pieces, and the last piece can already hold the start of
        // the body. Reading goes on until the blank line, or stops once 16384 bytes have come in.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd p{fd, POLLIN, 0};
            // A client silent for two seconds is given up: the connection is closed without an
            // answer and lastRequest_ keeps its earlier value.
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // The path lies between the first two spaces. In "POST /collect HTTP/1.1" they are at 4
        // and 13, so substr(5, 8) gives "/collect".
        auto sp1 = request.find(' ');
        auto sp2 = request.find(' ', sp1 + 1);
        std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        // A body announced by Content-Length is read in full.
        const auto headEnd = request.find("\r\n\r\n") + 4;
        // Stays 0 when no length is announced, as with a plain GET, so the body loop below is
        // skipped.
        std::size_t length = 0;
        // The check against headEnd keeps the same words inside a body from being taken for the
        // header. The header name with its colon and space is 16 characters long, and stoul stops
        // at the line end after the digits.
        if (auto at = request.find("Content-Length: "); at != std::string::npos && at < headEnd)
            length = std::stoul(request.substr(at + 16));
        // Body bytes that came in with the head already count. A 40000-byte body needs many
        // rounds, as each one takes at most 1024 bytes.
        while (request.size() < headEnd + length) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        {
            // Stored before the answer is sent, so a test that has seen its request succeed finds
            // that same request in LastRequest.
            std::lock_guard lock(mutex_);
            lastRequest_ = request;
        }
        auto it = routes_.find(path);
        Reply reply = it != routes_.end() ? it->second : Reply{"HTTP/1.1 404 Not Found", "nope"};
        // "<echo>" is a marker, not a body to send: the client gets back the body it sent, which
        // lets a test compare the two.
        if (reply.body == "<echo>") reply.body = request.substr(headEnd);
        // Sleeping in short steps lets the destructor cut a long delay off instead of waiting for
        // all of it.
        for (int waited = 0; waited < reply.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The length is taken from the final body, after any echo. "Connection: close" matches
        // Serve, which handles one request per connection and then closes it.
        std::string out = reply.head + "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + reply.body;
        ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    }

    // Not changed after construction, so the server thread reads it without the lock.
    std::map<std::string, Reply> routes_;
    mutable std::mutex mutex_;
    std::string lastRequest_;
    int listen_ = -1;
    int port_ = 0;
    // Atomic because the test thread sets it while the server thread polls it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Pumps completions until the request is done, for at most five real seconds.
bool WaitDone(const HttpRequestPtr& req) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!req->Done()) {
        // Giving up returns false and leaves the request as it is; callers assert on the result so
        // that a stuck request fails the test instead of hanging it.
        if (std::chrono::steady_clock::now() > end) return false;
        Http::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The request can become done after the loop's last Pump, or before the loop runs at all, so
    // one more Pump delivers a completion that is still waiting.
    Http::Pump();
    return true;
}

// A folder of its own for each instance, removed with its contents at the end. The process id
// separates test processes running at once, and the counter separates instances within one
// process.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("jl_http_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Only builds the path; neither the file nor a folder within name is created.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// The temporary stream is closed at the end of the statement, so the whole text is in the file on
// return. The parent folder must exist, because the stream does not create it and a failed open is
// not reported.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
// A file that cannot be opened reads as "", the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

LoopbackServer::Reply Ok(std::string body) {
    return {"HTTP/1.1 200 OK", std::move(body)};
}

}  // namespace

TEST(HttpTest, TextGetCompletesOnTheMainThread) {
    LoopbackServer server({{"/hello", Ok("hello world")}});
    const auto mainThread = std::this_thread::get_id();
    std::thread::id completionThread;
    int completions = 0;
    // The callback records its thread and counts its calls, so the checks below can show that it
    // ran once, on the thread that pumps.
    auto req = Http::Get(server.Url("/hello"), {}, [&](engine::HttpRequest& r) {
        completionThread = std::this_thread::get_id();
        ++completions;
        EXPECT_TRUE(r.Done());
    });
    ASSERT_TRUE(WaitDone(req));
    EXPECT_TRUE(req->Ok()) << req->Error();
    EXPECT_EQ(req->Status(), 200);
    EXPECT_EQ(req->Text(), "hello world");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completionThread, mainThread);
    EXPECT_EQ(Http::Pump(), 0);  // delivered once only
    EXPECT_EQ(completions, 1);
}

TEST(HttpTest, FailuresReportTheirReason) {
    LoopbackServer server({
        {"/slow", {"HTTP/1.1 200 OK", "late", 1500}},
        {"/to-file", {"HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname", ""}},
        {"/big", Ok(std::string(5000, 'x'))},
    });
    // The 0.3 second limit runs out well before the 1.5 second delay of /slow, and the 1000-byte
    // limit is below the 5000 bytes of /big.
    engine::HttpOptions quick;
    quick.timeoutSeconds = 0.3;
    engine::HttpOptions small;
    small.maxBytes = 1000;
    struct Case {
        std::string url;
        engine::HttpOptions options;
        std::string error;  // exact, or "" for "some transport error"
        // 0 where no HTTP response came in. /big still has 200, because its status line arrived
        // before the body broke the limit.
        long status;
    };
    const Case cases[] = {
        {server.Url("/missing"), {}, "HTTP 404", 404},
        {"ftp://127.0.0.1/x", {}, "unsupported URL scheme", 0},
        {"javascript:alert(1)", {}, "unsupported URL scheme", 0},
        {"/etc/hostname", {}, "unsupported URL scheme", 0},
        {server.Url("/slow"), quick, "", 0},
        {server.Url("/to-file"), {}, "", 302},  // a redirect to file:// is not followed
        {server.Url("/big"), small, "response too large", 200},
        {"http://127.0.0.1:1/refused", {}, "", 0},
    };
    for (const auto& c : cases) {
        auto req = Http::Get(c.url, c.options);
        ASSERT_TRUE(WaitDone(req)) << c.url;
        EXPECT_FALSE(req->Ok()) << c.url;
        if (!c.error.empty()) {
            EXPECT_EQ(req->Error(), c.error) << c.url;
        } else {
            EXPECT_FALSE(req->Error().empty()) << c.url;
        }
        EXPECT_EQ(req->Status(), c.status) << c.url;
        // A failed request exposes no body, even for the 404, where the server did send "nope".
        EXPECT_TRUE(req->Text().empty()) << c.url;
    }
}

TEST(HttpTest, PostSendsItsBodyAndType) {
    LoopbackServer server(
        {{"/collect", Ok("<echo>")},
         {"/moved", {"HTTP/1.1 307 Temporary Redirect\r\nLocation: /collect", ""}},
         {"/down", {"HTTP/1.1 503 Service Unavailable", "busy"}}});
    const std::string body(40000, 'e');  // large enough for a multi-packet body
    // The line break inside the type must not start a new header. The checks below expect a space
    // in place of each of its two characters, which keeps it all on one Content-Type line.
    auto req = Http::Post(server.Url("/collect"), body, "application/json\r\nX-Evil: 1");
    ASSERT_TRUE(WaitDone(req));
    EXPECT_TRUE(req->Ok()) << req->Error();
    EXPECT_EQ(req->Method(), "POST");
    EXPECT_EQ(req->Text(), body);
    const std::string head = server.LastRequest().substr(0, 300);
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(head.rfind("POST /collect HTTP/1.1", 0), 0u) << head;
    EXPECT_NE(head.find("Content-Type: application/json  X-Evil: 1"), std::string::npos) << head;
    EXPECT_EQ(head.find("\r\nX-Evil"), std::string::npos);

    struct Case {
        std::string url, error;
        long status;
    };
    // /moved points to /collect, which would answer 200, so a status of 307 shows that the
    // redirect was not taken.
    const Case cases[] = {
        {server.Url("/down"), "HTTP 503", 503},
        {server.Url("/moved"), "HTTP 307", 307},  // a POST is never redirected
        {"file:///tmp/x", "unsupported URL scheme", 0},
    };
    for (const auto& c : cases) {
        auto failed = Http::Post(c.url, "{}", "application/json");
        ASSERT_TRUE(WaitDone(failed)) << c.url;
        EXPECT_EQ(failed->Error(), c.error) << c.url;
        EXPECT_EQ(failed->Status(), c.status) << c.url;
    }
}

TEST(HttpTest, FileDownloadReplacesTheFileOnlyOnSuccess) {
    LoopbackServer server({{"/pic", Ok("PNGDATA")}});
    TempDir dir;
    const std::string target = dir.File("cache/ab12.png");  // the folder is made on demand

    auto ok = Http::GetFile(server.Url("/pic"), target);
    ASSERT_TRUE(WaitDone(ok));
    EXPECT_TRUE(ok->Ok()) << ok->Error();
    EXPECT_EQ(ok->FilePath(), target);
    EXPECT_TRUE(ok->Text().empty());
    EXPECT_EQ(ReadFile(target), "PNGDATA");

    // Known old content: the server has no /gone route and answers 404 with the body "nope", and
    // neither that body nor an empty file may replace "OLD".
    WriteFile(target, "OLD");
    auto failed = Http::GetFile(server.Url("/gone"), target);
    ASSERT_TRUE(WaitDone(failed));
    EXPECT_EQ(failed->Error(), "HTTP 404");
    EXPECT_EQ(ReadFile(target), "OLD");
    EXPECT_FALSE(fs::exists(target + ".part"));

    // The URL itself would succeed, so the error comes from the empty destination alone.
    auto noPath = Http::GetFile(server.Url("/pic"), "");
    ASSERT_TRUE(WaitDone(noPath));
    EXPECT_EQ(noPath->Error(), "no destination file");
}

TEST(HttpTest, FileUrlsReadLocalFiles) {
    TempDir dir;
    const std::string source = dir.File("my picture.png");  // spaces are taken as they are
    // The length is given because the text holds a zero byte, at which a plain C string would end;
    // 6 covers all the bytes up to the final \1.
    WriteFile(source, std::string("\x89PNG\0\1", 6));

    auto text = Http::Get("file://" + source);
    ASSERT_TRUE(WaitDone(text));
    EXPECT_TRUE(text->Ok()) << text->Error();
    EXPECT_EQ(text->Status(), 200);
    EXPECT_EQ(text->Text(), std::string("\x89PNG\0\1", 6));

    // source starts with a slash, so "localhost" stands in the host's place and the path after it
    // is unchanged.
    auto viaLocalhost = Http::Get("file://localhost" + source);
    ASSERT_TRUE(WaitDone(viaLocalhost));
    EXPECT_TRUE(viaLocalhost->Ok());

    auto copy = Http::GetFile("file://" + source, dir.File("copy.png"));
    ASSERT_TRUE(WaitDone(copy));
    EXPECT_TRUE(copy->Ok());
    EXPECT_EQ(ReadFile(dir.File("copy.png")), text->Text());

    auto missing = Http::Get("file://" + dir.File("absent.png"));
    ASSERT_TRUE(WaitDone(missing));
    // Local reads borrow HTTP status numbers, 200 above and 404 here, but have error texts of
    // their own.
    EXPECT_EQ(missing->Status(), 404);
    EXPECT_EQ(missing->Error(), "file not found");

    // With only two slashes, "relative" stands where the host belongs, so this does not name a
    // local file.
    auto relative = Http::Get("file://relative/path.png");
    ASSERT_TRUE(WaitDone(relative));
    EXPECT_EQ(relative->Error(), "malformed file URL");
}

// Whether the HTTP client library is mapped into this process.
bool ClientLibraryMapped() {
    // On Linux this lists each file mapped into the process, including shared libraries loaded
    // while it runs.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl") != std::string::npos) return true;
    return false;
}

// The checks of ClientLibraryIsLoadedOnlyByTheFirstNetworkRequest, run in a fresh process (the
// library, once loaded, stays for the program's life); returns what went wrong, "" when nothing.
std::string ClientLibraryChecks() {
    TempDir dir;
    const std::string source = dir.File("local.txt");
    WriteFile(source, "local");
    auto local = Http::Get("file://" + source);
    if (!WaitDone(local) || local->Text() != "local") return "file read failed";
    // Must come before the first network request, since the library stays mapped once it is
    // loaded. The file read above shows that local URLs do without it.
    if (ClientLibraryMapped()) return "libcurl mapped before any network request";

    LoopbackServer server({{"/hello", Ok("hello")}});
    auto online = Http::Get(server.Url("/hello"));
    if (!WaitDone(online) || online->Text() != "hello") return "network GET failed";
    if (!ClientLibraryMapped()) return "libcurl not mapped after a network request";
    return "";
}

std::string MissingClientLibraryChecks() {
    engine::LogCapture log;
    // Set before any request is made, so that the first network request already looks for a name
    // that does not exist.
    engine::http_transport::SetClientLibrary("libjadeloom-absent-client.so.9");
    LoopbackServer server({{"/hello", Ok("hello")}});
    // A GET and then a POST: both must fail with the same reason, and the second must add no
    // further log line.
    for (int i = 0; i < 2; ++i) {
        auto req = i == 0 ? Http::Get(server.Url("/hello"))
                          : Http::Post(server.Url("/hello"), "{}", "application/json");
        if (!WaitDone(req)) return "request never finished";
        if (req->Ok() || req->Error() != "HTTP client unavailable" || req->Status() != 0)
            return "request " + std::to_string(i) + " ended with '" + req->Error() + "'";
    }
    const std::string line =
        "Http: network requests fail: cannot load libjadeloom-absent-client.so.9";
    int lines = 0;
    for (const auto& l : log.lines) lines += l.find(line) != std::string::npos ? 1 : 0;
    if (lines != 1) return "expected one log line '" + line + "', got:\n" + log.All();
    TempDir dir;
    WriteFile(dir.File("local.txt"), "local");
    auto local = Http::Get("file://" + dir.File("local.txt"));
    if (!WaitDone(local) || local->Text() != "local") return "file read failed without libcurl";
    return "";
}

// Ends the child process of a death test, with the problem on stderr and 1 as exit code, or 0 when
// there is none. _Exit skips static destructors and exit handlers and need not flush streams,
// hence the fflush.
void ExitWith(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "%s\n", problem.c_str());
    std::fflush(stderr);
    std::_Exit(problem.empty() ? 0 : 1);
}

TEST(HttpTest, ClientLibraryIsLoadedOnlyByTheFirstNetworkRequest) {
    // In this style the child runs the test program afresh instead of only forking, so a library
    // loaded by an earlier test is not already mapped there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWith(ClientLibraryChecks()), testing::ExitedWithCode(0), "");
}

// Without the library the game runs on: network requests fail with a reason, one log line says
// why, and local files are still read.
TEST(HttpTest, AMissingClientLibraryFailsNetworkRequestsNotTheGame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWith(MissingClientLibraryChecks()), testing::ExitedWithCode(0), "");
}

// A FIFO left at a download's temporary name held the worker (and the download) for ever.
TEST(HttpTest, AFifoAtADownloadsPartFileIsReplacedNotWaitedOn) {
    TempDir dir;
    const std::string source = dir.File("picture.png");
    WriteFile(source, "PNGDATA");
    const std::string target = dir.File("cache/picture.png");
    fs::create_directories(dir.File("cache"));
    ::mkfifo((target + ".part").c_str(), 0644);
    auto copy = Http::GetFile("file://" + source, target);
    // Kept rather than asserted at once, because a failed assertion would return before the FIFO
    // is opened below and leave the worker stuck.
    const bool done = WaitDone(copy);
    // Frees a worker stuck on the FIFO, so that a failing run still ends.
    if (const int fd = ::open((target + ".part").c_str(), O_RDWR | O_NONBLOCK); fd >= 0)
        ::close(fd);
    ASSERT_TRUE(done);
    EXPECT_TRUE(copy->Ok()) << copy->Error();
    EXPECT_EQ(ReadFile(target), "PNGDATA");
}

TEST(HttpTest, CancelStopsATransferInFlight) {
    LoopbackServer server({{"/slow", {"HTTP/1.1 200 OK", "late", 3000}}});
    auto req = Http::Get(server.Url("/slow"));
    // Gives the transfer time to start, so that Cancel meets a request already waiting for its
    // answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    req->Cancel();
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitDone(req));
    EXPECT_EQ(req->Error(), "cancelled");
    // The server holds its answer back for 3 seconds, so finishing in under 2 shows that the
    // cancel ended the request, not the reply.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

namespace {
// Makes a request from a coroutine: Start begins the routine, which is suspended until the request
// is done and then keeps its text. url must be set before Start runs.
class Fetcher : public engine::Behaviour {
public:
    std::string url;
    std::string result;
    bool finished = false;
    void Start() override { StartRoutine(Fetch()); }
    engine::Routine Fetch() {
        auto r = Http::Get(url);
        // Named rather than a temporary: GCC 12 destroys a temporary awaitable with a capturing
        // predicate twice.
        engine::WaitUntil wait{[r] { return r->Done(); }};
        co_await wait;
        result = r->Text();
        // Set after result, so whoever sees finished as true can read the text.
        finished = true;
    }
};
}  // namespace

TEST(HttpTest, RoutineWaitsForTheRequest) {
    LoopbackServer server({{"/conf", Ok("{\"a\":1}")}});
    engine::TestHost host;
    // The loop below never calls Http::Pump itself, unlike WaitDone; it only steps the host, so
    // the request has to complete through the scene.
    Http::AttachTo(host.scene());
    auto* fetcher = engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/conf");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Bounded by real time, since the answer comes over a real socket; the short sleep keeps the
    // loop from spinning while it waits.
    while (!fetcher->finished && std::chrono::steady_clock::now() < end) {
        host.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(fetcher->finished);
    EXPECT_EQ(fetcher->result, "{\"a\":1}");
}

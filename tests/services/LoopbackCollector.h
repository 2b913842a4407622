// A small analytics collector on 127.0.0.1 for tests: takes POSTed batches
// {"batch": id, "events": [...]}, keeps each batch id once, and can be told to fail requests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// One background thread accepts and answers connections one after the other, while the test thread
// sets failures and reads results. The mutex guards failures_, ids_ and events_, and the other
// values shared while running are atomics. The socket and the port are set before the thread
// starts.
class LoopbackCollector {
public:
    enum class Failure {
        Status503,   // refuse before taking the batch
        TakeThen500  // take the batch, then answer 500 (an answer the client cannot trust)
    };

    LoopbackCollector() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which makes the system pick a free one, so tests running at the same
        // time do not compete for a fixed port. The number chosen is read back with getsockname.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // The thread starts last, once the socket is listening and the port is known.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackCollector() {
        // The order matters: set the flag, wait for the thread, then close. Closing first would
        // leave the thread polling a descriptor that is closed or already reused.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

    // The next requests fail, in this order.
    void FailNext(std::vector<Failure> failures) {
        std::lock_guard lock(mutex_);
        failures_.insert(failures_.end(), failures.begin(), failures.end());
    }
    // Every later request answers this status without taking the batch (0: normal service).
    void AnswerAlways(int status) { always_ = status; }

    // Refused requests count too. The number rises once a request has been read in full and before
    // its answer is sent.
    int requests() const { return requests_; }
    // Every event taken, in arrival order, batches counted once.
    std::vector<nlohmann::json> Events() const {
        // The list is returned as a copy, so the caller can walk through it without the lock while
        // the thread goes on adding events.
        std::lock_guard lock(mutex_);
        return events_;
    }
    int batchesTaken() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(ids_.size());
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The 20 ms limit lets an idle thread notice stop_ soon after the destructor sets it.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            Handle(fd);
            ::close(fd);
        }
    }

    // Appends whatever one receive call delivers, which may be only part of a request. Two seconds
    // of silence, a closed connection or an error give false, and Handle then gives up without an
    // answer or a count.
    bool Read(int fd, std::string& into) {
        char buf[4096];
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return false;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        into.append(buf, static_cast<size_t>(n));
        return true;
    }

    void Reply(int fd, int status, const std::string& body) {
        // Each connection carries one request, since Serve closes it afterwards, and the header
        // tells the client so. When sending, MSG_NOSIGNAL keeps a client that has already gone
        // from ending the test program with SIGPIPE.
        std::string out = "HTTP/1.1 " + std::to_string(status) +
                          " X\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
        ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    }

    void Handle(int fd) {
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos)
            if (!Read(fd, request)) return;
        const auto headEnd = request.find("\r\n\r\n") + 4;
        std::size_t length = 0;
        // The header must lie before headEnd, so the same words in the body are not mistaken for
        // it. The 16 skips "Content-Length: " and stoul stops at the line end. Without the header
        // the body counts as empty.
        if (auto at = request.find("Content-Length: "); at != std::string::npos && at < headEnd)
            length = std::stoul(request.substr(at + 16));
        while (request.size() < headEnd + length)
            if (!Read(fd, request)) return;
        ++requests_;
        if (request.rfind("POST /collect ", 0) != 0) return Reply(fd, 404, "");
        // A fixed answer comes before the planned failures, so it uses none of them up.
        if (always_ != 0) return Reply(fd, always_, "");
        std::optional<Failure> failure;
        {
            std::lock_guard lock(mutex_);
            if (!failures_.empty()) {
                failure = failures_.front();
                failures_.erase(failures_.begin());
            }
        }
        // An empty optional equals no failure value, so without a planned failure this test and
        // the one at the end are both false.
        if (failure == Failure::Status503) return Reply(fd, 503, "busy");
        // With exceptions switched off, bad JSON gives a discarded value and a 400 answer. An
        // exception leaving this thread would end the whole test program.
        auto batch = nlohmann::json::parse(request.substr(headEnd), nullptr, false);
        if (batch.is_discarded() || !batch.contains("batch") || !batch.contains("events"))
            return Reply(fd, 400, "bad batch");
        {
            // The insert reports true only for a new id. When a batch is repeated after a lost
            // answer it gets 200 but adds no events a second time.
            std::lock_guard lock(mutex_);
            if (ids_.insert(batch["batch"].get<std::string>()).second)
                for (const auto& e : batch["events"]) events_.push_back(e);
        }
        // The events are stored before the answer goes out, so a client that has seen 200 can rely
        // on Events() holding them.
        Reply(fd, failure == Failure::TakeThen500 ? 500 : 200, "{\"ok\":true}");
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> always_{0};
    mutable std::mutex mutex_;
    std::vector<Failure> failures_;
    std::set<std::string> ids_;
    std::vector<nlohmann::json> events_;
    std::thread thread_;
};

}  // namespace testing_support

// A tiny HTTP server on 127.0.0.1 for the configuration clients' tests: canned answers by path,
// changeable while it runs, and a count of the requests it answered.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/TestHost.h"

namespace testnet {

// Listens on a loopback port the system picks and answers connections one at a time on its own
// thread until it is destroyed. The test thread sets answers with Route, builds addresses with Url
// and reads the request count. The serving thread looks the path up in the same map, so mutex_
// guards the map, while the counter and the stop flag are atomic. A changed route applies from the
// next lookup on, and a path without a route gets a 404.
class LoopbackServer {
public:
    struct Reply {
        std::string head = "HTTP/1.1 200 OK";  // status line and headers, no blank line
        std::string body;
        int delayMs = 0;
    };

    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The port in addr is still zero here, so bind takes any free one and getsockname below
        // reads back which. If either call fails, no thread is started and port_ stays 0.
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The flag must be set before the join, or Serve would never leave its loop. The socket is
        // closed last because Serve polls it until then.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Route(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(reply);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_.load(); }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // Waiting at most 20 ms lets the loop look at stop_ again even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            Handle(fd);
            ::close(fd);
        }
    }
    void Handle(int fd) {
        std::string request;
        char buf[1024];
        // Reads up to the blank line that ends the headers, in as many pieces as they arrive. A
        // client that closes or stays silent for two seconds gets no answer and is not counted.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        const auto sp1 = request.find(' ');
        const auto sp2 = request.find(' ', sp1 + 1);
        // For "GET /rc HTTP/1.1" the spaces are at 3 and 7, so this takes 3 characters from 4:
        // "/rc". A query string would be part of the path and of the lookup.
        const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        Reply reply{"HTTP/1.1 404 Not Found", "nope", 0};
        {
            std::lock_guard lock(mutex_);
            if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
        }
        // Counted before the delay and the send, so a client that has its answer is already in the
        // count. 404 answers count too.
        ++requests_;
        // Sleeps in 10 ms steps so that a long delay does not hold up the destructor.
        for (int waited = 0; waited < reply.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // MSG_NOSIGNAL below matters when the client has given up during the delay: without it the
        // send could end the test process with SIGPIPE.
        const std::string out = reply.head +
                                "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                "\r\nConnection: close\r\n\r\n" + reply.body;
        ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    }

    std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// Steps frames of dt (with a little real time between, for the HTTP workers) until pred holds or
// realSeconds pass; returns whether it held. A small dt keeps game-time waits from running out
// while the network answers.
inline bool StepUntilReal(engine::TestHost& host, const std::function<bool()>& pred,
                          double realSeconds = 5, double dt = engine::TestHost::kFrame) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(realSeconds * 1000));
    // The condition is tested before the clock, so one that already holds returns true without a
    // step.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        host.Step(1, dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testnet

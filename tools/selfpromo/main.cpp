// jadeloom-selfpromo-server: serves the self-promotion campaigns (configuration, icons,
// pictures) over HTTP on the loopback address, for trying real downloads in the game.
//
//   jadeloom-selfpromo-server [--root DIR] [--port N] [--delay-ms N] [--fail-first N]
//
// The game fetches from it when its SDK settings name it: "selfAdServerUrl":
// "http://127.0.0.1:PORT/" (through --sdk-settings FILE). --delay-ms slows every answer down and
// --fail-first answers the first N requests with 503, to watch the downloader retry.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <httplib.h>

namespace {

httplib::Server* gServer = nullptr;

void Stop(int) {
    if (gServer != nullptr) gServer->stop();
}

int Usage() {
    std::fprintf(stderr,
                 "usage: jadeloom-selfpromo-server [--root DIR] [--port N] [--delay-ms N] "
                 "[--fail-first N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = JL_SELFPROMO_DIR;
    int port = 8642, delayMs = 0, failFirst = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--root") {
            root = value;
        } else if (arg == "--port") {
            port = std::atoi(value.c_str());
        } else if (arg == "--delay-ms") {
            delayMs = std::atoi(value.c_str());
        } else if (arg == "--fail-first") {
            failFirst = std::atoi(value.c_str());
        } else {
            return Usage();
        }
    }
    if (port <= 0 || port > 65535) return Usage();

    httplib::Server server;
    gServer = &server;
    // Only the folder's files, read-only; the library refuses paths that climb out of it.
    if (!server.set_mount_point("/", root)) {
        std::fprintf(stderr, "jadeloom-selfpromo-server: %s is not a folder\n", root.c_str());
        return 1;
    }
    std::atomic<int> seen{0};
    server.set_pre_routing_handler([&](const httplib::Request&, httplib::Response& res) {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        if (seen.fetch_add(1) < failFirst) {
            res.status = 503;
            res.set_content("try again", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::printf("%s %s -> %d (%zu bytes)\n", req.method.c_str(), req.path.c_str(), res.status,
                    res.body.size());
        std::fflush(stdout);
    });
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    std::printf("serving %s on http://127.0.0.1:%d/\n", root.c_str(), port);
    std::fflush(stdout);
    if (!server.listen("127.0.0.1", port)) {
        std::fprintf(stderr, "jadeloom-selfpromo-server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    return 0;
}

// The desktop announcer: speech through speech-dispatcher (libspeechd).
//
// The browser build compiles every engine file; it announces through its page instead.
#ifndef __EMSCRIPTEN__

#include <libspeechd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/Announcer.h"
#include "engine/Log.h"

namespace engine {

namespace {

class SpeechAnnouncer final : public Announcer {
public:
    ~SpeechAnnouncer() override {
        if (connection_ != nullptr) spd_close(connection_);
    }

    void Announce(std::string_view text, Politeness politeness) override {
        if (!Connect()) return;
        // Assertive speech interrupts what is being said; polite speech queues behind it.
        Say(text, politeness == Politeness::Assertive ? SPD_IMPORTANT : SPD_TEXT);
    }

    void Label(std::string_view text) override {
        if (!Connect()) return;
        // A new focus makes the label of the last one stale.
        spd_cancel(connection_);
        Say(text, SPD_MESSAGE);
    }

private:
    bool Connect() {
        if (connection_ != nullptr) return true;
        if (failed_) return false;
        // The library starts the service when none runs. Where the service is not installed and
        // no address names one elsewhere, there is nothing to connect to (and the library's
        // failed attempt would leak its messages).
        if (!ServiceInstalled() && std::getenv("SPEECHD_ADDRESS") == nullptr) {
            failed_ = true;
            Log("Speech: no speech service (speech-dispatcher is not installed); the game goes on "
                "without speech");
            return false;
        }
        char* error = nullptr;
        connection_ = spd_open2("jadeloom", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
        if (connection_ == nullptr) {
            failed_ = true;
            Log(std::string("Speech: no speech service (") +
                (error != nullptr ? error : "no answer") + "); the game goes on without speech");
            free(error);
            return false;
        }
        return true;
    }

    // Whether the speech-dispatcher program is on the PATH.
    static bool ServiceInstalled() {
        const char* path = std::getenv("PATH");
        std::string_view rest = path != nullptr ? path : "";
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string dir(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            if (dir.empty()) continue;
            if (access((dir + "/speech-dispatcher").c_str(), X_OK) == 0) return true;
        }
        return false;
    }

    void Say(std::string_view text, SPDPriority priority) {
        const std::string line(text);
        if (spd_say(connection_, priority, line.c_str()) < 0) {
            // The service went away: say so once and stop trying.
            Log("Speech: the speech service stopped answering; the game goes on without speech");
            spd_close(connection_);
            connection_ = nullptr;
            failed_ = true;
        }
    }

    SPDConnection* connection_ = nullptr;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<Announcer> MakeSpeechAnnouncer() {
    return std::make_unique<SpeechAnnouncer>();
}

}  // namespace engine

#endif

// The announcer's process-wide back end and the speech switch.
#include "engine/Announcer.h"

namespace engine {

namespace {

class NullAnnouncer final : public Announcer {
public:
    void Announce(std::string_view, Politeness) override {}
};

#ifdef __EMSCRIPTEN__
}  // namespace
// Declared between the two unnamed namespaces on purpose: inside one it would have internal
// linkage and could not refer to a definition in another source file.
std::unique_ptr<Announcer> MakePageAnnouncer();
namespace {
std::unique_ptr<Announcer> MakeDefault() {
    return MakePageAnnouncer();
}
#else
std::unique_ptr<Announcer> MakeDefault() {
    return std::make_unique<NullAnnouncer>();
}
#endif

// Built on first use, so it works even during static initialisation. Callers dereference it
// unchecked, which is why Install never leaves it null.
std::unique_ptr<Announcer>& Current() {
    static std::unique_ptr<Announcer> current = MakeDefault();
    return current;
}

bool gSpeechOn = false;

// Empty text is dropped even for a back end that is always on; such a back end ignores only the
// speech switch.
bool Passes(std::string_view text) {
    return !text.empty() && (gSpeechOn || Current()->AlwaysOn());
}

}  // namespace

Announcer& Announcer::Get() {
    return *Current();
}

// Null brings back a new default. A caller that ignores the returned back end destroys it, and
// references from Get() with it.
std::unique_ptr<Announcer> Announcer::Install(std::unique_ptr<Announcer> backEnd) {
    std::unique_ptr<Announcer> previous = std::move(Current());
    Current() = backEnd ? std::move(backEnd) : MakeDefault();
    return previous;
}

void Announcer::SetSpeechOn(bool on) {
    gSpeechOn = on;
}

bool Announcer::SpeechOn() {
    return gSpeechOn;
}

void Announce(std::string_view text, Politeness politeness) {
    if (Passes(text)) Current()->Announce(text, politeness);
}

void AnnounceLabel(std::string_view text) {
    if (Passes(text)) Current()->Label(text);
}

std::vector<std::string> RecordingAnnouncer::Texts() const {
    std::vector<std::string> texts;
    for (const Entry& e : entries) texts.push_back(e.text);
    return texts;
}

}  // namespace engine

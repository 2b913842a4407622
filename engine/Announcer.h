// Spoken and screen-reader announcements: what the game tells a player who cannot see the screen.
//
// One process-wide back end: a browser page's ARIA live region (engine/web/Announcer.cpp), speech
// through speech-dispatcher on the desktop (installed by the window build), or the null one of
// headless runs. The player's speech switch gates every back end that speaks on its own; a page's
// live region is read only by a screen reader the player runs, so it always takes them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Polite waits for what is being said; assertive interrupts it (a dead board, a dialog).
enum class Politeness { Polite, Assertive };

class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void Announce(std::string_view text, Politeness politeness) = 0;
    // The focused item's label (a page keeps it on its hidden label; speech says it at once,
    // dropping a label still queued).
    virtual void Label(std::string_view text) { Announce(text, Politeness::Polite); }
    // True for a back end that takes announcements whatever the speech switch says.
    virtual bool AlwaysOn() const { return false; }

    // The current back end (the null one, or the page's in the browser, until another is
    // installed).
    static Announcer& Get();
    // Installs a back end and returns the previous one; null reinstates the default.
    static std::unique_ptr<Announcer> Install(std::unique_ptr<Announcer> backEnd);
    // The player's speech switch (off until the settings say otherwise).
    static void SetSpeechOn(bool on);
    static bool SpeechOn();
};

// Sends text to the current back end when the switch (or the back end) lets it; empty text is
// dropped.
void Announce(std::string_view text, Politeness politeness = Politeness::Polite);
void AnnounceLabel(std::string_view text);

// The desktop's back end: speech-dispatcher. It connects at the first announcement; where no
// speech service answers it logs that once and drops every announcement after.
std::unique_ptr<Announcer> MakeSpeechAnnouncer();

// The test double: keeps every call in order.
class RecordingAnnouncer final : public Announcer {
public:
    struct Entry {
        std::string text;
        Politeness politeness;
        bool label;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    bool alwaysOn = false;

    void Announce(std::string_view text, Politeness politeness) override {
        entries.push_back({std::string(text), politeness, false});
    }
    void Label(std::string_view text) override {
        entries.push_back({std::string(text), Politeness::Polite, true});
    }
    bool AlwaysOn() const override { return alwaysOn; }
    // The texts recorded, labels and announcements alike.
    std::vector<std::string> Texts() const;
};

}  // namespace engine

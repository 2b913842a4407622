// The announcer: the speech switch gates what reaches the back end, except for a back end that
// always listens (a page's live region).
#include "engine/Announcer.h"

#include <gtest/gtest.h>

#include "engine/LogCapture.h"

namespace {

struct Installed {
    engine::RecordingAnnouncer* rec;
    std::unique_ptr<engine::Announcer> previous;
    explicit Installed(bool alwaysOn) {
        auto owned = std::make_unique<engine::RecordingAnnouncer>();
        owned->alwaysOn = alwaysOn;
        rec = owned.get();
        previous = engine::Announcer::Install(std::move(owned));
    }
    ~Installed() {
        engine::Announcer::Install(std::move(previous));
        engine::Announcer::SetSpeechOn(false);
    }
};

using Entry = engine::RecordingAnnouncer::Entry;

TEST(Announcer, NothingReachesSpeechUntilTheSwitchIsOn) {
    Installed speech(false);
    engine::Announce("Matched. 42 tiles left");
    engine::AnnounceLabel("Bamboo 3, free");
    EXPECT_TRUE(speech.rec->entries.empty());
    engine::Announcer::SetSpeechOn(true);
    engine::Announce("Matched. 42 tiles left");
    engine::Announce("No moves left", engine::Politeness::Assertive);
    engine::AnnounceLabel("Bamboo 3, free");
    engine::Announce("");
    EXPECT_EQ(speech.rec->entries,
              (std::vector<Entry>{{"Matched. 42 tiles left", engine::Politeness::Polite, false},
                                  {"No moves left", engine::Politeness::Assertive, false},
                                  {"Bamboo 3, free", engine::Politeness::Polite, true}}));
}

TEST(Announcer, ALiveRegionTakesAnnouncementsWithTheSwitchOff) {
    Installed page(true);
    engine::Announce("Red Dragon, blocked");
    EXPECT_EQ(page.rec->Texts(), std::vector<std::string>{"Red Dragon, blocked"});
}

TEST(Announcer, SpeechWithoutAServiceGoesOnSilently) {
    // Where no speech service answers, the first announcement says so once in the log and every
    // later one is dropped without another line.
    engine::LogCapture log;
    auto previous = engine::Announcer::Install(engine::MakeSpeechAnnouncer());
    engine::Announcer::SetSpeechOn(true);
    for (int i = 0; i < 3; ++i) {
        engine::Announce("Matched. 2 tiles left");
        engine::AnnounceLabel("East Wind, free");
    }
    engine::Announcer::SetSpeechOn(false);
    engine::Announcer::Install(std::move(previous));
    int said = 0;
    for (const std::string& line : log.lines) said += line.rfind("Speech: ", 0) == 0 ? 1 : 0;
    EXPECT_LE(said, 1) << log.All();
}

}  // namespace

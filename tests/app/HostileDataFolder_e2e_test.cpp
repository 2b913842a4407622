// The game started on a data folder where FIFOs and devices stand in for its own files (all but
// the preference store, whose own tests cover it): start-up never waits on one, nothing is read
// from a device, and play and analytics go on.
#include <gtest/gtest.h>

#include <fstream>

#include "game/NormalModeFixture.h"
#include "tests/engine/HostileFiles.h"

namespace {

namespace fs = std::filesystem;
using e2e::NormalModeE2E;

int Lines(const fs::path& file) {
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

TEST_F(NormalModeE2E, FifosBesideTheStoreBlockStartUpForEver) {
    const fs::path dir = folder_.dir;
    const std::vector<fs::path> fifos = {
        dir / "services.json",
        dir / "mediation_network.json",
        dir / "mediation_state.json",
        dir / "remote_settings.json",
        dir / "remote_config.json",
        dir / "analytics" / "ga_events.jsonl",
        dir / "analytics" / "firebase_events.jsonl",
        dir / "analytics" / "outbox" / "ga" / "pending.jsonl",
        dir / "analytics" / "outbox" / "firebase" / "batch-000000000001-aa.json",
        dir / "notifications" / "scheduled.json",
        dir / "notifications" / "shown.log",
    };
    for (const fs::path& fifo : fifos) hostile::MakeFifo(fifo);
    hostile::FifoWatchdog watchdog(fifos, 10);
    StartAtBoard(0);
    host_->StepSeconds(15);  // analytics flushes, notifications are scheduled
    watchdog.Release();
    EXPECT_FALSE(watchdog.fired()) << "start-up waited on a FIFO";
    EXPECT_NE(Board(), nullptr);
}

TEST_F(NormalModeE2E, ABatchLinkedToDevZeroIsReadUntilMemoryRunsOut) {
    const fs::path outbox = folder_.dir / "analytics" / "outbox" / "ga";
    hostile::LinkToDevZero(outbox / "batch-000000000002-bb.json");
    hostile::MakeSparse(outbox / "batch-000000000003-cc.json", 200 << 20);
    StartAtBoard(0);
    host_->StepSeconds(2);
    // Both are set aside unread, and the analytics start and write their events.
    EXPECT_TRUE(fs::is_symlink(outbox / "bad-batch-000000000002-bb.json"));
    EXPECT_TRUE(fs::exists(outbox / "bad-batch-000000000003-cc.json"));
    EXPECT_GT(Lines(folder_.dir / "analytics" / "ga_events.jsonl"), 0);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace

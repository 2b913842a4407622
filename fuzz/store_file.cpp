// The preference store file: any bytes on disk are opened, read, changed and flushed again, and
// what was written opens cleanly (a store that can never be saved to again is a finding).
#include <fstream>

#include "engine/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    fuzz::ClearScratch();
    const std::string path = (fuzz::ScratchDir() / "prefs.db").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PlayerPrefs::Open(path);
    (void)engine::PlayerPrefs::GetString("DataGameUserSave");
    (void)engine::PlayerPrefs::GetInt("FixId");
    engine::PlayerPrefs::SetInt("fuzz", 1);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    // What was written must open again, cleanly, and keep the change.
    if (!engine::PlayerPrefs::Open(path)) __builtin_trap();
    if (engine::PlayerPrefs::GetInt("fuzz", 0) != 1) __builtin_trap();
    engine::PlayerPrefs::OpenInMemory();
    return 0;
}

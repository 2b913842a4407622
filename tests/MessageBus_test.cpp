// Every message-bus name the sources use has a sender and a listener, or is one of the SDK's
// messages sent for an embedding app to listen to, or one it may send to the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sent for listeners outside the game (an app embedding the SDK): no listener here.
const std::set<std::string> kSentForOutsideListeners{
    "MESSAGE_ANALYTICS_INIT",  "AD_ASSET_DOWNLOAD_COMPLETED", "MESSAGE_ADCONFIG_READY",
    "Msg_AdAdMax_OnPaidEvent", "MESSAGE_ADSDK_ADITEMS_READY", "MESSAGE_REWARDED_VIDEO_COMPLETE",
};
// Listened for from senders outside the game: the reward for a promoted download.
const std::set<std::string> kSentFromOutside{"MESSAGE_REWARDED_DOWNLOAD_COMPLETE"};

struct Uses {
    std::map<std::string, std::vector<std::string>> sent, heard;  // name -> "file:line"
};

// The bus calls of the sources (the bus itself and the tests left out), names resolved through
// the string constants they are declared as.
Uses BusUses(const fs::path& root) {
    static const std::regex call(
        R"re(Messenger::(AddListener|Broadcast)\s*(<[^(]*>)?\s*\(\s*("([^"]+)"|([A-Za-z_][A-Za-z_0-9:]*)))re");
    static const std::regex constant(
        R"re(constexpr\s+const\s+char\s*\*\s*([A-Za-z_][A-Za-z_0-9]*)\s*=\s*"([^"]+)")re");
    std::map<std::string, std::string> constants;
    std::vector<std::pair<std::string, std::string>> files;  // path, text
    for (const char* top : {"app", "engine", "game", "sdk", "services", "tools"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            if (rel.rfind("sdk/core/Messenger", 0) == 0) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            files.emplace_back(rel, text.str());
            const std::string& body = files.back().second;
            for (std::sregex_iterator it(body.begin(), body.end(), constant), end; it != end; ++it)
                constants[(*it)[1].str()] = (*it)[2].str();
        }
    }
    Uses uses;
    for (const auto& [rel, text] : files) {
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, call)) continue;
            std::string name = m[4].matched ? m[4].str() : m[5].str();
            if (!m[4].matched) {
                const std::string last =
                    name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1);
                name = constants.count(last) ? constants[last] : "<unresolved " + name + ">";
            }
            auto& where = m[1].str() == "Broadcast" ? uses.sent : uses.heard;
            where[name].push_back(rel + ":" + std::to_string(number));
        }
    }
    return uses;
}

TEST(MessageBus, EveryNameHasASenderAndAListener) {
    const Uses uses = BusUses(JL_SOURCE_DIR);
    ASSERT_FALSE(uses.sent.empty());
    std::vector<std::string> faults;
    for (const auto& [name, where] : uses.sent)
        if (!uses.heard.count(name) && !kSentForOutsideListeners.count(name))
            faults.push_back(name + " is sent (" + where.front() + ") and heard nowhere");
    for (const auto& [name, where] : uses.heard)
        if (!uses.sent.count(name) && !kSentFromOutside.count(name))
            faults.push_back(name + " is listened for (" + where.front() + ") and sent nowhere");
    // The lists name only messages in use, each on the side it is used.
    for (const std::string& name : kSentForOutsideListeners)
        if (!uses.sent.count(name) || uses.heard.count(name))
            faults.push_back(name + " is listed as sent for outside listeners");
    for (const std::string& name : kSentFromOutside)
        if (!uses.heard.count(name) || uses.sent.count(name))
            faults.push_back(name + " is listed as sent from outside");
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace

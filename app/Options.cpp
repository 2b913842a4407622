// Command-line parsing: each option validates its value and names the argument when it is wrong.
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace app {

// Ties a relative path to the working folder at the time of the call, so a later change of that
// folder does not move the data. From /home/p, "saves/../data/" becomes "/home/p/data".
std::string AbsoluteFolder(const std::string& path) {
    if (path.empty()) return path;
    // With an error code the call reports failure here instead of throwing, and the path is then
    // used as typed.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) return path;
    // Dots are resolved in the text alone: links are not followed and the folder need not exist.
    // Trailing slashes are cut afterwards, but a lone "/" stays.
    std::string text = full.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

namespace {

template <class T>
bool ParseInteger(std::string_view text, T& out) {
    // from_chars would accept a minus for signed types, so the sign is refused by hand. This way
    // "-5" is malformed for every integer option, whatever the type of T.
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12px" stops at the p and is refused, and a number too large
    // for T comes back as an error. out changes only on success.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Unlike ParseInteger this lets a minus through, so callers check the range themselves. The
// decimal sign is a point in any locale.
bool ParseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan" as numbers; the last test keeps them out of the timing
    // values.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// "WxH" with both sides in 64..8192 pixels.
bool ParseSize(std::string_view text, int& w, int& h) {
    // Splits at the first x, so "800x600x2" leaves "600x2" as the height, which ParseInteger
    // refuses. An empty side, as in "800x", fails there too.
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int pw = 0, ph = 0;
    // Parsed into locals first, so w and h change together or not at all.
    if (!ParseInteger(text.substr(0, x), pw) || !ParseInteger(text.substr(x + 1), ph)) return false;
    if (pw < 64 || ph < 64 || pw > 8192 || ph > 8192) return false;
    w = pw;
    h = ph;
    return true;
}

}  // namespace

// Reads the arguments from left to right and stops at the first error. A repeated option takes its
// last value. Rules that involve two options wait until the loop is over, so their order on the
// command line does not matter.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    // Resets the options along with setting the message, so a caller never gets half of a refused
    // command line. It only prepares the result: each use must return it to stop the parsing.
    auto fail = [&](std::string message) {
        result.options = Options{};
        result.error = std::move(message);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options with a value take it from the next argument or after "=".
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, and only after "--": "--data-dir=/a=b" gives the value
        // "/a=b", while "-h=1" stays whole and ends as an unknown option.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Fetches the value, the inline one first. "--size=" counts as having a value, an empty
        // one, which is why options taking a file or folder also test for empty text.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            // Moving i on keeps the loop from reading the value as an option. The next argument is
            // taken whatever it looks like: "--size --headless" tries "--headless" as a size and
            // fails on it.
            out = args[++i];
            return true;
        };
        // For switches, which must come without "=": "--headless=1" is refused instead of being
        // taken as on.
        auto flag = [&] { return !inlineValue; };

        std::string v;
        if (name == "--help" || name == "-h") {
            if (!flag()) return fail("option " + name + " takes no value");
            // Parsing goes on after this, so a wrong argument later on still gives an error
            // instead of the help.
            o.help = true;
        } else if (name == "--headless") {
            if (!flag()) return fail("option --headless takes no value");
            o.headless = true;
        } else if (name == "--size") {
            if (!value(v)) return fail("option --size needs a value WxH");
            if (!ParseSize(v, o.width, o.height))
                return fail("invalid --size '" + v + "' (expected WxH, 64 to 8192 pixels a side)");
            // Tells a size that was asked for from the default one, even when the numbers are
            // equal.
            o.sizeGiven = true;
        } else if (name == "--screenshot") {
            if (!value(v) || v.empty()) return fail("option --screenshot needs a file name");
            o.screenshotPath = v;
        } else if (name == "--after") {
            if (!value(v)) return fail("option --after needs a number of seconds");
            // The number is stored before its sign is checked; that does no harm because fail
            // resets all options. 0 is allowed.
            if (!ParseNumber(v, o.screenshotAfter) || o.screenshotAfter < 0)
                return fail("invalid --after '" + v + "' (expected seconds >= 0)");
        } else if (name == "--data-dir") {
            if (!value(v) || v.empty()) return fail("option --data-dir needs a folder");
            // Made absolute at once, unlike the screenshot and settings files, which are kept as
            // typed.
            o.dataDir = AbsoluteFolder(v);
        } else if (name == "--sdk-settings") {
            if (!value(v) || v.empty()) return fail("option --sdk-settings needs a file");
            o.sdkSettings = v;
        } else if (name == "--seed") {
            if (!value(v)) return fail("option --seed needs a number");
            // The type of this local sets the accepted range, the full unsigned 64 bits. A larger
            // number is refused, not wrapped round.
            std::uint64_t seed = 0;
            if (!ParseInteger(v, seed))
                return fail("invalid --seed '" + v + "' (expected 0 or more)");
            o.seed = seed;
        } else if (name == "--autoplay") {
            if (!value(v)) return fail("option --autoplay needs a number of levels");
            // At least 1, because the checks after the loop read 0 as no automatic play.
            if (!ParseInteger(v, o.autoplay) || o.autoplay < 1)
                return fail("invalid --autoplay '" + v + "' (expected 1 or more levels)");
        } else if (name == "--autoplay-videos") {
            if (!value(v)) return fail("option --autoplay-videos needs watch or close");
            // The match is exact and in lower case, so after this test the comparison below can
            // only mean watch or close.
            if (v != "watch" && v != "close")
                return fail("invalid --autoplay-videos '" + v + "' (expected watch or close)");
            o.autoplayWatchVideos = v == "watch";
        } else if (name == "--autoplay-consent") {
            if (!value(v)) return fail("option --autoplay-consent needs agree or refuse");
            if (v != "agree" && v != "refuse")
                return fail("invalid --autoplay-consent '" + v + "' (expected agree or refuse)");
            o.autoplayAgree = v == "agree";
        } else if (name == "--autoplay-daily") {
            if (!flag()) return fail("option --autoplay-daily takes no value");
            o.autoplayDaily = true;
        } else if (name == "--autoplay-shop") {
            if (!flag()) return fail("option --autoplay-shop takes no value");
            o.autoplayShop = true;
        } else if (name == "--autoplay-input") {
            if (!value(v)) return fail("option --autoplay-input needs tap or keys");
            if (v != "tap" && v != "keys")
                return fail("invalid --autoplay-input '" + v + "' (expected tap or keys)");
            o.autoplayKeys = v == "keys";
        } else if (name == "--time-scale") {
            if (!value(v)) return fail("option --time-scale needs a factor");
            if (!ParseNumber(v, o.timeScale) || o.timeScale < 0)
                return fail("invalid --time-scale '" + v + "' (expected a factor >= 0)");
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Comparing a double for equality works here because "1" and "1.0" both parse to exactly 1.0;
    // giving the normal speed explicitly is thus allowed with a window.
    if (o.timeScale != 1.0 && !o.headless) return fail("option --time-scale needs --headless");
    // The options below only shape an automatic run, so each is refused without one instead of
    // being silently ignored.
    if (o.autoplayDaily && o.autoplay == 0) return fail("option --autoplay-daily needs --autoplay");
    if (o.autoplayShop && o.autoplay == 0) return fail("option --autoplay-shop needs --autoplay");
    if (o.autoplayKeys && o.autoplay == 0) return fail("option --autoplay-input needs --autoplay");
    if (o.autoplayShop && o.autoplayDaily)
        return fail("option --autoplay-shop plays normal levels, not with --autoplay-daily");
    // Reached only when every argument was accepted, so the error is still as ParsedOptions set it
    // up.
    return result;
}

// The neighbouring literals join into one string. The defaults and allowed words in it are written
// out by hand, not taken from Options, so a change in ParseOptions has to be repeated here.
std::string Usage() {
    return "usage: jadeloom [options]\n"
           "  --size WxH                      window size in pixels (default: the size and place\n"
           "                                  the window had last time, else 540x960)\n"
           "  --headless                      no window and no audio\n"
           "  --screenshot FILE [--after S]   run S seconds (default 1), write the frame as PNG, "
           "exit\n"
           "  --data-dir DIR                  where saved records live\n"
           "  --sdk-settings FILE             SDK settings (JSON) over the shipped ones, such as "
           "the\n"
           "                                  remote configuration addresses\n"
           "  --seed N                        seed the game's random generator\n"
           "  --autoplay N                    play N normal levels, then exit\n"
           "  --autoplay-videos watch|close   the automatic player watches rewarded videos to the\n"
           "                                  end (default) or closes them at once\n"
           "  --autoplay-consent agree|refuse the automatic player's answer to the privacy\n"
           "                                  question (default agree)\n"
           "  --autoplay-daily                with --autoplay: play N arrived calendar days from\n"
           "                                  the daily challenge screen instead\n"
           "  --autoplay-shop                 with --autoplay: every few levels also buy skins\n"
           "                                  and hint packs, watch the coin and hint videos\n"
           "                                  and change the skin in use\n"
           "  --autoplay-input tap|keys       with --autoplay: the player taps (default) or uses\n"
           "                                  the keyboard only (Tab, arrows, Enter), no pointer\n"
           "  --time-scale X                  headless: game time runs X times faster (0: as fast "
           "as possible)\n"
           "  --help                          this text\n"
           "\n"
           "keys:\n"
           "  Tab, Shift+Tab       move the focus ring between the buttons (by their place)\n"
           "  arrow keys           move the focus ring; on the board, the cursor to the nearest\n"
           "                       free tile that way (Options: every tile)\n"
           "  Enter, Space         press the focused button; on the board, select the tile\n"
           "  Escape, Backspace    back (on the board: pause)\n"
           "  P, Pause             pause (the board is hidden while paused)\n"
           "  H, Ctrl+H            hint\n"
           "  T                    say the time played (Options: Speech; a screen reader in the\n"
           "                       browser)\n"
           "  Ctrl+Z               undo\n"
           "  Ctrl+Shift+Z         redo the last undo\n"
           "  Ctrl+N               restart the level (after a confirmation)\n"
           "  Ctrl+Q               quit (through the quit dialog)\n"
           "  F1                   help\n"
           "  + and -              zoom the board (also the mouse wheel or a pinch; drag to pan)\n"
           "  Left, Right          daily challenge: turn the months (on a day of the calendar:\n"
           "                       move between the days); Page Up and Page Down turn them too\n"
           "  Page Up, Page Down   level select: a screen up or down\n"
           "  Home, End            level select: the first or the last level\n"
           "  F11                  full screen\n";
}

}  // namespace app

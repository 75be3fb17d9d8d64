/*
 * Fills the fields of GameOptions in one left-to-right pass over the command line, then checks how
 * the options combine. An option with a value takes the word after it, and numbers go through a
 * helper that accepts a text only when all of it is a number. The first problem ends the parse
 * with its error text, and fields set before it keep their new values, so the object is meant for
 * use only after an empty result. Checks between options wait until the loop is over, so the order
 * they are typed in doesn't matter.
 */
#include "GameOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// The number must reach the end of the text: "30x" is refused, though `out` may already hold 30 by
// then, so callers must not use it after false. The integer branch also refuses a leading space or
// plus sign and a value too large for T.
template <typename T> bool ParseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // strtod needs a terminated string, which a string_view doesn't promise. `end` points into
        // this copy, so the copy has to live until the check below.
        std::string copy(text);
        out = static_cast<T>(std::strtod(copy.c_str(), &end));
        // For an empty text strtod stops on the terminator at once, which looks like a full match;
        // the last condition refuses it.
        return end && *end == '\0' && !copy.empty();
    } else {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
}

} // namespace

const char* GameOptions::Usage() {
    return "usage: game [--headless] [--frames N] [--frame-time SECONDS] [--content DIR] [--data-dir DIR]\n"
           "            [--screenshot FILE] [--ads reward|close|unavailable] [--level N] [--dump-scene "
           "FILE]\n"
           "            [--autoplay N [--report FILE] [--keep-going]] [--record FILE] [--replay FILE] [--dev]\n"
           "            [--scene PATH] [--tap OBJECT/PATH]... [--tap-frames N] [--gallery DIR] [--help]\n";
}

std::optional<std::string> GameOptions::Parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Moves `i` on to the value, so the loop continues after it. The word is taken as it
        // stands, even when it looks like another option.
        auto value = [&](std::string_view& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--scene") {
            if (!value(v)) return "--scene needs a content scene path";
            scene = v;
        } else if (arg == "--tap") {
            if (!value(v)) return "--tap needs an object path";
            // Repeats add up in the order given; a repeated --scene keeps just the last path.
            taps.emplace_back(v);
        } else if (arg == "--tap-frames") {
            if (!value(v) || !ParseNumber(v, tapFrames)) return "--tap-frames needs a whole number";
        } else if (arg == "--gallery") {
            if (!value(v)) return "--gallery needs a folder";
            gallery = v;
        } else if (arg == "--dev") {
            dev = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--frames") {
            // `frames` is unsigned, and from_chars reads no minus sign for such a type, so "-5" is
            // refused instead of wrapping to a huge count.
            if (!value(v) || !ParseNumber(v, frames)) return "--frames needs a whole number";
        } else if (arg == "--frame-time") {
            // Written as a negated comparison so that "nan", which strtod accepts, is refused too;
            // `frameTime <= 0` would let it through.
            if (!value(v) || !ParseNumber(v, frameTime) || !(frameTime > 0))
                return "--frame-time needs a positive number of seconds";
        } else if (arg == "--content") {
            if (!value(v)) return "--content needs a folder";
            contentDir = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return "--data-dir needs a folder";
            dataDir = v;
        } else if (arg == "--level") {
            // 0 is the default and means the option was not given, so it can't be asked for; the
            // checks after the loop rely on this.
            if (!value(v) || !ParseNumber(v, level) || level < 1)
                return "--level needs a level number from 1";
        } else if (arg == "--dump-scene") {
            if (!value(v)) return "--dump-scene needs a file name";
            dumpScene = v;
        } else if (arg == "--autoplay") {
            if (!value(v) || !ParseNumber(v, autoplay) || autoplay < 1)
                return "--autoplay needs a number of levels from 1";
        } else if (arg == "--report") {
            if (!value(v)) return "--report needs a file name";
            report = v;
        } else if (arg == "--keep-going") {
            keepGoing = true;
        } else if (arg == "--record") {
            if (!value(v)) return "--record needs a file name";
            record = v;
        } else if (arg == "--replay") {
            if (!value(v)) return "--replay needs a file name";
            replay = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return "--screenshot needs a file name";
            screenshot = v;
        } else if (arg == "--ads") {
            // Compared before it is stored, so `ads` holds one of these three words whatever was
            // typed.
            if (!value(v) || (v != "reward" && v != "close" && v != "unavailable"))
                return "--ads needs reward, close or unavailable";
            ads = v;
        } else {
            return "unknown argument '" + std::string(arg) + "'";
        }
    }
    // Fields still at their defaults count as not given. Options left out of this list, such as
    // --content, can go with --gallery.
    if (!gallery.empty() && (autoplay > 0 || !record.empty() || !replay.empty() || !screenshot.empty() ||
                             !scene.empty() || !taps.empty() || level > 0 || !dumpScene.empty()))
        return "--gallery takes its pictures alone";
    // The loop refuses values below 1, so 0 here can only mean that --autoplay was not given.
    if (!report.empty() && autoplay == 0) return "--report needs --autoplay";
    if (keepGoing && autoplay == 0) return "--keep-going needs --autoplay";
    if (!replay.empty() && (autoplay > 0 || !record.empty())) return "--replay plays a recording alone";
    return std::nullopt;
}

/*
 * Turns the command line into an Options value and finds the folder for the saved games.
 * parse_cli() goes through the arguments once, checking each value as it reads it, and leaves the
 * rules that tie options together until the end, since options may come in any order. Each failure
 * writes its message to `err` and returns nothing, so the caller has only to stop.
 * prepare_save_dir() works on the finished Options and touches the disk.
 */
#include "platform/cli.hpp"

#include <SDL.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

namespace vimbo {

namespace {

// Accepts digits alone, and the whole text must be used up: "12" gives 12, while "", "+5", "-1",
// "12x" and a number too large for T give nothing. Refusing the minus sign here keeps the signed
// frame numbers from ever being negative.
template <class T>
std::optional<T> whole_number(std::string_view s) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    T v{};
    // from_chars ignores the locale and reports overflow through ec; `end` shows where it stopped,
    // which is how trailing characters are noticed.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::string usage_text() {
    return "usage: vimbo [--save-dir DIR] [--settings FILE] [--seed N] [--room NAME]\n"
           "       vimbo --headless --frames N [--input FILE] [--trace FILE]\n"
           "             [--screenshot F:FILE.png]... [--seed N] [--save-dir DIR]\n"
           "             [--settings FILE] [--room NAME]\n"
           "       vimbo --verify FILE | --replay FILE\n"
           "\n"
           "  --save-dir DIR      folder of the saved games (default: the user's data folder)\n"
           "  --settings FILE     scoreboard settings (default: the user's settings file)\n"
           "  --seed N            fixes the random generator's seed\n"
           "  --room NAME         starts on that screen instead of the title\n"
           "  --lang es|en        the language of the game's words (default: the device's)\n"
           "  --headless          runs without a window\n"
           "  --frames N          number of frames to run (headless)\n"
           "  --input FILE        input script, one event a line; - reads standard input\n"
           "  --trace FILE        writes the trace (JSON lines); - writes standard output\n"
           "  --screenshot F:FILE saves frame F (from 0) as a 480x800 PNG; may repeat\n"
           "  --verify FILE       plays a replay through without a window and prints one\n"
           "                      JSON line: the score it reaches and whether it is the claimed "
           "one\n"
           "  --replay FILE       plays a replay in the window, showing where the finger touched\n"
           "  --list-rooms        prints the name of every room, one a line\n"
           "  --help              prints this text\n"
           "  --version           prints the version\n";
}

std::string version_text() {
    return std::string("vimbo ") + VIMBO_VERSION + "\n";
}

std::optional<Options> parse_cli(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    bool have_frames = false;
    bool headless_only = false;  // an option that only a headless run takes
    std::string headless_option;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` onto it, so the loop does not read it again as an
        // option. `a` still refers to the option itself, which lets the messages name it. The
        // value is taken as it stands, even with a leading dash, as "-" for standard input needs.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                err << "vimbo: " << a << " needs a value (see --help)\n";
                return std::nullopt;
            }
            return args[++i];
        };
        // Keeps the first such option for the message after the loop; later ones change nothing.
        auto mark_headless = [&] {
            if (!headless_only) headless_option = a;
            headless_only = true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
            // Returns at once, so the arguments after it are not read and the checks after the
            // loop are skipped. A bad argument before it has already failed.
            return o;
        } else if (a == "--version") {
            o.version = true;
            return o;
        } else if (a == "--list-rooms") {
            o.list_rooms = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = whole_number<std::int64_t>(*v);
            if (!n) {
                err << "vimbo: --frames takes a whole number of frames, not \"" << *v << "\"\n";
                return std::nullopt;
            }
            o.frames = *n;
            // Remembered apart from the number, because "--frames 0" is a valid request and 0 is
            // also the default.
            have_frames = true;
            mark_headless();
        } else if (a == "--input" || a == "--trace") {
            auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                err << "vimbo: " << a << " needs a file name or -\n";
                return std::nullopt;
            }
            (a == "--input" ? o.input : o.trace) = *v;
            mark_headless();
        } else if (a == "--screenshot") {
            auto v = value();
            if (!v) return std::nullopt;
            // The first colon splits the value, so a file name may hold more of them: "3:a:b.png"
            // is frame 3 and file "a:b.png".
            const auto colon = v->find(':');
            std::optional<std::int64_t> f;
            if (colon != std::string::npos) {
                f = whole_number<std::int64_t>(std::string_view(*v).substr(0, colon));
            }
            // Without a colon `f` is still empty, and the test stops before `colon + 1` is worked
            // out from npos. For "3:" the colon is at 1 and the size is 2, so the missing file
            // name is refused.
            if (!f || colon + 1 >= v->size()) {
                err << "vimbo: --screenshot takes FRAME:FILE.png, not \"" << *v << "\"\n";
                return std::nullopt;
            }
            o.screenshots.push_back({*f, v->substr(colon + 1)});
            mark_headless();
        } else if (a == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = whole_number<std::uint64_t>(*v);
            if (!n) {
                err << "vimbo: --seed takes a whole number from 0, not \"" << *v << "\"\n";
                return std::nullopt;
            }
            o.seed = *n;
        } else if (a == "--lang") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v != "es" && *v != "en") {
                err << "vimbo: --lang takes es or en, not \"" << *v << "\"\n";
                return std::nullopt;
            }
            o.lang = *v;
        } else if (a == "--verify" || a == "--replay") {
            auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                err << "vimbo: " << a << " needs a replay file\n";
                return std::nullopt;
            }
            (a == "--verify" ? o.verify : o.replay) = *v;
        } else if (a == "--save-dir" || a == "--settings" || a == "--room") {
            auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                err << "vimbo: " << a << " needs a non-empty value\n";
                return std::nullopt;
            }
            (a == "--save-dir" ? o.save_dir : a == "--settings" ? o.settings : o.room) = *v;
        } else {
            err << "vimbo: unknown option \"" << a << "\" (see --help)\n";
            return std::nullopt;
        }
    }
    // These checks wait until the whole line is read, so "--frames 10 --headless" works as well as
    // the other order.
    if (!o.headless && headless_only) {
        err << "vimbo: " << headless_option << " needs --headless\n";
        return std::nullopt;
    }
    if (o.headless && !have_frames) {
        err << "vimbo: --headless needs --frames N\n";
        return std::nullopt;
    }
    for (const auto& s : o.screenshots) {
        // Frames count from 0, so with --frames 10 the last one that can be pictured is 9.
        // Screenshots reach this point only in a headless run with its frame count given.
        if (s.frame >= o.frames) {
            err << "vimbo: --screenshot frame " << s.frame << " is not among the " << o.frames
                << " frames run (frames count from 0)\n";
            return std::nullopt;
        }
    }
    return o;
}

std::optional<std::string> prepare_save_dir(const Options& o, std::ostream& err,
                                            const std::string& consequence) {
    // Trailing slashes are cut off below, from a given folder and the platform's alike, so code
    // that adds "/name" gets no double slash; the size test there keeps "/" itself.
    std::string dir = o.save_dir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("vimbo", "vimbo");
        if (pref == nullptr) {
            err << "vimbo: no folder for the saved games (" << SDL_GetError()
                << "); give one with --save-dir" << consequence << "\n";
            return std::nullopt;
        }
        dir = pref;
        // SDL allocates the returned string, so it is copied first and then given back with
        // SDL_free.
        SDL_free(pref);
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::error_code ec;
    // The result is not looked at here: what counts is whether a folder stands there afterwards,
    // which the next test asks. A plain file of that name fails that test.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        err << "vimbo: cannot use \"" << dir << "\" as the folder of the saved games" << consequence
            << "\n";
        return std::nullopt;
    }
    return dir;
}

}  // namespace vimbo

/*
 * Turns the command line into a NativeOptions. Parsing and the help text build the same CLI11
 * option table through describe, so an option added there appears in both. Flags and plain strings
 * go straight into the struct, while values with numbers are held as text in Words and converted
 * once the parser has finished and unknown arguments are ruled out. The first failure ends parse
 * with one error line, and fields filled before it keep their new values, so a caller should not
 * use the struct after false.
 */
#include "app/native/NativeOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <utility>

namespace vantorum {
namespace {

// The number must fill the whole string: "12px" stops at "p" and is refused, as are an empty
// string and a value too large for int.
bool toInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// "1.5" is accepted and "1,5" is not, in any locale. Negative values are refused because in the
// options they mean "none"; a NaN fails the comparison too.
bool toSeconds(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0.0f;
}

// "540x960" splits at index 3 into 540 and 960. In "540x960x2" the second part is "960x2", which
// toInt refuses. Both sides must lie from 64 to 16384, limits included.
bool toSize(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    return toInt(s.substr(0, x), w) && toInt(s.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 16384 && h <= 16384;
}

// What the command line says as text; numbers are read with a decimal point, whatever the
// locale, so they are converted here rather than by the parser.
struct Words {
    std::string size, quitAfter, benchFrames;
    std::pair<std::string, std::string> screenshot;
};

// The table keeps references to `o` and `w`, so both must stay alive while `app` parses.
void describe(CLI::App& app, NativeOptions& o, Words& w) {
    app.set_help_flag();  // -h is one of our flags; main decides what help does
    // An option given twice takes its last value instead of being an error. This has to come
    // before the options are added, since each copies the defaults when it is created.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.get_formatter()->column_width(30);
    app.add_flag("-h,--help", o.help, "show this help and exit");
    app.add_flag("-V,--version", o.version, "show the version and exit");
    app.add_option("--prefs", o.prefsPath, "keep the saved game in FILE")->type_name("FILE");
    app.add_option("--lang", o.language, "play in LANGUAGE (English, German, or a code like de)")
        ->type_name("LANGUAGE");
    app.add_option("--size", w.size, "window size in screen points (default 540x960)")
        ->type_name("WxH");
    app.add_option("--screenshot-after", w.screenshot,
                   "write the frame to FILE (PNG) after S seconds")
        ->type_name("S FILE");
    app.add_option("--quit-after", w.quitAfter, "close the game (saving) after S seconds")
        ->type_name("S");
    app.add_option("--layout-file", o.layoutFile,
                   "keep FILE updated with what can be tapped where (for scripts)")
        ->type_name("FILE");
    app.add_option("--scene", o.startScene, "start on scene NAME instead of Intro")
        ->type_name("NAME");
    app.add_option("--bench-frames", w.benchFrames,
                   "measure N frames at 1080x1920 and print timings")
        ->type_name("N");
    app.add_option("--write-icon", o.writeIcon, "write the game's icon (PNG) and exit")
        ->type_name("FILE");
    app.add_option("--import", o.importFile,
                   "import the saved game FILE (made by \"Export save\") at start; the current "
                   "game can be brought back once with \"Undo import\" in the options")
        ->type_name("FILE");
    app.footer(
        "The saved game is kept in $XDG_DATA_HOME/vantorum/prefs.json unless --prefs names a\n"
        "file. Click or tap to play; Escape is the back key. The game saves when it is closed\n"
        "or minimised and keeps earning while it is away.\n"
        "\n"
        "Environment: VANTORUM_VIDEO=unavailable makes reward videos report not ready;\n"
        "VANTORUM_STARTUP_TIME=1 prints the time to the first drawn frame.\n"
        "VANTORUM_EARLY_CONTEXT=0 makes the GL context with the window, not while it opens.\n"
        "Without a display, play the web build instead: scripts/web");
}

const char* const kAbout =
    "Vantorum, an idle space-mining game: build stations on 24 planets in six star\n"
    "systems, send shuttles and collector ships, research and fend off pirates.";

}  // namespace

bool NativeOptions::parse(const std::vector<std::string>& args, std::string& error) {
    CLI::App app{kAbout, "vantorum"};
    // Unknown arguments are collected rather than thrown, so that parse can report the first one
    // in its own words.
    app.allow_extras();
    Words w;
    describe(app, *this, w);
    // CLI11 takes arguments from the back of the vector, so {"--lang", "de"} must be passed as
    // {"de", "--lang"}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = std::string(e.what()) + " (see --help)";
        return false;
    }
    if (!app.remaining().empty()) {
        error = "unknown option \"" + app.remaining().front() + "\" (see --help)";
        return false;
    }
    // Only an option that was given is converted; the empty text of an absent one would be refused
    // instead of leaving the default.
    if (app.count("--size") && !toSize(w.size, width, height)) {
        error = "--size wants WIDTHxHEIGHT, for example 540x960, not \"" + w.size + "\"";
        return false;
    }
    if (app.count("--screenshot-after")) {
        if (!toSeconds(w.screenshot.first, screenshotAfter)) {
            error = "--screenshot-after wants seconds, not \"" + w.screenshot.first + "\"";
            return false;
        }
        screenshotFile = w.screenshot.second;
    }
    if (app.count("--quit-after") && !toSeconds(w.quitAfter, quitAfter)) {
        error = "--quit-after wants seconds, not \"" + w.quitAfter + "\"";
        return false;
    }
    // Zero is refused because in the field it means that no benchmark runs.
    if (app.count("--bench-frames") && (!toInt(w.benchFrames, benchFrames) || benchFrames < 1)) {
        error = "--bench-frames wants a positive count, not \"" + w.benchFrames + "\"";
        return false;
    }
    return true;
}

// Nothing is parsed here; `o` and `w` only give the table something to bind to.
std::string NativeOptions::usage() {
    CLI::App app{kAbout, "vantorum"};
    NativeOptions o;
    Words w;
    describe(app, o, w);
    return app.help();
}

}  // namespace vantorum

#include "app/native/NativeOptions.h"

#include <charconv>
#include <cstdio>

namespace vantorum {
namespace {

bool toInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool toSeconds(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0.0f;
}

bool toSize(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    return toInt(s.substr(0, x), w) && toInt(s.substr(x + 1), h) && w >= 64 && h >= 64 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

bool NativeOptions::parse(const std::vector<std::string>& args, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value (see --help)";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            help = true;
        } else if (a == "-V" || a == "--version") {
            version = true;
        } else if (a == "--prefs") {
            if (!value(prefsPath)) return false;
        } else if (a == "--lang") {
            if (!value(language)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!toSize(v, width, height)) {
                error = "--size wants WIDTHxHEIGHT, for example 540x960, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--screenshot-after") {
            if (!value(v)) return false;
            if (!toSeconds(v, screenshotAfter)) {
                error = "--screenshot-after wants seconds, not \"" + v + "\"";
                return false;
            }
            if (!value(screenshotFile)) return false;
        } else if (a == "--quit-after") {
            if (!value(v)) return false;
            if (!toSeconds(v, quitAfter)) {
                error = "--quit-after wants seconds, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--layout-file") {
            if (!value(layoutFile)) return false;
        } else if (a == "--scene") {
            if (!value(startScene)) return false;
        } else if (a == "--bench-frames") {
            if (!value(v)) return false;
            if (!toInt(v, benchFrames) || benchFrames < 1) {
                error = "--bench-frames wants a positive count, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--write-icon") {
            if (!value(writeIcon)) return false;
        } else if (a == "--import") {
            if (!value(importFile)) return false;
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return false;
        }
    }
    return true;
}

std::string NativeOptions::usage() {
    return "Usage: vantorum [OPTION]...\n"
           "Vantorum, an idle space-mining game: build stations on 24 planets in six star\n"
           "systems, send shuttles and collector ships, research and fend off pirates.\n"
           "\n"
           "Click or tap to play; Escape is the back key. The game saves when it is closed\n"
           "or minimised and keeps earning while it is away.\n"
           "\n"
           "Options:\n"
           "  -h, --help                  show this help and exit\n"
           "  -V, --version               show the version and exit\n"
           "      --prefs FILE            keep the saved game in FILE (default:\n"
           "                              $XDG_DATA_HOME/vantorum/prefs.json)\n"
           "      --lang LANGUAGE         play in LANGUAGE (English, German, or a code like de)\n"
           "      --size WxH              window size in screen points (default 540x960)\n"
           "      --screenshot-after S FILE  write the frame to FILE (PNG) after S seconds\n"
           "      --quit-after S          close the game (saving) after S seconds\n"
           "      --layout-file FILE      keep FILE updated with the screen positions of the\n"
           "                              shown buttons and tappable objects (for scripts)\n"
           "      --scene NAME            start on scene NAME instead of Intro\n"
           "      --bench-frames N        measure N frames at 1080x1920 and print timings\n"
           "      --write-icon FILE       write the game's icon (PNG) and exit\n"
           "      --import FILE           import the saved game FILE (made by \"Export save\")\n"
           "                              at start; the current game can be brought back\n"
           "                              once with \"Undo import\" in the options\n"
           "\n"
           "Environment: VANTORUM_VIDEO=unavailable makes reward videos report not ready;\n"
           "VANTORUM_STARTUP_TIME=1 prints the time to the first drawn frame.\n"
           "Without a display, play the web build instead: scripts/web\n";
}

}  // namespace vantorum

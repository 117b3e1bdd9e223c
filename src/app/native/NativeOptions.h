#pragma once
// The desktop game's command line.

#include <string>
#include <vector>

namespace vantorum {

struct NativeOptions {
    bool help = false;
    bool version = false;
    std::string prefsPath;          // empty: the user's data folder
    std::string language;           // empty: from the locale environment
    int width = 540, height = 960;  // window size in screen points
    float screenshotAfter = -1.0f;  // seconds; negative: none
    std::string screenshotFile;
    float quitAfter = -1.0f;  // seconds; negative: run until closed
    std::string layoutFile;   // where shown buttons and tappable objects are written
    std::string startScene = "Intro";
    int benchFrames = 0;    // > 0: run the benchmark and quit
    std::string writeIcon;  // write the icon PNG here and quit
    /// A saved game to import at start (`--import FILE`); empty: none.
    std::string importFile;

    /// Parses argv. On a bad argument returns false and sets `error` to one line.
    bool parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};

}  // namespace vantorum

#pragma once
// vantorum-sim: the real game on the headless platform, driven by text commands, printing
// its state as JSON. The command loop and the state live here so tests can link them;
// main.cpp only hands over the command line.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/shell/Shell.h"
#include "platform/DateTime.h"
#include "platform/Headless.h"
#include "platform/PrefStore.h"
#include "platform/Runtime.h"
#include "state/GameState.h"

namespace vantorum::sim {

// The state builder is the game's own (state/GameState.h); the sim prints what it builds.
using state::dumpLine;
using state::floatForJson;
using state::ServiceRecord;

struct Options {
    std::optional<std::string> prefsPath;  // none: a store in memory
    std::string language = "English";
    std::uint64_t seed = 1;
    std::optional<DateTime> now;  // none: the real local time at start
    std::string scene = "GameScene";
    bool strict = false;
    std::optional<std::string> script;  // none: standard input
    bool help = false;                  // print the usage and stop
    // The screen in pixels and its density in pixels per dp (--screen WxH@D).
    float screenWidth = 1080.0f;
    float screenHeight = 1920.0f;
    float screenDensity = 2.625f;
    int failStatus = 64;  // the exit status when the command line is refused
};

/// Reads a screen written WxH@D (pixels, pixels, pixels per dp). False when malformed.
bool parseScreen(const std::string& text, float& width, float& height, float& density);

/// Parses the command line (argv[0] excluded). False with `error` set on bad usage.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
/// The --help text: the options and the commands.
std::string usage();

/// One command line split into words, the comment dropped.
std::vector<std::string> splitCommand(const std::string& line);

class Sim {
  public:
    enum class Outcome { Ok, Failed, Quit };

    explicit Sim(const Options& options);
    ~Sim();
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    /// Runs one command line; prints its output (state, errors) to `out`.
    Outcome execute(const std::string& line, std::ostream& out);
    /// Runs every line of `in`; returns the process exit status.
    int runScript(std::istream& in, std::ostream& out);

    /// The whole state, as `state` prints it, its keys in a reading order.
    nlohmann::ordered_json state();
    /// The same state written over `into`, reusing its nodes (see updateGameState).
    void state(nlohmann::ordered_json& into);
    /// The same state as the one line of JSON `state` prints (dumpLine(state())).
    std::string stateLine();

    // Direct access for tests.
    Runtime& runtime() { return shell_->runtime(); }
    HeadlessPlatform& headless() { return *headless_; }
    Platform& platform() { return headless_->platform; }
    PrefStore& prefs() { return *platform().prefs; }
    std::uint64_t frames() const { return shell_->steps(); }

    void runFrames(int n, float dt);
    /// The screen point (top-left origin) of a world point, or none when it is behind the
    /// camera or off the screen.
    std::optional<Vec2> screenPointOf(Vec3 world) const;

  private:
    /// What the services recorded; hands over the sounds played since the last call.
    ServiceRecord takeRecord();
    std::optional<std::string> run(const std::vector<std::string>& words, bool& quit);
    /// `layout-check SCREEN [Class.field]`: one line per breach of the layout rules.
    Outcome layoutCheckCommand(const std::vector<std::string>& words, std::ostream& out);
    void restart();
    void tapAt(Vec2 point);
    std::optional<std::string> tapObject(GameObject* object);

    Options options_;
    std::unique_ptr<FilePrefStore> filePrefs_;
    std::unique_ptr<HeadlessPlatform> headless_;
    std::unique_ptr<Shell> shell_;  // the runtime, taps, the step and the loaded scenes
    std::vector<std::string> sounds_;
};

/// The whole program: options, script, exit status.
int main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err);

}  // namespace vantorum::sim

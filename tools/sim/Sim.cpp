/*
 * Turns command-line options and lines of text into calls on the headless game. main parses the
 * options, opens the script, locks the saved game's file and builds a Sim, whose runScript hands
 * each line to execute. There splitCommand makes words; state, autoplay and layout-check print
 * their own output, and the other commands go to run, which returns an error text or nothing.
 * Taps, frames and restarts go through the shell, which holds the loaded scene, while the clock,
 * random numbers and services belong to the headless platform. The platform must therefore be set
 * up before the shell starts and must outlive it.
 */
#include "Sim.h"

#include "Autoplay.h"
#include "LayoutCheck.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/FloatChars.h"
#include "platform/PrefsFileLock.h"
#include "platform/Widgets.h"
#include "scenes/Scenes.h"
#include "state/LayoutFacts.h"
#include "world/AsteroidScript.h"
#include "world/StationScript.h"

namespace vantorum::sim {

namespace {

constexpr float kDefaultDt = 1.0f / 60.0f;

// The whole text has to be digits: from_chars stops at the first foreign character, so "12x" is
// caught by the end test, and by then `out` already holds 12. A sign, a leading space or a value
// past 64 bits fails too.
bool parseUInt64(const std::string& s, std::uint64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Like parseUInt64, but a leading minus is accepted, so callers test the range themselves.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Script numbers are always written with a decimal point, whatever the device culture.
bool parseNumber(const std::string& s, double& out) {
    // from_chars also reads "inf" and "nan" as numbers; the isfinite test keeps them away from the
    // clock, the taps and the points.
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// `i` is the index of an optional last word: when the command ends before it, the default frame
// length stands and the call succeeds. Zero and negative lengths are refused, as `run` divides its
// seconds by the result.
bool parseFrameDt(const std::vector<std::string>& w, std::size_t i, float& dt) {
    dt = kDefaultDt;
    if (w.size() <= i) return true;
    double v = 0.0;
    if (!parseNumber(w[i], v) || v <= 0.0) return false;
    dt = static_cast<float>(v);
    return true;
}

std::optional<FakeVideo::Mode> videoMode(const std::string& s) {
    if (s == "finished") return FakeVideo::Mode::Finished;
    if (s == "skipped") return FakeVideo::Mode::Skipped;
    if (s == "failed") return FakeVideo::Mode::Failed;
    if (s == "unavailable") return FakeVideo::Mode::Unavailable;
    return std::nullopt;
}

// Every Button in the scene, shown or not, so a hidden one reads "not shown" rather than
// "unknown".
bool anyButtonNamed(const Scene& scene, const std::string& handler) {
    // Compares the handler's name, not the object's. `press` asks this after finding no shown
    // button, just to choose between its two error texts.
    for (auto* o : scene.allObjects())
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->onClick.name == handler)
                return true;
    return false;
}

// The options as the command line names them; numbers and dates are read by the game's own
// readers after the parse.
struct OptionWords {
    // These stay raw text so that parseOptions can word its own error for each; the language and
    // the two flags need no check and are bound straight to Options.
    std::string prefs, seed, now, scene, script, screen;
};

void describeOptions(CLI::App& app, Options& o, OptionWords& w) {
    app.set_help_flag();  // -h is one of our flags; main decides what help does
    // Unmatched words are collected rather than thrown on, and parseOptions turns the first of
    // them into its own message.
    app.allow_extras();
    // These defaults are copied into options added afterwards, so this has to stay ahead of the
    // add_option calls. A repeated option then takes its last value: "--seed 1 --seed 2" gives 2.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.get_formatter()->column_width(30);
    app.add_option("--prefs", w.prefs, "the saved game's file (default: a store in memory)")
        ->type_name("FILE");
    app.add_option("--lang", o.language, "the device's language; German also sets its culture")
        ->type_name("LANGUAGE");
    app.add_option("--seed", w.seed, "seed of the game's random numbers (default 1)")
        ->type_name("N");
    app.add_option("--now", w.now, "the device's local date and time at start")
        ->type_name("YYYY-MM-DDTHH:MM:SS");
    app.add_option("--scene", w.scene, "the scene to start (default GameScene)")
        ->type_name("Intro|GameScene");
    app.add_option("--screen", w.screen,
                   "the screen in pixels and its pixels per dp (default 1080x1920@2.625)")
        ->type_name("WxH@D");
    app.add_flag("--strict", o.strict, "stop at the first failing command with exit status 2");
    app.add_flag("-h,--help", o.help, "print this help and stop");
    app.add_option("SCRIPT", w.script, "commands to run (default: standard input)")->type_name("");
    app.footer(
        "Reads commands from SCRIPT or standard input: frames, run, wait, pause, resume,\n"
        "restart, press, toggle, tap-system, tap-planet, tap-asteroid, tap-screen, back, video,\n"
        "set points, save, export, import, state, quit, autoplay, layout-check. `state` prints\n"
        "the state as one line of JSON.");
}

}  // namespace

// Values are copied into `out` only where count() shows that the option was given, which keeps the
// defaults of Options for the rest. On failure `out` may already be partly filled, so the caller
// should use just `error` and failStatus.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    CLI::App app{"The real game, headless, driven by text commands.", "vantorum-sim"};
    OptionWords w;
    describeOptions(app, out, w);
    // CLI11's parse overload for a vector takes the words from its back, so they must be handed
    // over last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // Any leftover word refuses the command line. "--foo" is reported as an unknown option; a
    // second plain word, or a lone "-", counts as another script.
    for (const std::string& extra : app.remaining()) {
        error =
            (extra.size() > 1 && extra[0] == '-' ? "unknown option: " : "more than one script: ") +
            extra;
        return false;
    }
    if (app.count("SCRIPT")) out.script = w.script;
    if (app.count("--prefs")) out.prefsPath = w.prefs;
    if (app.count("--seed") && !parseUInt64(w.seed, out.seed)) {
        error = "bad seed: " + w.seed;
        return false;
    }
    if (app.count("--now")) {
        DateTime t;
        if (!DateTime::parse(w.now, t)) {
            error = "bad date and time (YYYY-MM-DDTHH:MM:SS): " + w.now;
            return false;
        }
        out.now = t;
    }
    if (app.count("--screen") &&
        !parseScreen(w.screen, out.screenWidth, out.screenHeight, out.screenDensity)) {
        error = "bad screen (WxH@D, e.g. 1080x1920@2.625): " + w.screen;
        // A bad screen exits with 2, where the other refusals keep the default of 64.
        out.failStatus = 2;
        return false;
    }
    if (app.count("--scene")) {
        if (w.scene != "Intro" && w.scene != "GameScene") {
            error = "unknown scene: " + w.scene + " (Intro or GameScene)";
            return false;
        }
        out.scene = w.scene;
    }
    return true;
}

bool parseScreen(const std::string& text, float& width, float& height, float& density) {
    const auto x = text.find('x'), at = text.find('@');
    if (x == std::string::npos || at == std::string::npos || at < x) return false;
    // Reads one side of the screen. An empty piece fails in from_chars, and a second 'x' lands in
    // the height and fails the end test.
    auto whole = [](std::string_view s, float& v) {
        int n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // A screen of a few pixels or of more than a 16k display is a typing error.
        if (ec != std::errc() || end != s.data() + s.size() || n < 16 || n > 16384) return false;
        v = static_cast<float>(n);
        return true;
    };
    const std::string_view all(text);
    float w = 0, h = 0;
    double d = 0;
    const std::string_view ds = all.substr(at + 1);
    auto [end, ec] = floatchars::from_chars(ds.data(), ds.data() + ds.size(), d);
    // The density range is written as a negated "inside" test so that a NaN, which fails every
    // comparison, is refused as well.
    if (!whole(all.substr(0, x), w) || !whole(all.substr(x + 1, at - x - 1), h) ||
        ec != std::errc() || end != ds.data() + ds.size() || !(d >= 0.5 && d <= 8.0))
        return false;
    width = w;
    height = h;
    density = static_cast<float>(d);
    return true;
}

std::string usage() {
    // Describes the same options over throwaway targets, so the help text cannot drift from what
    // parseOptions accepts.
    CLI::App app{"The real game, headless, driven by text commands.", "vantorum-sim"};
    Options o;
    OptionWords w;
    describeOptions(app, o, w);
    return app.help();
}

std::vector<std::string> splitCommand(const std::string& line) {
    // Without a '#', find gives npos and substr keeps the whole line. A '#' starts a comment even
    // inside a word, and there is no quoting, so a file name in a command can hold neither '#' nor
    // a space. "frames 10 # warm up" becomes "frames" and "10".
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The order matters: the store is loaded before the platform receives its pointer, and screen,
// language, seed and clock are set before the shell starts the scene, which then sees them from
// its first moment. Without a prefs path the pointer passed is null.
Sim::Sim(const Options& options) : options_(options) {
    if (options_.prefsPath) {
        filePrefs_ = std::make_unique<FilePrefStore>(*options_.prefsPath);
        filePrefs_->load();
    }
    headless_ = std::make_unique<HeadlessPlatform>(filePrefs_.get());
    Platform& p = headless_->platform;
    p.screenWidth = options_.screenWidth;
    p.screenHeight = options_.screenHeight;
    p.screenDensity = options_.screenDensity;
    p.textMeasure = &state::textMeasure();
    headless_->device.language = options_.language;
    headless_->random.reseed(options_.seed);
    headless_->clock.current = options_.now ? *options_.now : SystemClock().now();
    // The hook belongs to the AudioSource class, not to one source, and captures this Sim; a
    // second Sim alive at the same time would take it over. It is set before the scene starts so
    // that opening sounds are recorded. takeRecord later empties the list.
    AudioSource::playObserver() = [this](const AudioSource& a) { sounds_.push_back(a.key); };
    shell_ = std::make_unique<Shell>(p);
    // Rereads the file, so values that were set but never written to it are dropped. Assigning
    // filePrefs_ destroys the old store, so p.prefs has to be pointed at the new one before
    // anything reads it. A store in memory is left as it is.
    shell_->onRestart = [this] {
        Platform& p = headless_->platform;
        p.backKeyDown = false;
        if (options_.prefsPath) {
            filePrefs_ = std::make_unique<FilePrefStore>(*options_.prefsPath);
            filePrefs_->load();
            p.prefs = filePrefs_.get();
        }
    };
    shell_->start(options_.scene);
}

// The shell goes first, while the platform, the store and sounds_ still exist; member order alone
// would destroy sounds_ before it. The hook is cleared next because its lambda holds this object's
// address.
Sim::~Sim() {
    shell_.reset();
    AudioSource::playObserver() = nullptr;
}

void Sim::restart() {
    // The application ends without saving and starts again on the store's values.
    shell_->restart(options_.scene);
}

// The clock moves before each step, so the game's code sees the time at the end of the frame it is
// running. With n = 0 nothing happens.
void Sim::runFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        headless_->clock.advance(dt);
        shell_->step(dt);
    }
}

// worldToScreen counts y from the bottom while taps count from the top, hence the flip: on a
// screen 1920 high, y = 1900 becomes 20. The left and top edges are inside and the right and
// bottom ones outside, so x = 1080 is off a screen 1080 wide.
std::optional<Vec2> Sim::screenPointOf(Vec3 world) const {
    const Platform& p = headless_->platform;
    Vec3 s = shell_->runtime().worldToScreen(world);
    if (s.z <= 0.0f) return std::nullopt;
    Vec2 point{s.x, p.screenHeight - s.y};
    if (point.x < 0.0f || point.y < 0.0f || point.x >= p.screenWidth || point.y >= p.screenHeight)
        return std::nullopt;
    return point;
}

void Sim::tapAt(Vec2 point) {
    shell_->tap(point);
}

// Returns the error text, or nothing once the tap is sent. The tap goes to a screen point, not to
// the object itself, so a success here does not prove that the object received it.
std::optional<std::string> Sim::tapObject(GameObject* object) {
    if (!object || !object->activeInHierarchy()) return "not shown";
    auto point = screenPointOf(object->position());
    if (!point) return "not on the screen";
    tapAt(*point);
    return std::nullopt;
}

// Needs at least one word, which execute ensures by dropping empty lines. The result is an error
// text without its "error: " prefix, or nothing on success. The scene can be null, so commands
// that use it test it first.
std::optional<std::string> Sim::run(const std::vector<std::string>& w, bool& quit) {
    const std::string& cmd = w[0];
    Scene* scene = shell_->scene();
    // Bounds the number of arguments, the command word not counted: args(1, 2) accepts two or
    // three words. It must stand first in each condition, since the tests after it index into w.
    auto args = [&](std::size_t lo, std::size_t hi) {
        return w.size() >= lo + 1 && w.size() <= hi + 1;
    };

    if (cmd == "frames") {
        int n = 0;
        float dt = kDefaultDt;
        if (!args(1, 2) || !parseInt(w[1], n) || n < 0 || !parseFrameDt(w, 2, dt))
            return "usage: frames N [DT]";
        runFrames(n, dt);
    } else if (cmd == "run") {
        double seconds = 0.0;
        float dt = kDefaultDt;
        if (!args(1, 2) || !parseNumber(w[1], seconds) || seconds < 0.0 || !parseFrameDt(w, 2, dt))
            return "usage: run SECONDS [DT]";
        // Whole frames until the time is reached; the tolerance absorbs float frame lengths.
        const double frames = std::ceil(seconds / static_cast<double>(dt) - 1e-6);
        // "run 7 0.7" shows the tolerance at work: 0.7 as a float is slightly small, the quotient
        // is about 10.0000002, and without the 1e-6 it would round up to 11 frames instead of 10.
        // The limit is tested on the double because casting a value too large for the integer
        // would be undefined.
        if (frames > 100'000'000.0) return "run: too many frames";
        const auto n = static_cast<long long>(frames);
        runFrames(static_cast<int>(n), dt);
    } else if (cmd == "wait") {
        double seconds = 0.0;
        if (!args(1, 1) || !parseNumber(w[1], seconds)) return "usage: wait SECONDS";
        // Only the clock moves here; no frame is stepped. The sign of the number is not tested, so
        // the calendar's range is the sole limit in either direction.
        if (!headless_->clock.now().canAddSeconds(seconds))
            return "wait: the clock would leave the calendar (years 1 to 9999)";
        headless_->clock.advance(seconds);
    } else if (cmd == "pause" || cmd == "resume") {
        if (!args(0, 0)) return "usage: " + cmd;
        shell_->runtime().pause(cmd == "pause");
    } else if (cmd == "restart") {
        if (!args(0, 0)) return "usage: restart";
        restart();
    } else if (cmd == "press") {
        if (!args(1, 1)) return "usage: press Class.Method";
        if (!scene) return "no scene";
        auto shown = widgets::buttonsNamed(*scene, w[1]);
        if (shown.empty())
            return anyButtonNamed(*scene, w[1]) ? "not shown" : "unknown handler " + w[1];
        // Calls the handler of the first shown match directly instead of tapping, so a panel lying
        // over the button does not stop it. A button may have a name but no callable handler.
        if (shown.front()->onClick.call) shown.front()->onClick.call();
    } else if (cmd == "toggle") {
        if (!args(2, 2) || (w[2] != "on" && w[2] != "off"))
            return "usage: toggle Class.field on|off";
        if (!scene) return "no scene";
        const FieldEntry* f = scene->field(w[1]);
        if (!f || !f->toggle) return "unknown toggle " + w[1];
        // The new value is stored before the handler runs, so the handler can read it. The handler
        // runs even if the toggle already had that value.
        f->toggle->isOn = w[2] == "on";
        if (f->toggle->onChanged.call) f->toggle->onChanged.call();
    } else if (cmd == "tap-system") {
        int k = 0;
        if (!args(1, 1) || !parseInt(w[1], k) || k < 1 || k > 6) return "usage: tap-system K (1-6)";
        if (!scene) return "no scene";
        // The first system with this Key decides the result, so if it is hidden or off the screen
        // the command fails there.
        for (auto* o : scene->allObjects())
            if (auto* s = o->get<StarSystemScript>(); s && s->Key == k) return tapObject(o);
        return "no star system " + w[1];
    } else if (cmd == "tap-planet") {
        int k = 0, p = 0;
        if (!args(2, 2) || !parseInt(w[1], k) || !parseInt(w[2], p) || k < 1 || k > 6 || p < 1 ||
            p > 4)
            return "usage: tap-planet K k (1-6, 1-4)";
        if (!scene) return "no scene";
        for (auto* o : scene->allObjects()) {
            auto* s = o->get<StarSystemScript>();
            if (!s || s->Key != k) continue;
            // "tap-planet 2 3" looks under the system whose Key is 2 for a child named "Planet3".
            GameObject* planet = o->findChild("Planet" + std::to_string(p));
            if (!planet) return "no planet " + w[2] + " in star system " + w[1];
            return tapObject(planet);
        }
        return "no star system " + w[1];
    } else if (cmd == "tap-asteroid") {
        if (!args(0, 0)) return "usage: tap-asteroid";
        if (!scene) return "no scene";
        // The oldest live asteroid a finger can reach: one drifting outside the picture
        // cannot be tapped, and one behind a widget is taken only when no other is in
        // reach (the widget then takes the tap, as it would from a finger).
        AsteroidScript* best = nullptr;
        std::optional<Vec2> bestPoint;
        bool bestClear = false;
        // Separates the two errors below: live asteroids that are all out of view, and no live
        // asteroid at all.
        bool any = false;
        const Platform& p = headless_->platform;
        for (auto* a : scene->findAll<AsteroidScript>()) {
            if (a->gameObject()->pendingDestroy()) continue;
            any = true;
            auto point = screenPointOf(a->gameObject()->position());
            if (!point) continue;
            // A button over it takes the tap as surely as a panel does.
            bool clear =
                !widgets::isPointOverWidget(*scene, *point, p.screenWidth, p.screenHeight) &&
                !widgets::topInteractiveAt(*scene, *point, p.screenWidth, p.screenHeight);
            // A clear asteroid beats a covered one whatever their ages, and age decides between
            // equals. With a covered one aged 9 and clear ones aged 3 and 5, the one aged 5 is
            // tapped. On equal ages the earlier one found stays.
            if (!best || (clear && !bestClear) || (clear == bestClear && a->age > best->age)) {
                best = a;
                bestPoint = point;
                bestClear = clear;
            }
        }
        if (!best) return any ? "no asteroid on the screen" : "no asteroid";
        tapAt(*bestPoint);
    } else if (cmd == "tap-screen") {
        double x = 0.0, y = 0.0;
        if (!args(2, 2) || !parseNumber(w[1], x) || !parseNumber(w[2], y))
            return "usage: tap-screen X Y";
        // The point is in pixels from the top left, the same origin screenPointOf uses, and is
        // passed on without a check against the screen's size.
        tapAt(Vec2{static_cast<float>(x), static_cast<float>(y)});
    } else if (cmd == "back") {
        if (!args(0, 0)) return "usage: back";
        shell_->backKey();
    } else if (cmd == "video") {
        if (!args(1, 1)) return "usage: video finished|skipped|failed|unavailable";
        auto mode = videoMode(w[1]);
        if (!mode) return "usage: video finished|skipped|failed|unavailable";
        headless_->video.mode = *mode;
    } else if (cmd == "set") {
        double v = 0.0;
        if (!args(2, 2) || w[1] != "points" || !parseNumber(w[2], v)) return "usage: set points V";
        if (!scene) return "no scene";
        GalaxyState::of(*scene).points = v;
    } else if (cmd == "save") {
        if (!args(0, 0)) return "usage: save";
        GalaxyScript* galaxy = scene ? GalaxyState::of(*scene).galaxy : nullptr;
        if (!galaxy) return "no galaxy in this scene";
        galaxy->Save();
    } else if (cmd == "export" || cmd == "import") {
        if (!args(1, 1)) return "usage: " + cmd + " FILE";
        if (!scene) return "no scene";
        // Both commands press the game's own button, so they run the same handler as a player and
        // fail while that button is hidden.
        const std::string handler =
            cmd == "export" ? "GuiScript.Click_ExportSave" : "GuiScript.Click_ImportSave";
        auto shown = widgets::buttonsNamed(*scene, handler);
        if (shown.empty()) return "not shown: " + handler + " (open the options first)";
        FakeSaveFiles& files = headless_->saveFiles;
        if (cmd == "import") {
            // The file picker answers with the file's text.
            std::ifstream in(w[1], std::ios::binary);
            if (!in) return "cannot read " + w[1];
            std::ostringstream text;
            text << in.rdbuf();
            // The answer has to be in place before the press below, because the handler asks for
            // it from there.
            files.nextImport = text.str();
            files.cancelImport = false;
            files.deferred = false;
        }
        // The handler returns nothing, so a grown list is the sign that it exported. The target
        // file is opened after that test, and a press that exports nothing leaves an existing file
        // untouched.
        const std::size_t before = files.exports.size();
        if (shown.front()->onClick.call) shown.front()->onClick.call();
        if (cmd == "export") {
            if (files.exports.size() == before) return "nothing was exported";
            std::ofstream out(w[1], std::ios::binary | std::ios::trunc);
            out << files.exports.back();
            // Flushing here brings out a failed write while it can still be reported; a file that
            // could not be opened fails this test too.
            if (!out.flush()) return "cannot write " + w[1];
        }
    } else if (cmd == "quit") {
        quit = true;
    } else {
        return "unknown command " + cmd;
    }
    return std::nullopt;
}

// Blank and comment-only lines succeed without output. The commands that print results are handled
// here because run has no access to `out`.
Sim::Outcome Sim::execute(const std::string& line, std::ostream& out) {
    auto words = splitCommand(line);
    if (words.empty()) return Outcome::Ok;
    if (words[0] == "state") {
        if (words.size() != 1) {
            out << "error: usage: state\n";
            return Outcome::Failed;
        }
        // Printing the state also hands over the recorded sounds, so a second `state` straight
        // after it no longer lists them.
        out << stateLine() << '\n';
        return Outcome::Ok;
    }
    if (words[0] == "autoplay") return autoplayCommand(*this, words, out);
    if (words[0] == "layout-check") return layoutCheckCommand(words, out);
    bool quit = false;
    auto error = run(words, quit);
    // Done after run has returned, since run holds pointers into the scene that a restart in
    // mid-command would leave dangling. It happens whether or not the command failed.
    shell_->restartIfAsked();  // a press that imported a game
    if (error) {
        out << "error: " << *error << '\n';
        return Outcome::Failed;
    }
    return quit ? Outcome::Quit : Outcome::Ok;
}

Sim::Outcome Sim::layoutCheckCommand(const std::vector<std::string>& words, std::ostream& out) {
    const Scene* scene = shell_->scene();
    if (words.size() < 2 || words.size() > 3) {
        out << "error: usage: layout-check SCREEN [Class.field]\n";
        return Outcome::Failed;
    }
    if (!scene) {
        out << "error: no scene\n";
        return Outcome::Failed;
    }
    // Without the font every text would pass unmeasured.
    if (!state::textFont()) {
        out << "error: no font to measure texts with (DejaVu Sans, fonts-dejavu-core)\n";
        return Outcome::Failed;
    }
    // The field that shows the screen was reached, so a script that went astray is told.
    if (words.size() == 3) {
        // A field entry may name its object directly or only through its label or image, so these
        // are tried in turn. An unknown field ends up with no object and is reported as not shown.
        const FieldEntry* e = scene->field(words[2]);
        const GameObject* o = e ? e->object : nullptr;
        if (e && !o && e->label) o = e->label->gameObject();
        if (e && !o && e->image) o = e->image->gameObject();
        if (!o || !o->activeInHierarchy()) {
            out << "error: " << words[1] << ": " << words[2] << " is not shown\n";
            return Outcome::Failed;
        }
    }
    const Platform& p = headless_->platform;
    char screen[64];
    std::snprintf(screen, sizeof screen, "%gx%g@%g", static_cast<double>(p.screenWidth),
                  static_cast<double>(p.screenHeight), static_cast<double>(p.screenDensity));
    const Projector project = [this](Vec3 world) { return screenPointOf(world); };
    // words[1] is just a label repeated in the output. Breaches are results, not failures: the
    // command still returns Ok, so --strict does not stop on them and a caller has to look for the
    // "layout:" lines.
    for (const LayoutViolation& v : checkLayout(*scene, p, {}, project))
        out << "layout: " << words[1] << ' ' << screen << ' ' << options_.language << ' ' << v.where
            << ' ' << v.rule << ": " << v.figures << '\n';
    return Outcome::Ok;
}

int Sim::runScript(std::istream& in, std::ostream& out) {
    for (std::string line; std::getline(in, line);) {
        Outcome o = execute(line, out);
        // Flushed after each command so that a program driving the sim through a pipe gets the
        // answer before it sends the next line.
        out.flush();
        if (o == Outcome::Quit) break;
        // Without --strict a failed command is only printed and the script goes on; both `quit`
        // and the end of the input give status 0.
        if (o == Outcome::Failed && options_.strict) return 2;
    }
    return 0;
}

int main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err) {
    Options options;
    std::string error;
    if (!parseOptions(args, options, error)) {
        err << "vantorum-sim: " << error << " (see --help)\n";
        return options.failStatus;
    }
    // Help is looked at after the whole command line has passed, so a bad seed beside --help is
    // still refused.
    if (options.help) {
        out << usage();
        return 0;
    }
    // The script is opened before the lock is taken and the Sim is built, so an unreadable one
    // ends the program before the saved game is touched.
    std::ifstream file;
    if (options.script) {
        file.open(*options.script);
        if (!file) {
            err << "vantorum-sim: cannot read " << *options.script << "\n";
            return 66;
        }
    }
    // The same lock as the native game: a second copy on one file would overwrite the
    // first one's progress. A folder where no lock file can be made is left to the store.
    PrefsFileLock lock;
    // `lock` is declared before `sim` and so destroyed after it, which keeps the file held until
    // the game is gone. A store in memory needs no lock.
    if (options.prefsPath) {
        std::string lockError;
        switch (lock.acquire(*options.prefsPath, lockError)) {
            case PrefsFileLock::Result::Locked:
                break;
            case PrefsFileLock::Result::HeldByOther:
                err << "vantorum-sim: " << *options.prefsPath
                    << " is in use by another running copy of the game\n";
                return 75;
            case PrefsFileLock::Result::Failed:
                err << "vantorum-sim: " << lockError << "; going on without the lock\n";
                break;
        }
    }
    Sim sim(options);
    // The cast gives both branches the type std::istream&, so the conditional picks a reference
    // and copies no stream.
    return sim.runScript(options.script ? static_cast<std::istream&>(file) : in, out);
}

}  // namespace vantorum::sim

// vantorum-sim: its command line, its commands and the shape of its state.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../tools/sim/Sim.h"
#include "core/GalaxyScript.h"
#include "platform/PrefsFileLock.h"

namespace vantorum::sim {
namespace {

using nlohmann::json;

// Tests the simulator from its smallest parts outward. Option parsing, command splitting and
// number printing are called as plain functions; after that, scripts run on a Sim whose clock
// starts at a fixed moment, and lastState() parses the printed JSON back for the checks. Reading a
// state uses up the sounds gathered since the previous reading, so tests that compare two readings
// take one first to empty the list. The tests that need a preference file work in a temporary
// directory named after the process id, which keeps parallel runs apart, and main() is called with
// string streams in place of the console.
TEST(SimOptions, ParsesEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--prefs", "p.json", "--lang", "German", "--seed", "42", "--now",
                              "2026-12-22T10:00:00", "--scene", "Intro", "--strict", "play.sim"},
                             o, error))
        << error;
    EXPECT_EQ(o.prefsPath, "p.json");
    EXPECT_EQ(o.language, "German");
    EXPECT_EQ(o.seed, 42u);
    ASSERT_TRUE(o.now.has_value());
    EXPECT_EQ(o.now->toStringSeconds(), "2026-12-22T10:00:00");
    EXPECT_EQ(o.scene, "Intro");
    EXPECT_TRUE(o.strict);
    EXPECT_EQ(o.script, "play.sim");
}

TEST(SimOptions, SeedIsDecimalAndTheLastValueCounts) {
    Options o;
    std::string error;
    // A parser that guesses the base would read "010" as octal 8; the expected 10 shows that the
    // leading zero has no meaning.
    ASSERT_TRUE(parseOptions({"--seed", "010", "--lang", "French", "--lang", "German"}, o, error))
        << error;
    EXPECT_EQ(o.seed, 10u);
    EXPECT_EQ(o.language, "German");
}

TEST(SimOptions, DefaultsAndBadUsage) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({}, o, error));
    EXPECT_FALSE(o.prefsPath);
    EXPECT_EQ(o.language, "English");
    EXPECT_EQ(o.seed, 1u);
    EXPECT_FALSE(o.now);
    EXPECT_EQ(o.scene, "GameScene");
    EXPECT_FALSE(o.strict);
    EXPECT_FALSE(o.script);

    // The list covers unreadable values, options without their value, an unknown scene, an unknown
    // option and a second script. "0x10" and "-1" pin the seed to plain unsigned decimal digits.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "x"},       {"--seed"},         {"--now", "yesterday"},
        {"--scene", "Galaxy"}, {"--volume", "3"},  {"a.sim", "b.sim"},
        {"--prefs"},           {"--seed", "0x10"}, {"--seed", "-1"},
    };
    for (const auto& args : bad) {
        // Fresh options for each case, so nothing left by a half-parsed earlier one can influence
        // the result.
        Options x;
        std::string e;
        EXPECT_FALSE(parseOptions(args, x, e)) << args.front();
        EXPECT_FALSE(e.empty());
    }
}

TEST(SimCommands, SplitDropsCommentsAndBlanks) {
    // Runs of spaces count as one separator, and everything from the # on is dropped.
    EXPECT_EQ(splitCommand("  frames   10 0.5  # ten slow frames"),
              (std::vector<std::string>{"frames", "10", "0.5"}));
    EXPECT_TRUE(splitCommand("# only a comment").empty());
    EXPECT_TRUE(splitCommand("   ").empty());
    // A script saved with Windows line endings leaves a carriage return on each line; it must not
    // become part of the command's name.
    EXPECT_EQ(splitCommand("state\r"), (std::vector<std::string>{"state"}));
}

TEST(SimJson, NumbersKeepTheirShortestText) {
    // Widening 0.1f directly to double would print 0.10000000149011612. floatForJson() gives the
    // double whose shortest text is also that of the float.
    EXPECT_EQ(dumpLine(json(floatForJson(0.1f))), "0.1");
    EXPECT_EQ(dumpLine(json(floatForJson(899.98f))), "899.98");
    EXPECT_EQ(dumpLine(json(floatForJson(2.0166655f))), "2.0166655");
    // The nicer text must not cost precision: narrowing the double again has to give the very same
    // float.
    EXPECT_EQ(static_cast<float>(floatForJson(0.78431374f)), 0.78431374f);
    EXPECT_EQ(dumpLine(json(142.5600113296511)), "142.5600113296511");
    EXPECT_EQ(dumpLine(json(880.999965667724)), "880.999965667724");
    // A whole double is printed without ".0", so the printed line does not show whether a number
    // was an integer.
    EXPECT_EQ(dumpLine(json(13250.0)), "13250");
    // JSON has no way to write NaN, so it becomes null and the line stays parseable.
    EXPECT_EQ(dumpLine(json(std::nan(""))), "null");
    // The keys come out sorted, "list" before "text", whatever order they were given in. The star
    // stays as it is, while quotes and line breaks are escaped.
    EXPECT_EQ(dumpLine(json{{"text", "\u2605 \"1\"\n"}, {"list", {1, 2.5, true, nullptr}}}),
              "{\"list\":[1,2.5,true,null],\"text\":\"\u2605 \\\"1\\\"\\n\"}");
    // The shortest text still has to read back as the same double; 0.1 + 0.2, for example, needs
    // 17 digits for that.
    for (double d : {0.1 + 0.2, 1e-7, 9.223372036854776e17, -3.25})
        EXPECT_EQ(std::stod(dumpLine(json(d))), d);
}

class SimTest : public ::testing::Test {
  protected:
    static Options fixed() {
        Options o;
        o.now = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
        return o;
    }
    // The exit code is dropped here and errors stay in the returned text, so a test that cares
    // about either calls runScript() or execute() itself.
    std::string run(Sim& sim, const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        sim.runScript(in, out);
        return out.str();
    }
    // Lines that do not start with a brace, error lines among them, are skipped. Without any state
    // line the result is a JSON null.
    static json lastState(const std::string& output) {
        std::istringstream in(output);
        json last;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{') last = json::parse(line);
        return last;
    }
};

TEST_F(SimTest, StateHasEverySection) {
    Sim sim(fixed());
    json s = lastState(run(sim, "frames 60\nstate\n"));
    for (const char* key :
         {"scene", "time", "galaxy", "stations", "mothership", "collectors", "camera", "asteroids",
          "pirates", "fields", "sounds", "services", "prefs"})
        EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(s["scene"], "GameScene");
    EXPECT_EQ(s["time"]["frames"], 60);
    // Sixty frames without a given length move the clock by one second, so the default frame is a
    // sixtieth of a second.
    EXPECT_EQ(s["time"]["now"], "2026-12-22T10:00:01");
    // Six systems with four planets each, stored system by system: planet 4 of system 6 is at 5 *
    // 4 + 3 = 23.
    EXPECT_EQ(s["stations"].size(), 24u);
    EXPECT_EQ(s["stations"][0]["UniqueID"], "STAT-1-1-");
    EXPECT_EQ(s["stations"][23]["UniqueID"], "STAT-6-4-");
    EXPECT_EQ(s["collectors"].size(), 3u);
    EXPECT_EQ(s["collectors"][2]["shipNumber"], 3);
    EXPECT_EQ(s["galaxy"]["systemActive"].size(), 6u);
    EXPECT_EQ(s["mothership"]["currentStation"], "STAT-1-1-");
    EXPECT_TRUE(s["camera"]["currentSystem"].is_null());
    EXPECT_EQ(s["fields"]["GuiScript.label_points"]["text"], "\u2605 13,250");
    EXPECT_TRUE(s["fields"]["GuiScript.toggle_music"].contains("isOn"));
    EXPECT_TRUE(s["fields"].contains("GuiScript.stoneIcons[5]"));
    EXPECT_TRUE(s["fields"].contains("SystemListScript[6].text_planet4"));
    EXPECT_EQ(s["services"]["notifications"].size(), 3u);
    // Due exactly a day after the start and not after the 60 frames, so it was scheduled before
    // the clock had moved a second.
    EXPECT_EQ(s["services"]["notifications"][0]["due"], "2026-12-23T10:00:00");
    EXPECT_EQ(s["services"]["keepAwake"], true);
    EXPECT_FLOAT_EQ(s["prefs"]["MUSIC_VOL"].get<float>(), 0.3f);
}

// The printed line is written without building the JSON object; it must stay the object's
// text byte for byte: in the intro, in German (text that needs the writer's escaping), after
// a save (every stored key), at a station with asteroids, during a pirates' fight.
TEST_F(SimTest, StateLineIsTheStateObjectsText) {
    struct Case {
        const char* name;
        std::string language;
        std::string scene;
        const char* script;
    };
    // Each case gets its own Sim, and its script leads to a state with other sections, texts or
    // stored keys than the case before.
    const Case cases[] = {
        {"intro", "English", "Intro", "frames 2\n"},
        {"german", "German", "GameScene", "frames 30\npress GuiScript.Click_Research\nframes 2\n"},
        {"saved", "English", "GameScene",
         "frames 2\nset points 1e7\npress GuiScript.Click_Build_Station\nsave\nrestart\n"
         "frames 2\n"},
        {"station", "English", "GameScene",
         "set points 1e7\nframes 2\ntap-system 1\nrun 2\ntap-planet 1 1\nrun 12\n"},
    };
    for (const Case& c : cases) {
        Options o = fixed();
        o.language = c.language;
        o.scene = c.scene;
        Sim sim(o);
        run(sim, c.script);
        sim.state();  // the sounds so far, so that both calls below see none
        // No frame runs between the two calls, so both describe the same moment and any difference
        // comes from the writers.
        const std::string line = sim.stateLine();
        EXPECT_EQ(line, dumpLine(sim.state())) << c.name;
        // Being equal to the object's text is one check; that the text is valid JSON at all is
        // tested separately.
        EXPECT_TRUE(json::accept(line)) << c.name;
    }
}

// A state brought up to date in place must be the state built afresh, down to the JSON
// types of its numbers (dump() tells 13250 from 13250.0), also when the shape changes
// between two updates: the intro becomes the game, stations get built, a dialog opens.
TEST_F(SimTest, StateUpdatedInPlaceIsTheFreshState) {
    Options o = fixed();
    o.scene = "Intro";
    Sim sim(o);
    // Kept across all steps, so every update starts from the shape the previous step left. The
    // ordered type keeps insertion order, which makes a changed key order show in dump() too.
    nlohmann::ordered_json kept;
    // The steps build on each other in one game and cannot be reordered: the station is built
    // where the step before has moved the view.
    const char* steps[] = {
        "frames 2",
        "press IntroScript.Click_Play\nframes 2",
        "set points 1e7\nframes 30",
        "press GuiScript.Click_Research\nframes 2",
        "back\ntap-system 1\nrun 2\ntap-planet 1 1\nrun 3",
        "press GuiScript.Click_Build_Station\nrun 12",
    };
    for (const char* step : steps) {
        run(sim, std::string(step) + "\n");
        sim.state();  // the sounds so far, so that both calls below see none
        sim.state(kept);
        EXPECT_EQ(kept.dump(), sim.state().dump()) << step;
    }
}

TEST_F(SimTest, IntroStateHasNoGameSections) {
    Options o = fixed();
    o.scene = "Intro";
    Sim sim(o);
    json s = lastState(run(sim, "frames 2\nstate\n"));
    EXPECT_EQ(s["scene"], "Intro");
    for (const char* key :
         {"galaxy", "stations", "mothership", "collectors", "camera", "asteroids", "pirates"})
        EXPECT_FALSE(s.contains(key)) << key;
    EXPECT_TRUE(s["fields"].contains("IntroScript.label_hint"));
    EXPECT_FALSE(s["fields"]["IntroScript.label_hint"]["text"].get<std::string>().empty());

    json after = lastState(run(sim, "press IntroScript.Click_Play\nframes 1\nstate\n"));
    EXPECT_EQ(after["scene"], "GameScene");
    // The scene the simulator starts with is not in this list; just the load caused by the Play
    // button is.
    EXPECT_EQ(after["services"]["loadedScenes"], json::array({"GameScene"}));
}

TEST_F(SimTest, FailingCommandsSayWhy) {
    Sim sim(fixed());
    struct Case {
        const char* line;
        const char* error;
    };
    // A command can fail by its form or by the moment. "tap-system 7" is outside 1 to 6 and gets
    // the usage text, while "tap-system 2" is well formed but cannot be tapped now. A wait of 1e12
    // seconds is more than 31,000 years, past either end of the calendar.
    const Case cases[] = {
        {"jump 3", "error: unknown command jump"},
        {"frames", "error: usage: frames N [DT]"},
        {"frames ten", "error: usage: frames N [DT]"},
        {"press GuiScript.Click_Nothing", "error: unknown handler GuiScript.Click_Nothing"},
        {"press GuiScript.Click_Build_Station", "error: not shown"},
        {"toggle GuiScript.toggle_music maybe", "error: usage: toggle Class.field on|off"},
        {"toggle GuiScript.label_points on", "error: unknown toggle GuiScript.label_points"},
        {"tap-system 7", "error: usage: tap-system K (1-6)"},
        {"tap-system 2", "error: not shown"},
        {"tap-asteroid", "error: no asteroid"},
        {"video later", "error: usage: video finished|skipped|failed|unavailable"},
        {"set balance 3", "error: usage: set points V"},
        {"wait 1e12", "error: wait: the clock would leave the calendar (years 1 to 9999)"},
        {"wait -1e12", "error: wait: the clock would leave the calendar (years 1 to 9999)"},
        {"run 1e300", "error: run: too many frames"},
    };
    run(sim, "frames 2\n");
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(sim.execute(c.line, out), Sim::Outcome::Failed) << c.line;
        // The whole output is compared, so a failing command has to print one error line and
        // nothing else.
        EXPECT_EQ(out.str(), std::string(c.error) + "\n") << c.line;
    }
}

TEST_F(SimTest, StrictStopsAtTheFirstFailure) {
    Options o = fixed();
    o.strict = true;
    Sim sim(o);
    std::istringstream in("frames 1\nnonsense\nstate\n");
    std::ostringstream out;
    // Strict mode ends the script with code 2 at the bad line, so the "state" after it prints
    // nothing.
    EXPECT_EQ(sim.runScript(in, out), 2);
    EXPECT_EQ(out.str(), "error: unknown command nonsense\n");

    Sim lenient(fixed());
    std::istringstream in2("nonsense\nquit\nstate\n");
    std::ostringstream out2;
    // Without strict the error is just reported and the script goes on. Here "quit" ends it before
    // "state", and the code is still 0.
    EXPECT_EQ(lenient.runScript(in2, out2), 0);
    EXPECT_EQ(out2.str(), "error: unknown command nonsense\n");
}

TEST_F(SimTest, SoundsAreThoseSinceThePreviousState) {
    Sim sim(fixed());
    json first = lastState(run(sim, "frames 2\npress GuiScript.Click_Research\nstate\n"));
    // The names come in the order played: the music of the opening scene, then the click of the
    // press.
    EXPECT_EQ(first["sounds"], json::array({"GuiScript.audio_music", "GuiScript.audio_click"}));
    json second = lastState(run(sim, "state\n"));
    // The first state used up the list and no frame has run since, so nothing is left to report.
    EXPECT_TRUE(second["sounds"].empty());
    EXPECT_EQ(second["fields"]["GuiScript.panel_Research"]["shown"], true);
}

TEST_F(SimTest, SetPointsAndToggleMusic) {
    Sim sim(fixed());
    json s =
        lastState(run(sim, "set points 1e6\ntoggle GuiScript.toggle_music off\nframes 2\nstate\n"));
    EXPECT_EQ(s["galaxy"]["points"], 1e6);
    EXPECT_EQ(s["fields"]["GuiScript.toggle_music"]["isOn"], false);
    // Switching the toggle off shows up in the preferences as volume zero.
    EXPECT_EQ(s["prefs"]["MUSIC_VOL"], 0.0);
}

TEST_F(SimTest, ClockMovesWithFramesAndWait) {
    Sim sim(fixed());
    // Two seconds in steps of 0.5 make 4 frames. The wait then adds an hour to the clock but no
    // frames and no scene time, hence 11:00:02 with 2 seconds since the load.
    json s = lastState(run(sim, "run 2 0.5\nwait 3600\nstate\n"));
    EXPECT_EQ(s["time"]["frames"], 4);
    EXPECT_EQ(s["time"]["now"], "2026-12-22T11:00:02");
    EXPECT_FLOAT_EQ(s["time"]["sinceSceneLoad"].get<float>(), 2.0f);

    // A refused wait leaves the clock where it was; a long one within the calendar is kept.
    s = lastState(run(sim, "wait 1e12\nstate\n"));
    EXPECT_EQ(s["time"]["now"], "2026-12-22T11:00:02");
    s = lastState(run(sim, "wait 2.5e11\nstate\n"));
    // 2.5e11 seconds are about 7922 years, which takes the end of 2026 into 9949, still inside the
    // calendar.
    EXPECT_EQ(s["time"]["now"].get<std::string>().substr(0, 4), "9949");
}

TEST_F(SimTest, TapScreenGoesThroughTheWidgets) {
    Sim sim(fixed());
    // The research button sits in the bottom bar, third from the left.
    json s = lastState(run(sim, "frames 2\ntap-screen 675 1835\nstate\n"));
    EXPECT_EQ(s["fields"]["GuiScript.panel_Research"]["shown"], true);
}

TEST_F(SimTest, RestartRereadsTheStoreFile) {
    auto dir = std::filesystem::temp_directory_path() /
               ("vantorum-sim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Options o = fixed();
    o.prefsPath = (dir / "prefs.json").string();
    {
        Sim sim(o);
        json s = lastState(
            run(sim, "frames 2\nset points 50000\nsave\nset points 7\nrestart\nframes 2\nstate\n"));
        // The 7 was set after the save, so the restart must lose it and come back with the stored
        // 50000.
        EXPECT_EQ(s["galaxy"]["points"], 50000.0);
        // Two frames before the restart and two after: the count runs on through a restart.
        EXPECT_EQ(s["time"]["frames"], 4);
    }
    {
        Sim again(o);  // a new run finds the same file
        json s = lastState(run(again, "frames 1\nstate\n"));
        EXPECT_EQ(s["galaxy"]["points"], 50000.0);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SimTest, RestartWithAMemoryStoreKeepsIt) {
    Sim sim(fixed());
    json s = lastState(
        run(sim, "frames 2\nset points 777\nsave\nset points 1\nrestart\nframes 1\nstate\n"));
    // With no file behind it, the store itself has to survive the restart: the saved 777 comes
    // back and the unsaved 1 is gone.
    EXPECT_EQ(s["galaxy"]["points"], 777.0);
    EXPECT_EQ(s["camera"]["currentStation"], nullptr);
}

// Two copies on one file: the later one would overwrite the first one's progress, so it
// refuses to start and leaves the file alone.
TEST_F(SimTest, MainRefusesAFileAnotherCopyHolds) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vantorum-sim-lock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string prefs = (dir / "prefs.json").string();
    std::istringstream in("set points 5\nsave\n");
    std::ostringstream out, err;
    {
        // The lock lives as long as this block. Its end releases the file, which is what lets the
        // second main() below succeed.
        PrefsFileLock first;
        std::string error;
        ASSERT_EQ(first.acquire(prefs, error), PrefsFileLock::Result::Locked) << error;
        EXPECT_NE(main({"--prefs", prefs}, in, out, err), 0);
        const std::string said = err.str();
        EXPECT_NE(said.find("in use by another running copy"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
        // The refused run must not even create the file, though its script asks for a save.
        EXPECT_FALSE(std::filesystem::exists(prefs));
    }
    std::istringstream again("set points 5\nsave\n");
    // Emptied so that a message printed on failure belongs to the second run alone.
    err.str("");
    EXPECT_EQ(main({"--prefs", prefs}, again, out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(prefs));
    std::filesystem::remove_all(dir);
}

TEST_F(SimTest, MainReportsBadUsage) {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(main({"--bogus"}, in, out, err), 64);
    EXPECT_NE(err.str().find("unknown option: --bogus"), std::string::npos);
    // A script that cannot be opened has a different exit code from bad usage, so a caller can
    // tell the two apart.
    EXPECT_EQ(main({"/nonexistent/script.sim"}, in, out, err), 66);
}

}  // namespace
}  // namespace vantorum::sim

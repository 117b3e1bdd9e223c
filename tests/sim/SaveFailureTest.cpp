// The game over a preference file that cannot be written: it keeps running with its
// progress in memory, says so once, and the next save after the folder is writable again
// stores everything.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../tools/sim/Sim.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Log.h"

namespace vantorum::sim {
namespace {

namespace fs = std::filesystem;

TEST(SaveFailure, GameKeepsPlayingAndSavesOnceItCan) {
    const fs::path dir =
        fs::temp_directory_path() / ("vantorum-savefail-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path folder = dir / "saves";
    std::ofstream(folder.string()) << "a file where the folder should be";

    std::vector<std::string> lines;
    setLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
    {
        Options o;
        o.now = DateTime::fromParts(2026, 12, 22, 10, 0, 0);
        o.prefsPath = (folder / "prefs.json").string();
        Sim sim(o);
        std::ostringstream out;
        // Building the first station saves; so do pauses and the save command.
        for (const char* line :
             {"run 1.5", "press GuiScript.Click_CloseHints", "tap-system 1", "run 1.5",
              "tap-planet 1 1", "run 1.5", "press GuiScript.Click_Build_Station", "run 30", "pause",
              "resume", "save", "run 30", "save"})
            ASSERT_EQ(sim.execute(line, out), Sim::Outcome::Ok) << line << ": " << out.str();
        EXPECT_EQ(sim.state()["galaxy"]["stationmultiplier"], 1);
        int failures = 0;
        for (const auto& l : lines) failures += l.find("cannot write") != std::string::npos ? 1 : 0;
        EXPECT_EQ(failures, 1) << "one line for the whole episode";
        EXPECT_EQ(sim.prefs().getInt("stationmultiplier", 0), 1);  // kept in memory

        fs::remove(folder);
        const double points = GalaxyState::of(*sim.runtime().scene()).points;
        ASSERT_EQ(sim.execute("save", out), Sim::Outcome::Ok);
        EXPECT_NE(lines.back().find("again"), std::string::npos) << lines.back();

        // What was saved is the game: a restart from the file has the station and balance.
        ASSERT_EQ(sim.execute("restart", out), Sim::Outcome::Ok);
        sim.runFrames(1, 1.0f / 60.0f);
        EXPECT_EQ(sim.state()["galaxy"]["stationmultiplier"], 1);
        EXPECT_GE(GalaxyState::of(*sim.runtime().scene()).points, points);
    }
    setLogSink({});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vantorum::sim

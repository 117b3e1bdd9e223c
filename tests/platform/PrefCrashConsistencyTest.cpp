// A process that saves a changing game over and over is killed at random moments; whatever
// it leaves behind must load, whole and consistent, never older than the last save that
// completed, and leave no temporary file after the next start. VANTORUM_KILLS sets the
// number of kills (1,000 by default, about 15 s in the sanitizer build).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/Log.h"
#include "platform/PrefStore.h"

namespace vantorum {
namespace {

namespace fs = std::filesystem;

constexpr int kPayloadKeys = 12;

// A checksum over the counter and every payload key, as text.
std::string checksumOf(const PrefStore& s) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& text) {
        for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    };
    mix(std::to_string(s.getInt("counter", -1)));
    for (int i = 0; i < kPayloadKeys; ++i) {
        const std::string k = "key" + std::to_string(i);
        mix(s.getString(k, "?"));
        mix(std::to_string(s.getFloat(k + "f", -1.0f)));
    }
    return std::to_string(h);
}

void fillSave(PrefStore& store, int counter) {
    store.setInt("counter", counter);
    for (int i = 0; i < kPayloadKeys; ++i) {
        const std::string k = "key" + std::to_string(i);
        store.setString(
            k, std::to_string(counter * 31 + i) + std::string(static_cast<std::size_t>(i), 'x'));
        store.setFloat(k + "f", static_cast<float>(counter) * 0.5f + static_cast<float>(i));
    }
    store.setString("checksum", checksumOf(store));
}

// The saving process: continues from what is on disk, says it is ready, saves forever and
// tells the counter of every save that completed.
[[noreturn]] void saveForever(const std::string& path, int report) {
    setLogSink([](std::string_view) {});
    FilePrefStore store(path);
    store.load();
    std::int32_t counter = store.getInt("counter", 0);
    if (::write(report, &counter, sizeof counter) != sizeof counter) ::_exit(3);
    for (;;) {
        fillSave(store, ++counter);
        if (store.save() && ::write(report, &counter, sizeof counter) != sizeof counter) ::_exit(3);
    }
}

int killCount() {
    const char* env = std::getenv("VANTORUM_KILLS");
    const int n = env != nullptr ? std::atoi(env) : 0;
    return n > 0 ? n : 1000;
}

TEST(PrefCrashConsistency, EveryKilledSaveLeavesALoadableCompleteGame) {
    const fs::path dir =
        fs::temp_directory_path() / ("vantorum-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.json").string();

    // Kills land anywhere within a few saves: the pause is drawn up to four save lengths.
    std::int64_t saveUs = 0;
    {
        FilePrefStore probe((dir / "probe.json").string());
        auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= 5; ++i) {
            fillSave(probe, i);
            probe.save();
        }
        saveUs = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count() /
                 5;
        fs::remove((dir / "probe.json"));
        fs::remove((dir / "probe.json.bak"));
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::int64_t> delayUs(0, 4 * std::max<std::int64_t>(saveUs, 50));
    int seen = 0;         // the counter of the last load
    int roundsSaved = 0;  // rounds in which the killed process got at least one save done
    const int kRounds = killCount();
    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            ::close(pipeFds[0]);
            saveForever(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::int32_t completed = 0;
        const bool ready = ::read(pipeFds[0], &completed, sizeof completed) == sizeof completed;
        if (ready) ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the saver ended by itself";
        for (std::int32_t c = 0; ::read(pipeFds[0], &c, sizeof c) == sizeof c;) completed = c;
        ::close(pipeFds[0]);

        std::vector<std::string> lines;
        setLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
        FilePrefStore store(path);
        const bool loaded = store.load();
        setLogSink({});
        ASSERT_TRUE(loaded) << "round " << round << ": lost";
        EXPECT_TRUE(lines.empty()) << "round " << round << ": " << lines.front();
        ASSERT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")))
            << "round " << round << ": a stale temporary file after the start";
        if (store.values().empty()) {
            ASSERT_EQ(seen, 0) << "round " << round << ": a saved game vanished";
            ASSERT_EQ(completed, 0) << "round " << round << ": a completed save was lost";
            continue;
        }
        const int counter = store.getInt("counter", -1);
        ASSERT_GE(counter, seen) << "round " << round << ": the game went back in time";
        ASSERT_GE(counter, completed) << "round " << round << ": a completed save rolled back";
        ASSERT_EQ(store.getString("checksum", ""), checksumOf(store))
            << "round " << round << ": a torn save with counter " << counter;
        ASSERT_EQ(store.values().size(), static_cast<std::size_t>(2 + 2 * kPayloadKeys));
        if (counter > seen) ++roundsSaved;
        seen = counter;
    }
    // The kills must land at all moments, also after saves, or the test proves little.
    RecordProperty("roundsWithASave", roundsSaved);
    RecordProperty("lastCounter", seen);
    EXPECT_GT(roundsSaved, kRounds / 10);
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "prefs.json" || name == "prefs.json.bak") << name;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vantorum

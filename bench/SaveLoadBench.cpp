// The cost of saving and loading the whole game: the galaxy's save into the file store
// (serialising, writing, flushing, renaming), beside a bare durable write of the same bytes,
// and reading it back.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "FullGame.h"
#include "platform/PrefStore.h"

namespace vantorum::bench {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes of a save written to a new file, flushed, renamed over the old one and the
// folder flushed, with nothing else around it: the least any durable save can cost.
bool bareWrite(const std::string& folder, const std::string& tmp, const std::string& path,
               const std::string& bytes) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dirFd >= 0 && ::fsync(dirFd) == 0;
    if (dirFd >= 0) ::close(dirFd);
    return ok;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// GalaxyScript::Save with the file store (every key, the text, the kept copy, the durable
// write) against the bare write of the bytes it wrote, in the same folder. The disk's
// flushes on a shared machine vary far more from one moment to the next than between the
// two, so each iteration times one pair back to back, in turns which goes first, and the
// figure is the median of the pairs' ratios. The iteration's time is the save's.
void BM_SaveVsBareWrite(benchmark::State& state) {
    ScratchDir dir;
    sim::Sim s(fullGameOptions(dir.file("prefs.json")));
    buildFullGalaxy(s);
    if (!checkFullGalaxy(s, state, false)) return;
    const std::string folder = dir.path.string();
    const std::string tmp = dir.file("bare.json.tmp");
    const std::string path = dir.file("bare.json");
    GalaxyState& galaxy = galaxyState(s);
    std::string bytes;
    auto timeSave = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        galaxy.Save();
        const auto t1 = std::chrono::steady_clock::now();
        bytes = prefsfile::serialize(s.prefs().values());  // what it wrote; not timed
        return std::chrono::duration<double>(t1 - t0).count();
    };
    auto timeBare = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = bareWrite(folder, tmp, path, bytes);
        const auto t1 = std::chrono::steady_clock::now();
        return ok ? std::chrono::duration<double>(t1 - t0).count() : -1.0;
    };
    // Both files exist and both paths are warm before the first pair counts.
    for (int i = 0; i < 8; ++i) {
        timeSave();
        timeBare();
    }
    std::vector<double> saves, bares, ratios;
    bool saveFirst = true;
    for (auto _ : state) {
        double save = 0, bare = 0;
        if (saveFirst) {
            save = timeSave();
            bare = timeBare();
        } else {
            bare = timeBare();
            save = timeSave();
        }
        saveFirst = !saveFirst;
        if (bare <= 0) {
            state.SkipWithError("the bare write failed");
            return;
        }
        state.SetIterationTime(save);
        saves.push_back(save);
        bares.push_back(bare);
        ratios.push_back(save / bare);
    }
    if (!std::filesystem::exists(dir.file("prefs.json.bak"))) {
        state.SkipWithError("the save kept no copy");
        return;
    }
    state.counters["save_us"] = median(saves) * 1e6;
    state.counters["bare_us"] = median(bares) * 1e6;
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["keys"] = static_cast<double>(s.prefs().values().size());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveVsBareWrite)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(600);

// The save without the disk: every key set and the text made, as the CPU's share of a save.
void BM_SaveKeysAndTextFullGame(benchmark::State& state) {
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    if (!checkFullGalaxy(s, state, false)) return;
    GalaxyState& galaxy = galaxyState(s);
    for (auto _ : state) {
        galaxy.Save();
        std::string text = prefsfile::serialize(s.prefs().values());
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SaveKeysAndTextFullGame)->Unit(benchmark::kMicrosecond);

// The same keys turned into the file's text only, without touching the disk.
void BM_SerializeFullGame(benchmark::State& state) {
    sim::Sim s(fullGameOptions());
    buildFullGalaxy(s);
    galaxyState(s).Save();
    const auto values = s.prefs().values();
    for (auto _ : state) {
        std::string text = prefsfile::serialize(values);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SerializeFullGame)->Unit(benchmark::kMicrosecond);

// FilePrefStore::load of a full saved game: read and parse the file.
void BM_LoadFullGame(benchmark::State& state) {
    ScratchDir dir;
    {
        sim::Sim s(fullGameOptions(dir.file("prefs.json")));
        buildFullGalaxy(s);
        galaxyState(s).Save();
    }
    for (auto _ : state) {
        FilePrefStore store(dir.file("prefs.json"));
        bool ok = store.load();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LoadFullGame)->Unit(benchmark::kMicrosecond);

// Parsing alone, from text in memory.
void BM_ParseFullGame(benchmark::State& state) {
    ScratchDir dir;
    {
        sim::Sim s(fullGameOptions(dir.file("prefs.json")));
        buildFullGalaxy(s);
        galaxyState(s).Save();
    }
    const std::string text = readAll(dir.file("prefs.json"));
    for (auto _ : state) {
        std::map<std::string, PrefStore::Value> values;
        bool ok = prefsfile::parse(text, values);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ParseFullGame)->Unit(benchmark::kMicrosecond);

// A start of the game from the saved file: store read, scene built, every object loaded.
void BM_StartFromSave(benchmark::State& state) {
    ScratchDir dir;
    sim::Sim s(fullGameOptions(dir.file("prefs.json")));
    buildFullGalaxy(s);
    galaxyState(s).Save();
    std::ostringstream sink;
    for (auto _ : state) {
        s.execute("restart", sink);
        s.runFrames(1, 1.0f / 60.0f);
    }
}
BENCHMARK(BM_StartFromSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantorum::bench

BENCHMARK_MAIN();

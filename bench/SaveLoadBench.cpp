// The cost of saving and loading the whole game: the galaxy's save into the file store
// (serialising, writing, flushing, renaming), beside a bare durable write of the same bytes,
// and reading it back.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// GalaxyScript::Save with the file store: every key, then the durable write.
void BM_SaveFullGame(benchmark::State& state) {
    ScratchDir dir;
    sim::Sim s(fullGameOptions(dir.file("prefs.json")));
    buildFullGalaxy(s);
    if (!checkFullGalaxy(s, state, false)) return;
    for (auto _ : state) {
        galaxyState(s).Save();
    }
    state.counters["keys"] = static_cast<double>(s.prefs().values().size());
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(dir.file("prefs.json")));
}
BENCHMARK(BM_SaveFullGame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline of the save: the bytes of that save written to a new file, flushed, renamed
// over the old one and the folder flushed, with nothing else around it.
void BM_BareWriteFullGame(benchmark::State& state) {
    ScratchDir dir;
    std::string bytes;
    {
        sim::Sim s(fullGameOptions(dir.file("saved.json")));
        buildFullGalaxy(s);
        if (!checkFullGalaxy(s, state, false)) return;
        galaxyState(s).Save();
        bytes = readAll(dir.file("saved.json"));
    }
    const std::string tmp = dir.file("prefs.json.tmp");
    const std::string path = dir.file("prefs.json");
    for (auto _ : state) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = ok && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
        int folder = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ok && folder >= 0 && ::fsync(folder) == 0;
        if (folder >= 0) ::close(folder);
        if (!ok) {
            state.SkipWithError("the bare write failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareWriteFullGame)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

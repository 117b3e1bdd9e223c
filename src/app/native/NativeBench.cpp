// `vantorum --bench-frames N`: frame times at 1080 x 1920 in a hidden window, for the
// galaxy view and a planet with a built station, each against the clear-only frames drawn in
// turn with it (the ratio printed; and the ratio of the processor time of all threads), plus
// the time from start to the first drawn frame. With --screenshot-after, the galaxy and the star
// system are written beside the planet's file (NAME-galaxy.png, NAME-system.png), so a change of
// the renderer can be compared picture by picture.
#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/native/NativeAppImpl.h"
#include "camera/CamScript.h"
#include "camera/StarSystemScript.h"
#include "core/GalaxyState.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"
#include "world/StationScript.h"

namespace vantorum {
namespace {

constexpr int kBenchW = 1080, kBenchH = 1920;
constexpr float kDt = 1.0f / 60.0f;

// "shot.png" -> "shot-galaxy.png"
std::string besideFile(const std::string& file, const char* view) {
    const auto dot = file.rfind('.');
    const auto slash = file.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file + "-" + view;
    return file.substr(0, dot) + "-" + view + file.substr(dot);
}

// Processor time of the whole process, every thread.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double medianMs(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int NativeApp::Impl::bench() {
    // A new game in memory with the first planet's station built; nothing touches the disk.
    // The renderer draws into the window's own framebuffer, so the window has the size.
    if (!openWindow(false, kBenchW, kBenchH, false) || !initRenderer()) return 1;
    glfwSwapInterval(0);
    setUpServices(Prefs::Memory);
    random.reseed(1);  // the same frames in every run, so screenshots compare pixel by pixel
    prefs->setInt("STAT-1-1-HasStation", 100);
    if (fbWidth != kBenchW || fbHeight != kBenchH)
        std::printf("benchmark: note: the framebuffer is %d x %d, not %d x %d\n", fbWidth, fbHeight,
                    kBenchW, kBenchH);

    if (!runtime->loadScene("GameScene")) {
        logLine("vantorum: the benchmark needs the scene GameScene");
        return 1;
    }
    auto drawOnce = [&] { renderer.draw(*runtime->scene(), platform, fbWidth, fbHeight, seconds); };
    runtime->frame(kDt);
    runtime->gui();
    drawOnce();
    glFinish();
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(Clock::now() - started).count();

    // A drawn frame and a clear-only frame take turns, so that both see the same machine: on
    // a shared one the load changes from second to second. The medians of each.
    std::vector<double> emptyTimes;
    // The processor time of every thread (the rasteriser's too) beside the wall time: it
    // depends less on what else the machine does.
    double cpuMs = 0.0;
    // The main thread's part (the game, the draw list and the driver's binning) apart from the
    // wait in glFinish for the rasteriser's threads.
    double issueMs = 0.0;
    auto timed = [&](const std::function<void()>& body) {
        const double c0 = processCpuMs();
        const auto t0 = Clock::now();
        body();
        issueMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        glFinish();
        const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        cpuMs = processCpuMs() - c0;
        return wall;
    };
    struct Measured {
        double ms, emptyMs, cpuMs, emptyCpuMs, issueMs;
    };
    auto measure = [&](int frames, const std::function<void()>& body) {
        std::vector<double> times, empties, cpu, emptyCpu, issued;
        times.reserve(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            empties.push_back(timed([&] { renderer.clear(fbWidth, fbHeight); }));
            emptyCpu.push_back(cpuMs);
            times.push_back(timed(body));
            cpu.push_back(cpuMs);
            issued.push_back(issueMs);
        }
        emptyTimes.insert(emptyTimes.end(), empties.begin(), empties.end());
        return Measured{medianMs(times), medianMs(empties), medianMs(cpu), medianMs(emptyCpu),
                        medianMs(issued)};
    };
    auto gameFrame = [&] {
        seconds += kDt;
        runtime->frame(kDt);
        runtime->gui();
        drawOnce();
    };
    auto settle = [&](int frames) {
        for (int i = 0; i < frames; ++i) gameFrame();
        glFinish();
    };

    // The hint panel opens about a second in; the views are measured without it.
    auto closeHints = [&] {
        for (Button* b : widgets::buttonsNamed(*runtime->scene(), "GuiScript.Click_CloseHints"))
            if (b->onClick.call) b->onClick.call();
    };
    settle(90);
    closeHints();
    settle(10);
    const Measured galaxy = measure(options.benchFrames, gameFrame);
    const int galaxyCalls = renderer.lastDrawCalls();
    const bool shots = !options.screenshotFile.empty();
    if (shots) (void)writeScreenshot(besideFile(options.screenshotFile, "galaxy"));

    // Fly to star system 1, then to its first planet, as the taps would.
    StarSystemScript* system = nullptr;
    StationScript* station = nullptr;
    for (auto* s : runtime->scene()->findAll<StarSystemScript>())
        if (system == nullptr) system = s;
    for (auto* s : runtime->scene()->findAll<StationScript>())
        if (s->UniqueID == "STAT-1-1-") station = s;
    Measured planet{};
    bool shotWritten = false;
    int planetCalls = 0;
    CamScript* rig = GalaxyState::of(*runtime->scene()).cam;
    if (rig != nullptr && system != nullptr && station != nullptr) {
        rig->MoveTo(system->camaraSlot);
        settle(90);
        if (shots) (void)writeScreenshot(besideFile(options.screenshotFile, "system"));
        rig->MoveTo(station->camaraSlot);
        settle(120);
        closeHints();
        settle(10);
        planet = measure(options.benchFrames, gameFrame);
        planetCalls = renderer.lastDrawCalls();
        // --screenshot-after's file, if given, shows what was measured at the planet.
        if (shots) shotWritten = writeScreenshot(options.screenshotFile);
    } else {
        logLine(
            "vantorum: the benchmark found no camera rig or first planet; skipping the planet "
            "view");
    }

    const double emptyMs = medianMs(emptyTimes);
    // Clear-only frames one after another, as this benchmark measured them before the turns:
    // they come out cheaper than those between drawn frames.
    std::vector<double> apart;
    for (int i = 0; i < options.benchFrames; ++i)
        apart.push_back(timed([&] { renderer.clear(fbWidth, fbHeight); }));
    const double apartMs = medianMs(apart);
    auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };

    const char* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("benchmark: %d frames each at %d x %d, GL renderer: %s\n", options.benchFrames,
                fbWidth, fbHeight, glRenderer != nullptr ? glRenderer : "unknown");
    std::printf("first drawn frame:  %8.1f ms after start\n", firstFrameMs);
    std::printf("empty frame:        %8.3f ms median (in turns; %.3f ms one after another)\n",
                emptyMs, apartMs);
    std::printf(
        "galaxy view:        %8.3f ms median  (%.2f x empty, %d draw calls; %.2f x the empty "
        "frames one after another; processor time %.2f x empty's; %.3f ms before glFinish)\n",
        galaxy.ms, ratio(galaxy.ms, galaxy.emptyMs), galaxyCalls, ratio(galaxy.ms, apartMs),
        ratio(galaxy.cpuMs, galaxy.emptyCpuMs), galaxy.issueMs);
    if (planet.ms > 0.0)
        std::printf(
            "planet with station:%8.3f ms median  (%.2f x empty, %d draw calls; %.2f x the empty "
            "frames one after another; processor time %.2f x empty's; %.3f ms before glFinish)\n",
            planet.ms, ratio(planet.ms, planet.emptyMs), planetCalls, ratio(planet.ms, apartMs),
            ratio(planet.cpuMs, planet.emptyCpuMs), planet.issueMs);
    if (shotWritten) std::printf("planet view written to %s\n", options.screenshotFile.c_str());
    return 0;
}

}  // namespace vantorum

#include "app/native/NativeApp.h"

#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/native/ChildProcess.h"
#include "app/native/HeapWarmer.h"
#include "app/native/IconPainter.h"
#include "app/native/NativeAppImpl.h"
#include "app/native/PngFile.h"
#include "app/native/ProcessAge.h"
#include "app/native/SavedGameAccess.h"
#include "platform/Components.h"
#include "platform/Log.h"
#include "platform/SaveTransfer.h"
#include "ui/FrameRate.h"
#include "ui/SaveTransferTexts.h"

namespace vantorum {
namespace {

constexpr float kDesktopPixelsPerDp = 1.0f;
constexpr std::size_t kFirstFrameHeap = 8u << 20;

std::atomic<bool> gQuitRequested{false};
std::string gGlfwError;

void onGlfwError(int code, const char* text) {
    gGlfwError =
        std::string(text != nullptr ? text : "unknown error") + " (" + std::to_string(code) + ")";
}

NativeApp::Impl& implOf(GLFWwindow* w) {
    return *static_cast<NativeApp::Impl*>(glfwGetWindowUserPointer(w));
}

// In one read: a stream iterator took about 10 ms of the start for the two fonts.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    if (!in) out.clear();
    return !out.empty();
}

// DejaVu Sans has the star sign and the German letters the texts use.
bool loadFonts(std::vector<std::uint8_t>& regular, std::vector<std::uint8_t>& bold) {
    std::vector<std::string> dirs;
    if (const char* d = std::getenv("VANTORUM_FONT_DIR")) dirs.emplace_back(d);
    for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                          "/usr/share/fonts/TTF", "/usr/local/share/fonts"})
        dirs.emplace_back(d);
    for (const auto& d : dirs) {
        if (readFile(d + "/DejaVuSans.ttf", regular)) {
            if (!readFile(d + "/DejaVuSans-Bold.ttf", bold)) bold.clear();
            return true;
        }
    }
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
// The GL and X libraries keep small allocations for the life of the process and are
// unloaded at exit, which leaves the leak checker with nameless frames it cannot be told to
// ignore. Keeping them loaded lets the suppressions in main.cpp name them.
void keepGraphicsLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void keepGraphicsLibrariesLoaded() {}
#endif

}  // namespace

NativeApp::NativeApp(NativeOptions options, Clock::time_point started)
    : impl_(std::make_unique<Impl>(std::move(options), started)) {}
NativeApp::~NativeApp() = default;
int NativeApp::run() {
    return impl_->run();
}
void NativeApp::requestQuit() {
    gQuitRequested = true;
}

NativeApp::Impl::Impl(NativeOptions o, Clock::time_point s)
    : options(std::move(o)),
      started(s),
      random(
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

void NativeApp::Impl::setUpServices(Prefs kind) {
    if (kind == Prefs::Disk) {
        auto store = std::make_unique<FilePrefStore>(options.prefsPath);
        (void)store->load();  // a missing file is a new game; damage is reported by the store
        prefs = std::move(store);
    } else if (kind == Prefs::ReadOnlyDisk) {
        auto store = std::make_unique<MemoryPrefStore>();
        LoadReport report;
        store->replaceAll(FilePrefStore::peek(options.prefsPath, &report));
        store->setLoadReport(std::move(report));
        prefs = std::move(store);
    } else {
        prefs = std::make_unique<MemoryPrefStore>();
    }
    device = std::make_unique<NativeDevice>(options.language, [this] {
        if (window != nullptr) glfwSetWindowShouldClose(window, GLFW_TRUE);
    });
    const char* videoEnv = std::getenv("VANTORUM_VIDEO");
    const bool videoAvailable = videoEnv == nullptr || std::string(videoEnv) != "unavailable";
    video = std::make_unique<InGameVideo>(videoAvailable, device->systemLanguage());
    notifications = std::make_unique<DesktopNotifications>();
    saveFiles = std::make_unique<NativeSaveFiles>(
        options.prefsPath, [](const char* k) { return std::getenv(k); },
        [this] { return clock.now(); });

    shell = std::make_unique<Shell>(
        platform,
        Shell::Services{&clock, prefs.get(), &random, video.get(), notifications.get(),
                        device.get(), saveFiles.get(), &textMeasure},
        video.get(), this);
}

void NativeApp::Impl::importAtStart() {
    if (options.importFile.empty()) return;
    const bool german = device->systemLanguage() == "German";
    std::string text, error;
    savetransfer::Refusal r = savetransfer::Refusal::Unreadable;
    if (NativeSaveFiles::readBounded(options.importFile, savetransfer::kMaxBytes, text, error))
        r = savetransfer::importInto(*prefs, *saveFiles, text, &error);
    else if (error.rfind("larger than", 0) == 0)
        r = savetransfer::Refusal::TooLarge;
    if (r == savetransfer::Refusal::Accepted) {
        std::printf("vantorum: imported the saved game %s\n", options.importFile.c_str());
        saveFiles->notice = transfertext::imported(german);
    } else {
        std::fprintf(stderr, "vantorum: did not import %s: %s; the current game goes on\n",
                     options.importFile.c_str(), error.c_str());
        saveFiles->notice = transfertext::refused(german, r);
    }
}

bool NativeApp::Impl::openWindow(bool visible, int width, int height, bool scaleToMonitor) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, scaleToMonitor ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    // EGL first (what GLES drivers expect); the desktop's own context API as a fallback.
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        window = glfwCreateWindow(width, height, "Vantorum", nullptr, nullptr);
        if (window != nullptr) break;
    }
    if (window == nullptr) {
        logLine("vantorum: could not open an OpenGL ES 3.0 window: " + gGlfwError);
        return false;
    }
    glfwSetWindowUserPointer(window, this);
    glfwMakeContextCurrent(window);
    keepGraphicsLibrariesLoaded();
    glfwSwapInterval(1);
    glfwSetWindowSizeLimits(window, 160, 240, GLFW_DONT_CARE, GLFW_DONT_CARE);
    updateFramebufferSize();
    return true;
}

bool NativeApp::Impl::openGameWindow(const std::function<void()>& meanwhile) {
    if (earlyStarted) {
        // The window and its surface are made while the context's thread still works,
        // and so is `meanwhile`.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
        glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
        window = glfwCreateWindow(options.width, options.height, "Vantorum", nullptr, nullptr);
        windowMade = true;
        // The first frame compiles its later programs on this thread, in memory whose
        // pages are mapped meanwhile.
        HeapWarmer warm(kFirstFrameHeap);
        meanwhile();
        if (window != nullptr) early.makeSurface(glfwGetX11Window(window));
        if (early.ready() && !earlyRenderer) return false;  // the renderer has said why
        if (window != nullptr && early.attach(glfwGetX11Window(window))) {
            glfwSetWindowUserPointer(window, this);
            keepGraphicsLibrariesLoaded();
            early.swapInterval(1);
            glfwSetWindowSizeLimits(window, 160, 240, GLFW_DONT_CARE, GLFW_DONT_CARE);
            updateFramebufferSize();
            return true;
        }
        // The renderer's GL objects go with the early context; both are made afresh.
        if (window != nullptr) glfwDestroyWindow(window);
        window = nullptr;
        early.release();
        earlyRenderer = false;
        prepareRenderer();
    }
    meanwhile();
    return openWindow(true, options.width, options.height) && initRenderer();
}

void NativeApp::Impl::swapBuffers() {
    if (early.attached())
        early.swapBuffers();
    else
        glfwSwapBuffers(window);
}

void NativeApp::Impl::setWindowIcon() {
    const int sizes[] = {256, 64, 32};
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<GLFWimage> images;
    for (int s : sizes) pixels.push_back(IconPainter::paint(s));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        images.push_back(GLFWimage{sizes[i], sizes[i], pixels[i].data()});
    glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

void NativeApp::Impl::prepareRenderer() {
    waitForFonts();
    fontReading = std::thread([this] {
        std::vector<std::uint8_t> regular, bold;
        fontsFound = loadFonts(regular, bold);
        if (fontsFound) renderer.prepare(std::move(regular), std::move(bold));
    });
}

void NativeApp::Impl::waitForFonts() {
    if (fontReading.joinable()) fontReading.join();
}

bool NativeApp::Impl::initRenderer() {
    waitForFonts();
    if (!fontsFound) {
        logLine(
            "vantorum: the DejaVu Sans font is missing; install fonts-dejavu-core "
            "(or set VANTORUM_FONT_DIR)");
        return false;
    }
    return renderer.init();
}

void NativeApp::Impl::updateFramebufferSize() {
    glfwGetFramebufferSize(window, &fbWidth, &fbHeight);
    glfwGetWindowSize(window, &winWidth, &winHeight);
    // The game lays out on the framebuffer, so taps and widgets share one pixel grid.
    platform.screenWidth = static_cast<float>(std::max(1, fbWidth));
    platform.screenHeight = static_cast<float>(std::max(1, fbHeight));
    // A desktop monitor at content scale 1 (96 dpi) is seen from further away than a phone
    // and aimed at with a pointer, so one framebuffer pixel counts as one dp there, as
    // desktop toolkits have it; a high-density monitor's content scale multiplies that.
    float xscale = 1.0f, yscale = 1.0f;
    glfwGetWindowContentScale(window, &xscale, &yscale);
    platform.screenDensity = kDesktopPixelsPerDp * std::max(0.5f, xscale);
}

void NativeApp::Impl::installCallbacks() {
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        Impl& app = implOf(w);
        double cx = 0, cy = 0;
        glfwGetCursorPos(w, &cx, &cy);
        const double sx = app.winWidth > 0 ? static_cast<double>(app.fbWidth) / app.winWidth : 1.0;
        const double sy =
            app.winHeight > 0 ? static_cast<double>(app.fbHeight) / app.winHeight : 1.0;
        const Vec2 at{static_cast<float>(cx * sx), static_cast<float>(cy * sy)};
        if (action == GLFW_PRESS)
            app.shell->pointerDown(at);
        else if (action == GLFW_RELEASE)
            app.shell->pointerUp(at);
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
        if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) implOf(w).shell->backKey();
    });
    glfwSetWindowIconifyCallback(
        window, [](GLFWwindow* w, int iconified) { implOf(w).iconified = iconified == GLFW_TRUE; });
    glfwSetFramebufferSizeCallback(
        window, [](GLFWwindow* w, int, int) { implOf(w).updateFramebufferSize(); });
    glfwSetWindowSizeCallback(window,
                              [](GLFWwindow* w, int, int) { implOf(w).updateFramebufferSize(); });
    glfwSetWindowContentScaleCallback(
        window, [](GLFWwindow* w, float, float) { implOf(w).updateFramebufferSize(); });
}

void NativeApp::Impl::sound(Scene& scene) {
    audio.sync(scene);
}

void NativeApp::Impl::suspend(bool suspended) {
    audio.suspend(suspended);
}

void NativeApp::Impl::draw(const Scene* scene, const Platform& p, float time) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (scene != nullptr)
        renderer.draw(*scene, p, fbWidth, fbHeight, time);
    else
        renderer.clear(fbWidth, fbHeight);
    video->draw(renderer, fbWidth, fbHeight);
}

bool NativeApp::Impl::writeScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(fbWidth) * fbHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fbWidth, fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!PngFile::write(path, fbWidth, fbHeight, rgba, true)) {
        logLine("vantorum: could not write the screenshot " + path);
        return false;
    }
    return true;
}

void NativeApp::Impl::shutdown() {
    (void)early.ready();
    waitForFonts();
    audio.close();
    renderer.shutdown();
    early.release();
    if (window != nullptr) glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
}

int NativeApp::Impl::run() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool haveDisplay =
        (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
    glfwSetErrorCallback(onGlfwError);
    // The fonts, glyphs and meshes are made while the window opens, and so are the GL
    // context and the renderer's programs, unless asked not to (a driver that minds).
    if (haveDisplay) {
        const char* earlyEnv = std::getenv("VANTORUM_EARLY_CONTEXT");
        earlyStarted =
            options.benchFrames <= 0 && (earlyEnv == nullptr || std::string(earlyEnv) != "0");
        // The fonts' thread first: the context's thread waits for it.
        prepareRenderer();
        if (earlyStarted)
            early.start([this] {
                // The programs are built while the fonts' thread bakes the glyphs.
                renderer.startPrograms();
                earlyRenderer = initRenderer();
                // Compiles while the window is not there yet; the rest compile in the
                // first frame, beside its rasterising.
                if (earlyRenderer) renderer.warmUp([this] { return !windowMade.load(); });
            });
    }
    if (!haveDisplay || glfwInit() != GLFW_TRUE) {
        const std::string why = haveDisplay ? " (" + gGlfwError + ")" : "";
        std::fprintf(stderr,
                     "vantorum: no display to open a window on%s; play the web build instead: "
                     "scripts/web\n",
                     why.c_str());
        return 2;
    }

    if (options.benchFrames > 0) {
        const int rc = bench();
        shutdown();
        return rc;
    }

    if (options.prefsPath.empty())
        options.prefsPath =
            PrefsFileLock::defaultPath([](const char* k) { return std::getenv(k); });
    if (options.prefsPath.empty()) {
        std::fprintf(stderr,
                     "vantorum: neither XDG_DATA_HOME nor HOME is set; give --prefs FILE\n");
        (void)early.ready();
        keepGraphicsLibrariesLoaded();
        glfwTerminate();
        return 1;
    }
    const SavedGameAccess access = SavedGameAccess::acquire(lock, options.prefsPath);
    if (!access.message.empty()) std::fprintf(stderr, "%s\n", access.message.c_str());
    if (access.mode == SavedGameAccess::Mode::Refused) {
        // The early context's thread has loaded the GL libraries; kept loaded, the leak
        // checker can tell their allocations from the game's at exit.
        (void)early.ready();
        keepGraphicsLibrariesLoaded();
        glfwTerminate();
        return 1;
    }
    const Prefs prefsKind =
        access.mode == SavedGameAccess::Mode::ReadOnly ? Prefs::ReadOnlyDisk : Prefs::Disk;

    // The saved game is read while the renderer gets ready (it needs neither).
    if (!openGameWindow([this, prefsKind, servicesMade = false]() mutable {
            if (!servicesMade) setUpServices(prefsKind);
            servicesMade = true;
        })) {
        shutdown();
        return 1;
    }
    device->setWindowId(static_cast<unsigned long>(glfwGetX11Window(window)));
    installCallbacks();
    importAtStart();
    if (!shell->start(options.startScene)) {  // the runtime has said why
        shutdown();
        return 1;
    }

    auto last = Clock::now();
    const auto loopStart = last;
    auto nextFrame = last;
    bool firstFrame = true;
    while (true) {
        if (glfwWindowShouldClose(window) || gQuitRequested) break;
        if (iconified) {
            shell->setPaused(true);
            glfwWaitEventsTimeout(0.5);
            ChildProcess::reap();
            last = Clock::now();  // the absence is the game's idle time, not a long frame
            continue;
        }
        glfwPollEvents();
        if (iconified) continue;
        shell->setPaused(false);

        const auto now = Clock::now();
        const float dt =
            std::min(Shell::kMaxStepSeconds, std::chrono::duration<float>(now - last).count());
        last = now;
        seconds = std::chrono::duration<float>(now - loopStart).count();
        shell->step(dt, seconds);
        ChildProcess::reap();

        if (!screenshotDone && options.screenshotAfter >= 0.0f &&
            seconds >= options.screenshotAfter) {
            screenshotDone = true;
            if (writeScreenshot(options.screenshotFile))
                std::printf("vantorum: screenshot written to %s\n", options.screenshotFile.c_str());
        }
        if (!options.layoutFile.empty() && --layoutCountdown <= 0) {
            layoutCountdown = 10;
            writeLayout();
        }
        swapBuffers();
        if (firstFrame) {
            firstFrame = false;
            if (std::getenv("VANTORUM_STARTUP_TIME") != nullptr)
                std::printf("vantorum: first frame %.1f ms after start\n", processAgeMs());
            // What the first frame does not show waits until it is on the screen. Making the
            // sounds took a third of the start's processor time, which a busy machine takes
            // from the first frame; they are played once made.
            audio.prepare();
            setWindowIcon();
        } else if (!audioTried && audio.prepared()) {
            audioTried = true;
            audio.open();
        }
        if (options.quitAfter >= 0.0f && seconds >= options.quitAfter)
            glfwSetWindowShouldClose(window, GLFW_TRUE);

        // Without vsync (software GL under a virtual display) the swap returns at once. The
        // period follows the game's frame rate (60, or 30 with the battery saver).
        nextFrame += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / framerate::wanted(*prefs)));
        const auto after = Clock::now();
        if (nextFrame > after)
            std::this_thread::sleep_until(nextFrame);
        else if (after - nextFrame > std::chrono::milliseconds(100))
            nextFrame = after;  // far behind: start counting afresh instead of racing
    }
    // Closing is a pause as far as the game goes: it saves.
    shell->setPaused(true);
    shutdown();
    return 0;
}

}  // namespace vantorum

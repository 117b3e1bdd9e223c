// vantorum-renderdemo: draws a hand-built scene (or one of the game's scenes) through the
// renderer into a window and writes the last frame to a PPM file, for looking at the
// renderer's output without the whole game.
//
//   vantorum-renderdemo [--scene demo|intro|game] [--size WxH] [--frames N]
//                       [--tap FRAME:X:Y]... [--camera X,Y,Z:TX,TY,TZ]
//                       [--out FILE.ppm]

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "platform/Components.h"
#include "platform/Headless.h"
#include "platform/Runtime.h"
#include "render/Renderer.h"
#include "scenes/Scenes.h"

namespace {

// A file that cannot be opened gives an empty vector and no error, so a missing font shows up
// later as a renderer that does not start.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the pixels back from the bound framebuffer, so it has to run while the GL context is
// current and before the buffers are swapped.
bool writePpm(const std::string& path, int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    // Rows must follow each other without padding, because the loop below finds a pixel at (y * w
    // + x) * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    // GL returns the bottom row first while PPM starts at the top, so the rows are walked
    // backwards. At 540x960 the first pixel written comes from byte 959 * 540 * 4 = 2071440. Three
    // of the four bytes are written, which drops alpha.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            std::fwrite(&px[(static_cast<std::size_t>(y) * w + x) * 4], 1, 3, f);
    std::fclose(f);
    return true;
}

// A tap to send during the loop's frame number `frame`, counted from 0. A frame at or beyond
// --frames is not reached.
struct Tap {
    int frame;
    float x, y;
};

}  // namespace

int main(int argc, char** argv) {
    std::string sceneName = "demo", out = "/tmp/renderdemo.ppm";
    int width = 540, height = 960, frames = 30;
    std::vector<Tap> taps;
    bool camSet = false, clearOnly = false;
    vantorum::Vec3 camPos{0.0f}, camTarget{0.0f};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves `i` past it. At the end of the line it gives an
        // empty string, which leaves --size unchanged but turns --frames into 0.
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--scene") {
            sceneName = next();
        } else if (a == "--size") {
            std::string v = next();
            // With "720" alone the width becomes 720 and the height keeps its earlier value.
            std::sscanf(v.c_str(), "%dx%d", &width, &height);
        } else if (a == "--frames") {
            frames = std::atoi(next().c_str());
        } else if (a == "--out") {
            out = next();
        } else if (a == "--clear-only") {
            clearOnly = true;
        } else if (a == "--camera") {
            std::string v = next();
            // The camera is overridden only when six numbers were read, as in "0,5,10:0,0,0"; a
            // partly read position is not used.
            camSet = std::sscanf(v.c_str(), "%f,%f,%f:%f,%f,%f", &camPos.x, &camPos.y, &camPos.z,
                                 &camTarget.x, &camTarget.y, &camTarget.z) == 6;
        } else if (a == "--tap") {
            Tap t{};
            std::string v = next();
            if (std::sscanf(v.c_str(), "%d:%f:%f", &t.frame, &t.x, &t.y) == 3) taps.push_back(t);
        } else {
            std::fprintf(stderr,
                         "usage: vantorum-renderdemo [--scene demo|intro|game] "
                         "[--size WxH] [--frames N] [--tap F:X:Y] [--out FILE.ppm]\n");
            return 2;
        }
    }

    if (!glfwInit()) {
        std::fprintf(stderr, "renderdemo: no display\n");
        return 1;
    }
    // Hints act on the next window created, so they have to be set before glfwCreateWindow.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* win = glfwCreateWindow(width, height, "renderdemo", nullptr, nullptr);
    if (!win) {
        std::fprintf(stderr, "renderdemo: no GLES 3 window\n");
        glfwTerminate();
        return 1;
    }
    // The renderer's GL calls need a current context, so this comes before the renderer is
    // started.
    glfwMakeContextCurrent(win);

    vantorum::HeadlessPlatform hp;
    // A fixed start plus a fixed step per frame keeps game time independent of the machine's clock
    // and drawing speed.
    hp.clock.current = vantorum::DateTime::fromParts(2026, 6, 1, 12, 0, 0);
    int fbW = 0, fbH = 0;
    // The framebuffer can be larger than the window on high-density displays. Its size is used for
    // the game screen, the drawing and the read-back alike.
    glfwGetFramebufferSize(win, &fbW, &fbH);
    hp.platform.screenWidth = static_cast<float>(fbW);
    hp.platform.screenHeight = static_cast<float>(fbH);

    vantorum::Runtime runtime(hp.platform);
    vantorum::registerScenes(runtime);
    runtime.registerScene("demo", [](vantorum::Scene& s) { buildDemoScene(s); });
    runtime.registerScene("demo3d", [](vantorum::Scene& s) { buildDemoScene(s, false); });
    // A name that is not listed here falls back to "demo". The scenes have to be registered before
    // this call.
    if (!runtime.loadScene(sceneName == "intro"    ? "Intro"
                           : sceneName == "game"   ? "GameScene"
                           : sceneName == "demo3d" ? "demo3d"
                                                   : "demo")) {
        std::fprintf(stderr, "renderdemo: no such scene\n");
        return 1;
    }

    {
        // The block ends the renderer's life before the window and its context are destroyed.
        vantorum::Renderer renderer;
        const std::string dir = "/usr/share/fonts/truetype/dejavu/";
        auto initStart = std::chrono::steady_clock::now();
        bool started =
            renderer.init(readFile(dir + "DejaVuSans.ttf"), readFile(dir + "DejaVuSans-Bold.ttf"));
        std::printf(
            "renderdemo: renderer init %.1f ms\n",
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - initStart)
                .count());
        if (!started) {
            std::fprintf(stderr, "renderdemo: renderer did not start\n");
            return 1;
        }
        float t = 0.0f;
        std::vector<double> drawMs;
        // Closing the window ends the loop early, and then neither the picture nor the timing is
        // written, as both belong to the last frame.
        for (int f = 0; f < frames && !glfwWindowShouldClose(win); ++f) {
            glfwPollEvents();
            for (const Tap& tap : taps)
                if (tap.frame == f) runtime.tap({tap.x, tap.y});
            hp.clock.advance(1.0 / 30.0);
            runtime.frame(1.0f / 30.0f);
            t += 1.0f / 30.0f;
            // The camera is placed after the frame has run, so a script that moves it during the
            // frame does not win over the command line.
            if (camSet)
                if (auto* cam = vantorum::view::mainCamera(*runtime.scene())) {
                    cam->setPosition(camPos);
                    cam->lookAt(camTarget);
                }
            runtime.gui();
            auto t0 = std::chrono::steady_clock::now();
            // Clearing alone gives a base cost to compare the median of a full draw with.
            if (clearOnly)
                renderer.clear(fbW, fbH);
            else
                renderer.draw(*runtime.scene(), hp.platform, fbW, fbH, t);
            // GL calls may return before the work is done; waiting here makes the measured time
            // include the drawing itself.
            glFinish();
            drawMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            if (f == frames - 1 && std::getenv("RENDERDEMO_LIST")) {
                for (auto* m : runtime.scene()->findAll<vantorum::Model>()) {
                    auto p = m->gameObject()->position();
                    std::printf("%-14s %-12s %8.2f %8.2f %8.2f  scale %.3f\n",
                                m->gameObject()->name().c_str(), m->mesh.c_str(), p.x, p.y, p.z,
                                m->gameObject()->worldScale());
                }
                if (auto* cam = vantorum::view::mainCamera(*runtime.scene())) {
                    auto p = cam->position();
                    std::printf("camera %.2f %.2f %.2f\n", p.x, p.y, p.z);
                }
            }
            // The picture is taken before the swap, because the back buffer's contents are
            // undefined afterwards. Sorting makes the middle entry the median: with 30 frames it
            // is entry 15, the upper of the two middle ones.
            if (f == frames - 1) {
                writePpm(out, fbW, fbH);
                std::sort(drawMs.begin(), drawMs.end());
                std::printf("renderdemo: %d draw calls, median draw %.2f ms, wrote %s\n",
                            renderer.lastDrawCalls(), drawMs[drawMs.size() / 2], out.c_str());
            }
            glfwSwapBuffers(win);
        }
        renderer.shutdown();
    }
    glfwDestroyWindow(win);
    glfwTerminate();
    return 0;
}

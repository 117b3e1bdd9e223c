// vantorum: the desktop game.
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/native/IconPainter.h"
#include "app/native/NativeApp.h"
#include "app/native/NativeOptions.h"

#ifndef VANTORUM_VERSION
#define VANTORUM_VERSION "0.0.0"
#endif

#if defined(__SANITIZE_ADDRESS__)
// Allocations the system's graphics and sound libraries keep until exit are theirs, not the
// game's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL\nleak:libGLX\nleak:libGLES\nleak:_dri.so\nleak:libgallium\nleak:libLLVM\n"
           "leak:libglapi\nleak:libX11\nleak:libxcb\nleak:libdbus\nleak:libopenal\nleak:libasound\n"
           "leak:libdrm\nleak:libglfw\nleak:libfontconfig\n";
}
#endif

int main(int argc, char** argv) {
    const auto started = vantorum::NativeApp::Clock::now();
    // Before any thread: the C library then gives each thread's heap its full 64 MB of
    // address space at once (untouched until used) instead of growing it a few pages at a
    // time, one mprotect each (the GL driver's first link on the context's thread grew it
    // about 2,400 times), and keeps what is freed for the next use instead of giving it
    // back, which the start's warmed heaps (HeapWarmer) count on.
    mallopt(M_TOP_PAD, 64 << 20);
    vantorum::NativeOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "vantorum: %s\n", error.c_str());
        return 64;
    }
    if (options.help) {
        std::fputs(vantorum::NativeOptions::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("vantorum %s\n", VANTORUM_VERSION);
        return 0;
    }
    if (!options.writeIcon.empty()) {
        if (vantorum::IconPainter::writePng(options.writeIcon, 256)) return 0;
        std::fprintf(stderr, "vantorum: could not write %s\n", options.writeIcon.c_str());
        return 1;
    }
    // Ctrl+C and a polite kill close the game as the window's close button does (it saves).
    std::signal(SIGINT, [](int) { vantorum::NativeApp::requestQuit(); });
    std::signal(SIGTERM, [](int) { vantorum::NativeApp::requestQuit(); });
    return vantorum::NativeApp(std::move(options), started).run();
}

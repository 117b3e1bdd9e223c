// vantorum-icons DIR: writes the web page's icons, painted by the game's own icon painter.
// The web build compiles this with the host's compiler and runs it while it builds.
#include <cstdio>
#include <string>

#include "app/native/IconPainter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vantorum-icons DIR\n", stderr);
        return 64;
    }
    struct Icon {
        const char* name;
        int size;
        bool maskable;
    };
    const Icon icons[] = {{"favicon.png", 64, false},
                          {"icon-192.png", 192, false},
                          {"icon-512.png", 512, false},
                          {"icon-maskable-512.png", 512, true}};
    const std::string dir = argv[1];
    for (const Icon& icon : icons) {
        const std::string path = dir + "/" + icon.name;
        if (!vantorum::IconPainter::writePng(path, icon.size, icon.maskable)) {
            std::fprintf(stderr, "vantorum-icons: could not write %s\n", path.c_str());
            return 73;
        }
    }
    return 0;
}

/*
 * Hands each line to the installed sink, or else writes it to stderr with a newline.
 */
#include "platform/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace vantorum {

namespace {
// Built on first use, so logging works even during static initialization.
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}
}  // namespace

void logLine(std::string_view line) {
    if (auto& s = sink()) {
        s(line);
        return;
    }
    std::string out(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

void setLogSink(std::function<void(std::string_view)> s) {
    sink() = std::move(s);
}

}  // namespace vantorum

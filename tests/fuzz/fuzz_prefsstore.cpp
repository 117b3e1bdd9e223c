// libFuzzer target: FilePrefStore::load of a file with arbitrary contents.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vantorum::fuzz::QuietLog quiet;
    // Made on the first input and kept for the whole process, so later inputs work in the same
    // folder instead of leaving a new one behind each time.
    static const std::filesystem::path dir = vantorum::fuzz::scratchDir();
    std::string problem = vantorum::fuzz::checkPrefsStore(
        std::string_view(reinterpret_cast<const char*>(data), size), dir);
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_prefsstore: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

// libFuzzer target: number text parsing and the saved-number readers.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vantorum::fuzz::QuietLog quiet;
    std::string problem = vantorum::fuzz::checkNumberText(
        std::string_view(reinterpret_cast<const char*>(data), size));
    // An empty text means the checks held. The abort turns a failed check into a crash, so
    // libFuzzer reports the input that caused it.
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz_numtext: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

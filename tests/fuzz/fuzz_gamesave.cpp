// libFuzzer target: the whole game started from an arbitrary saved game.
#include <cstddef>
#include <cstdint>

#include "FuzzTargets.h"
#include "GameSaveCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vantorum::fuzz::QuietLog quiet;
    vantorum::fuzz::runGameFromSave(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

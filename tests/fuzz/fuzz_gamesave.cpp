// libFuzzer target: the whole game started from an arbitrary saved game. Half of the
// mutations edit the text as bytes; the other half read it as a store, give one value an
// extreme of its kind (or another kind) and write it back, since the game's faults sit in
// what it makes of values a well-formed file holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

#include "FuzzTargets.h"
#include "GameSaveCheck.h"

// libFuzzer supplies this function itself. It makes one ordinary byte mutation in place and
// returns the new length, which stays within maxSize.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using vantorum::PrefStore;

// The kind is drawn first and the entry second, so the three kinds are equally likely although
// their tables differ in length. The kind of the value being replaced plays no part, so a number
// can become text.
PrefStore::Value extremeValue(std::mt19937& rng) {
    // Products of two such values leave the int range too: 46341 * 46341 is 2147488281, above the
    // maximum of 2147483647.
    static const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::max(),
                                        std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max() - 1,
                                        -1,
                                        0,
                                        1,
                                        1000,
                                        65536,
                                        46341,
                                        100000000};
    static const float floats[] = {std::numeric_limits<float>::max(),
                                   -std::numeric_limits<float>::max(),
                                   std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::denorm_min(),
                                   -1.0f,
                                   0.0f,
                                   1e20f};
    static const char* strings[] = {"1.79769313486232E+308",
                                    "-1E+300",
                                    "1E+300",
                                    "NaN",
                                    "-1",
                                    "0",
                                    "",
                                    "9223372036854775807",
                                    "-9223372036854775808",
                                    "1e12",
                                    "garbage",
                                    "2026-12-22T10:00:00",
                                    "9999-12-31T23:59:59"};
    switch (rng() % 3) {
        case 0:
            return ints[rng() % std::size(ints)];
        case 1:
            return floats[rng() % std::size(floats)];
        default:
            return std::string(strings[rng() % std::size(strings)]);
    }
}

}  // namespace

// Works in place: data holds size bytes now, has room for maxSize, and the return value is the new
// length. The edits to values draw on seed alone.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::mt19937 rng(seed);
    std::map<std::string, PrefStore::Value> values;
    // The coin is tossed first, so half the calls never parse. An empty store must also leave
    // here, because the modulo by values.size() below would divide by zero.
    if (rng() % 2 == 0 ||
        !vantorum::prefsfile::parse(std::string(reinterpret_cast<const char*>(data), size),
                                    values) ||
        values.empty())
        return LLVMFuzzerMutate(data, size, maxSize);
    // One to three edits. The same entry may be drawn twice, and keys are neither added nor
    // removed.
    for (unsigned n = 1 + rng() % 3; n > 0; --n) {
        auto it = values.begin();
        std::advance(it, static_cast<long>(rng() % values.size()));
        it->second = extremeValue(rng);
    }
    const std::string text = vantorum::prefsfile::serialize(values);
    // Checked before the copy, so data still holds the original input when the byte mutation takes
    // over.
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vantorum::fuzz::QuietLog quiet;
    // The result is dropped on purpose: bytes that are no store are an ordinary input, not a
    // failure.
    vantorum::fuzz::runGameFromSave(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

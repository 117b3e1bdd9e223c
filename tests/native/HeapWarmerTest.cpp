#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "app/native/HeapWarmer.h"

namespace vantorum {
namespace {

// The toucher writes into the blocks on its own thread: releasing early, twice, or only by
// the destructor must neither free under it nor free twice (the sanitizer build sees both).
TEST(HeapWarmer, ReleasesOnceWhateverTheSizeAndOrder) {
    const std::size_t sizes[] = {0, 1, 64 * 1024 - 1, 64 * 1024, 3 * 1024 * 1024 + 17};
    for (std::size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        {
            HeapWarmer warm(bytes);
            warm.release();
            warm.release();
        }
        { HeapWarmer onlyDestroyed(bytes); }
        // The heap is whole afterwards: new memory of the same size is usable.
        std::vector<char> after(bytes + 1, 'x');
        EXPECT_EQ(after.back(), 'x');
    }
}

}  // namespace
}  // namespace vantorum

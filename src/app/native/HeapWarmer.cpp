#include "app/native/HeapWarmer.h"

#include <unistd.h>

#include <cstdlib>

namespace vantorum {
namespace {
// Below the C library's threshold for a block of its own mapping, so the blocks come from
// the calling thread's heap and go back to it.
constexpr std::size_t kBlock = 64 * 1024;
}  // namespace

HeapWarmer::HeapWarmer(std::size_t bytes) {
    blocks_.reserve(bytes / kBlock);
    for (std::size_t i = 0; i < bytes / kBlock; ++i) {
        void* block = std::malloc(kBlock);
        if (block == nullptr) break;
        blocks_.push_back(block);
    }
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t step = page > 0 ? static_cast<std::size_t>(page) : 4096;
    toucher_ = std::thread([this, step] {
        for (void* block : blocks_)
            for (std::size_t at = 0; at < kBlock; at += step)
                static_cast<volatile char*>(block)[at] = 0;
    });
}

HeapWarmer::~HeapWarmer() {
    release();
}

void HeapWarmer::release() {
    if (toucher_.joinable()) toucher_.join();
    // The last first, so that each block joins the free top of the heap.
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) std::free(*it);
    blocks_.clear();
}

}  // namespace vantorum

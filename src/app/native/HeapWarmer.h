#pragma once
// Memory for the calling thread's heap, its pages touched by a thread of its own: a thread
// whose work allocates much new memory at once (a GL driver's first link and compiles)
// otherwise stops at every new page for the kernel to map and zero it. Made at the start
// of that thread's wait for something else, released before its work:
//
//   HeapWarmer warm(16 << 20);   // returns at once; another thread touches the pages
//   ... the calling thread waits for the driver to load ...
//   warm.release();              // joins that thread, frees the memory into this heap
//
// Only worth it with a C library that keeps freed memory in the thread's heap (main()
// asks it to keep a large top pad, so the heap is not trimmed).

#include <cstddef>
#include <thread>
#include <vector>

namespace vantorum {

class HeapWarmer {
  public:
    explicit HeapWarmer(std::size_t bytes);
    ~HeapWarmer();
    HeapWarmer(const HeapWarmer&) = delete;
    HeapWarmer& operator=(const HeapWarmer&) = delete;

    /// Waits for the touching thread and frees the memory (also done by the destructor).
    void release();

  private:
    std::vector<void*> blocks_;
    std::thread toucher_;
};

}  // namespace vantorum

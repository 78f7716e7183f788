#include <sorvane/scanner/HeapPolicy.h>

#include <malloc.h>

#include <cstdlib>

namespace sorvane::scanner::heap {

void keepFreedMemory() {
    // Blocks up to 32 MiB (the most glibc takes from a heap: the walk's record blocks, the encoder's
    // pieces of text) come from the threads' heaps. Mapped one by one, each would cost page faults to
    // fill and an munmap (a TLB flush on every thread) to free; from a heap, freeing is cheap and a
    // thread's next block reuses the pages of its last.
    constexpr int largestFromHeap = 32 << 20;
    (void)::mallopt(M_MMAP_THRESHOLD, largestFromHeap);
    // Never trimmed, so that reuse holds and room reserved below stays reserved.
    constexpr int neverTrim = 1 << 30;
    (void)::mallopt(M_TRIM_THRESHOLD, neverTrim);
    // The main heap and each new thread heap start with this much room; untouched pages cost nothing.
    constexpr int startingRoom = 1 << 20;
    (void)::mallopt(M_TOP_PAD, startingRoom);
}

void reserveForThisThread(std::size_t bytes) {
    // glibc grows a thread's heap (every heap but the main one) by just what each allocation lacks,
    // so small ones grow it a page at a time, and every step is an mprotect that takes the address
    // space's lock for writing, stalling the page faults of every other thread: about 2,000 steps
    // while the result tree of 300,000 files is built. One large block, taken and given back, grows
    // the heap in one step; as the heap is never trimmed, the room stays for what follows.
    void* volatile room = std::malloc(bytes); // volatile: the pair must not be optimised away
    std::free(room);
}

} // namespace sorvane::scanner::heap

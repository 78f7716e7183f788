#pragma once
// How the helper uses malloc. It lives for one scan and frees little before it exits, so memory it
// frees is kept for reuse instead of being handed back, and busy threads grow their heaps in large
// steps instead of a page at a time.

#include <cstddef>

namespace sorvane::scanner::heap {

// Once, from `main`, before any other thread starts.
void keepFreedMemory();

// On a thread about to make many small allocations adding up to about `bytes`.
void reserveForThisThread(std::size_t bytes);

} // namespace sorvane::scanner::heap

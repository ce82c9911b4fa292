#pragma once
// A process that starts, builds a large design's documents and ends touches every page of its heap
// for the first time, and each first touch of a small page costs a trap into the kernel: a third of
// the command line's time on a virtual machine. Asked once at its start, the heap's first stretch
// is laid out at once and backed by the kernel's large pages where it offers them, so that stretch
// costs a trap per large page; nothing the process computes changes.
#include <cstddef>

namespace sys {

// Lays out `bytes` of heap for the allocator to hand out and asks large pages for them; freed
// memory stays in the heap for the rest of the run. Does nothing where the memory cannot be had.
void useLargePageHeap(std::size_t bytes);

} // namespace sys

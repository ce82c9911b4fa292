#include "platform/system/LargePageHeap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <vector>

namespace sys {

namespace {

// Below the allocator's largest threshold for a block of its own, so every piece comes from the
// heap, one after the other.
constexpr std::size_t kPiece = std::size_t(16) << 20;
constexpr std::size_t kLargePage = std::size_t(2) << 20;

} // namespace

void useLargePageHeap(std::size_t bytes) {
    // Under a limit of address space the stretch would be taken from what the run may need.
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur != RLIM_INFINITY) return;
    // Blocks up to the threshold come from the heap, and the heap keeps the stretch once freed.
    mallopt(M_MMAP_THRESHOLD, int(2 * kPiece));
    mallopt(M_TRIM_THRESHOLD, int(2 * bytes));
    std::vector<void*> pieces;
    for (std::size_t laid = 0; laid < bytes; laid += kPiece) {
        void* piece = std::malloc(kPiece);
        if (!piece) break;
        pieces.push_back(piece);
    }
    if (pieces.empty()) return;
    const auto first = reinterpret_cast<std::uintptr_t>(pieces.front());
    const auto end = reinterpret_cast<std::uintptr_t>(pieces.back()) + kPiece;
    // Pieces that are not one stretch (the heap could not grow in place) are left as they are.
    const bool oneStretch = end - first < pieces.size() * (kPiece + kLargePage);
    const std::uintptr_t from = (first + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = end & ~(kLargePage - 1);
    if (oneStretch && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        std::free(*piece);
}

} // namespace sys

#include "memory/large_block_allocator.h"

#include <windows.h>

namespace sorvane {

// Windows gives large pages only to a process holding the "lock pages in memory" privilege,
// which a user's program does not have. Large blocks still come straight from VirtualAlloc:
// reserved and committed in one call, handed back whole, and never held in the heap's free
// lists after a search of a large folder has let them go.
void* Allocate_large_block(std::size_t bytes) {
  if (bytes < Large_block_threshold) return ::operator new(bytes);
  void* block = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void Free_large_block(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (bytes < Large_block_threshold) {
    ::operator delete(block);
    return;
  }
  ::VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace sorvane

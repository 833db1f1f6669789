#pragma once

#include <cstddef>
#include <new>

namespace sorvane {

// Large blocks of memory that the system may back with 2 MiB pages. A search of a large folder
// fills a few arrays of megabytes once each; in 4 KiB pages every one of those pages costs a
// fault on first touch (some 14 us on a virtual machine, where a whole 2 MiB page costs about
// 110 us), which weighs as much as reading the folder itself. From a quarter of a megabyte on
// the large page is the cheaper; smaller blocks come from operator new as usual.
void* Allocate_large_block(std::size_t bytes);
void Free_large_block(void* block, std::size_t bytes);
inline constexpr std::size_t Large_block_threshold = std::size_t{256} << 10;

// A standard allocator over those blocks, for the vectors that hold a folder's entries and the
// names' order. Each system gives the blocks its own way (memory/posix/, memory/windows/); this
// module needs nothing else, so the pure code below the platform layer can use it.
template <typename T>
struct Large_block_allocator {
  using value_type = T;

  Large_block_allocator() = default;
  template <typename U>
  Large_block_allocator(const Large_block_allocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(Allocate_large_block(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) { Free_large_block(block, count * sizeof(T)); }

  template <typename U>
  friend bool operator==(const Large_block_allocator&, const Large_block_allocator<U>&) {
    return true;
  }
};

}  // namespace sorvane

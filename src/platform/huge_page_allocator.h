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
inline constexpr std::size_t Huge_block_threshold = std::size_t{256} << 10;

// A standard allocator over those blocks, for the vectors that hold a folder's entries.
template <typename T>
struct Huge_page_allocator {
  using value_type = T;

  Huge_page_allocator() = default;
  template <typename U>
  Huge_page_allocator(const Huge_page_allocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(Allocate_large_block(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) { Free_large_block(block, count * sizeof(T)); }

  template <typename U>
  friend bool operator==(const Huge_page_allocator&, const Huge_page_allocator<U>&) {
    return true;
  }
};

}  // namespace sorvane

#include "memory/large_block_allocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace sorvane {

namespace {

constexpr std::size_t Huge_page = std::size_t{2} << 20;

std::size_t Rounded_to_huge_pages(std::size_t bytes) {
  return (bytes + Huge_page - 1) / Huge_page * Huge_page;
}

}  // namespace

void* Allocate_large_block(std::size_t bytes) {
  if (bytes < Large_block_threshold) return ::operator new(bytes);
  // The system gives huge pages only to aligned ranges: map a page more than needed and give
  // back the parts before and after the aligned block.
  const std::size_t size = Rounded_to_huge_pages(bytes);
  void* mapped =
      ::mmap(nullptr, size + Huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + Huge_page - 1) / Huge_page * Huge_page;
  if (aligned != start) ::munmap(mapped, aligned - start);
  const std::size_t tail = Huge_page - (aligned - start);
  if (tail != 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  // Only a hint: where the system has no huge page at hand, 4 KiB pages serve as before.
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void Free_large_block(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (bytes < Large_block_threshold) {
    ::operator delete(block);
    return;
  }
  ::munmap(block, Rounded_to_huge_pages(bytes));
}

}  // namespace sorvane

#include "names/key_radix_sort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

namespace sorvane {

namespace {

// Below this many items a comparison sort wins: the radix sort's counts cost as much as the
// items themselves.
constexpr std::size_t Radix_threshold = 1024;

// Eleven bits a pass: six passes cover the key, and the counts of a pass fit in the first-level
// cache.
constexpr int Digit_bits = 11;
constexpr int Digits = (64 + Digit_bits - 1) / Digit_bits;
constexpr std::size_t Digit_values = std::size_t{1} << Digit_bits;
using Digit_counts = std::array<std::array<std::uint32_t, Digit_values>, Digits>;

unsigned Digit_of(std::uint64_t key, int digit) {
  return static_cast<unsigned>(key >> (Digit_bits * digit)) & (Digit_values - 1);
}

}  // namespace

void Sort_by_key(std::span<Keyed_index> items, std::span<Keyed_index> scratch) {
  if (items.size() < Radix_threshold) {
    std::sort(items.begin(), items.end(),
              [](const Keyed_index& a, const Keyed_index& b) { return a.key < b.key; });
    return;
  }
  if (scratch.size() < items.size()) throw std::invalid_argument("radix sort scratch too small");

  // Every digit's counts in one pass; a digit that all keys share needs no pass of its own.
  auto counts = std::make_unique<Digit_counts>();
  for (const Keyed_index& item : items) {
    for (int digit = 0; digit < Digits; ++digit) ++(*counts)[digit][Digit_of(item.key, digit)];
  }
  std::span<Keyed_index> from = items;
  std::span<Keyed_index> to = scratch.first(items.size());
  for (int digit = 0; digit < Digits; ++digit) {
    auto& count = (*counts)[digit];
    if (std::find(count.begin(), count.end(), items.size()) != count.end()) continue;
    std::uint32_t start = 0;
    for (auto& slot : count) start += std::exchange(slot, start);
    // Least significant digit first; each pass keeps the order of the ones before it.
    for (const Keyed_index& item : from) to[count[Digit_of(item.key, digit)]++] = item;
    std::swap(from, to);
  }
  if (from.data() != items.data()) std::copy(from.begin(), from.end(), items.begin());
}

}  // namespace sorvane

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "memory/large_block_allocator.h"
#include "names/key_radix_sort.h"

namespace sorvane {

// Puts names in the order of their case-folded forms, code point by code point, and names that
// fold alike in the order of their bytes ("A.txt" before "a.txt", both before "B.txt").
// Built for folders of a million entries: the names go into one buffer, and the sort orders
// eight bytes of the folded forms at a time as plain numbers, by a radix sort. The folded forms
// are never kept: each name's first thirty-two folded bytes are made as it is added, while the
// name is fresh in the cache, and further ones only for the names that share them.
class Folded_name_order {
 public:
  // Far above the 255 bytes that a file system gives a name. Adding a longer name, or more than
  // 4 GiB of names, throws std::length_error.
  static constexpr std::size_t Longest_name = 32767;

  void Reserve(std::size_t names, std::size_t name_bytes);
  // Adds a name and returns its index, counting from 0 in the order of adding.
  std::uint32_t Add(std::string_view name);

  // Sorts the names and lays them out in the buffer in their sorted order, so that reading them
  // in that order reads memory in sequence. No name can be added afterwards.
  void Sort();
  // The name added with `index`, until the sort.
  std::string_view Name_of_index(std::uint32_t index) const { return Added(index); }

  std::size_t Size() const { return names_.empty() ? added_.size() : names_.size(); }
  // The name, its index and where it lies in the text that Release_text gives, for the one at
  // `position` in sorted order; only once Sort has run.
  std::string_view Name_at(std::size_t position) const {
    return {text_.data() + Name_offset_at(position),
            static_cast<std::size_t>(names_[position].key >> 32)};
  }
  std::uint32_t Index_at(std::size_t position) const { return names_[position].index; }
  std::uint32_t Name_offset_at(std::size_t position) const {
    return static_cast<std::uint32_t>(names_[position].key);
  }
  // Hands the names' buffer over, so that a result can point into it without a copy; the order
  // is empty afterwards.
  using Text = std::vector<char, Large_block_allocator<char>>;
  Text Release_text();

 private:
  static constexpr std::size_t Prefix_words = 4;  // the folded bytes made as a name is added

  // A name as added: where it lies and its first folded bytes as big-endian numbers, so that
  // comparing numbers compares bytes.
  struct Added_name {
    std::uint64_t prefix[Prefix_words];
    std::uint32_t offset;
    std::uint16_t length;
  };

  std::string_view Added(std::uint32_t index) const {
    return {text_.data() + added_[index].offset, added_[index].length};
  }
  std::uint64_t Folded_word(std::uint32_t index, std::size_t word) const;
  void Sort_from_word(std::span<Keyed_index> run, std::span<Keyed_index> scratch, std::size_t word);
  void Sort_by_bytes(std::span<Keyed_index> run) const;
  void Lay_out_in_order(std::span<Keyed_index> sorted);

  Text text_;
  std::vector<Added_name, Large_block_allocator<Added_name>> added_;
  // The names in sorted order, once the sort has laid them out: each one's index, and as its key
  // where it lies in the text (low 32 bits) and its length (the bits above).
  using Keyed_array = std::vector<Keyed_index, Large_block_allocator<Keyed_index>>;
  Keyed_array names_;
};

}  // namespace sorvane

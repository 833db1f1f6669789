#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "listing/directory_search.h"
#include "listing/search_result.h"
#include "memory/large_block_allocator.h"
#include "names/folded_name_order.h"

namespace sorvane {

// The entries that a directory search has found, in the order the system named them, and their
// packing into one Search_result in Sorvane's name order. Built for folders of a million
// entries: the names go into one buffer, and the result points into it without a copy, with
// only the small records put in order. Both systems' searches gather their entries here.
class Found_entries {
 public:
  explicit Found_entries(Entry_details details) : details_(details) {}

  void Reserve(std::size_t entries, std::size_t name_bytes);
  // Adds an entry and returns its index, counting from 0 in the order of adding. Attribute bits
  // are those below 0x80. With details, each entry either comes with them or gets them later
  // (Make_room_for_details).
  std::uint32_t Add(std::string_view name, std::uint8_t attributes);
  void Add(std::string_view name, std::uint8_t attributes, const Search_result::Details& details);

  std::size_t Size() const { return attributes_.size(); }
  // The name of the entry added with `index`, until the entries are put in order.
  std::string_view Name(std::uint32_t index) const { return names_.Name_of_index(index); }

  // For a search that reads the details in a pass of its own once every name is in: makes room
  // for each entry's details, which are then set by index. Threads may set the details and
  // attributes of different entries at once.
  void Make_room_for_details();
  Search_result::Details& Details(std::uint32_t index) { return details_read_[index]; }
  void Add_attributes(std::uint32_t index, std::uint8_t attributes) {
    attributes_[index] |= attributes;
  }
  // Leaves an entry out of the result: one that vanished before its details could be read.
  void Leave_out(std::uint32_t index) { attributes_[index] |= Left_out; }

  // The entries in order, left-out ones aside. Nothing can be added afterwards.
  Search_result Sorted_result();
  // The same, with where each of the entries `indices` (none left out) stands in it, in
  // `positions`, in the order of `indices`.
  Search_result Sorted_result(std::span<const std::uint32_t> indices,
                              std::vector<std::size_t>& positions);

 private:
  static constexpr std::uint8_t Left_out = 0x80;

  void Sort();

  Entry_details details_;
  bool sorted_ = false;
  Folded_name_order names_;
  std::vector<std::uint8_t, Large_block_allocator<std::uint8_t>> attributes_;  // by index
  // By index, with details only.
  std::vector<Search_result::Details, Large_block_allocator<Search_result::Details>> details_read_;
};

}  // namespace sorvane

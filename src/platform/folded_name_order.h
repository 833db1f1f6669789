#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/huge_page_allocator.h"

namespace sorvane {

// Puts names in the order of their case-folded forms, code point by code point, and names that
// fold alike in the order of their bytes ("A.txt" before "a.txt", both before "B.txt").
// Built for folders of a million entries: the names go into one buffer, and the sort compares
// sixteen bytes of the folded forms at a time as plain numbers. The folded forms are never
// kept: each name's first sixteen folded bytes are made as it is added, and further ones only
// for the names that share them.
class Folded_name_order {
 public:
  // Far above the 255 bytes that a file system gives a name. Adding a longer name, or more than
  // 4 GiB of names, throws std::length_error.
  static constexpr std::size_t Longest_name = 32767;

  void Reserve(std::size_t names, std::size_t name_bytes);
  // Adds a name and returns its index, counting from 0 in the order of adding.
  std::uint32_t Add(std::string_view name);

  void Sort();

  std::size_t Size() const { return items_.size(); }
  // The name and the index of the one at `position`, in sorted order once Sort has run.
  std::string_view Name_at(std::size_t position) const { return Name(items_[position]); }
  std::uint32_t Index_at(std::size_t position) const { return items_[position].index; }
  // Where the name at `position` lies in the text that Release_text gives.
  std::uint32_t Name_offset_at(std::size_t position) const { return items_[position].name_offset; }
  // Hands the names' buffer over, so that a result can point into it without a copy; the order
  // is empty afterwards.
  using Text = std::vector<char, Huge_page_allocator<char>>;
  Text Release_text();

 private:
  // Sixteen bytes of a folded name, from the sort's depth on, as two numbers.
  struct Window {
    std::uint64_t high;
    std::uint64_t low;
    friend bool operator==(const Window&, const Window&) = default;
    friend bool operator<(const Window& a, const Window& b) {
      return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
  };
  static constexpr std::size_t Window_bytes = 16;

  struct Item {
    Window window;
    std::uint32_t name_offset;
    std::uint32_t index;
    std::uint16_t name_length;
  };

  std::string_view Name(const Item& item) const {
    return {text_.data() + item.name_offset, item.name_length};
  }
  static Window Folded_window(std::string_view name, std::size_t depth);
  void Sort_from(std::size_t first, std::size_t last, std::size_t depth);

  Text text_;
  std::vector<Item, Huge_page_allocator<Item>> items_;
};

}  // namespace sorvane

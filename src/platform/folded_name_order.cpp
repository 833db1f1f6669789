#include "platform/folded_name_order.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/case_folding.h"

namespace sorvane {

void Folded_name_order::Reserve(std::size_t names, std::size_t name_bytes) {
  items_.reserve(names);
  text_.reserve(name_bytes);
}

std::uint32_t Folded_name_order::Add(std::string_view name) {
  // A folded name takes at most half as many bytes again as the name.
  if (name.size() > Longest_name ||
      text_.size() + 3 * name.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many or too long names to sort");
  }
  Item item{};
  item.name_offset = static_cast<std::uint32_t>(text_.size());
  item.name_length = static_cast<std::uint16_t>(name.size());
  item.index = static_cast<std::uint32_t>(items_.size());
  text_.append(name);
  Append_folded(name, text_);
  const std::size_t key_length = text_.size() - item.name_offset - name.size();
  item.key_length = static_cast<std::uint16_t>(key_length);
  item.key_follows_name = std::string_view(text_).substr(item.name_offset + name.size()) != name;
  if (!item.key_follows_name) text_.resize(item.name_offset + name.size());
  item.window = Window_at(item, 0);
  items_.push_back(item);
  return item.index;
}

namespace {

std::uint64_t Eight_bytes_at(std::string_view key, std::size_t start) {
  std::uint64_t bytes = 0;
  for (std::size_t i = start; i < start + 8; ++i) {
    bytes = (bytes << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
  }
  return bytes;
}

}  // namespace

// Folded names never hold a zero byte, so the zeros after a name's end sort it before the
// longer names it begins, and a window ending in zero holds the rest of the name.
Folded_name_order::Window Folded_name_order::Window_at(const Item& item, std::size_t depth) const {
  const std::string_view key = Key(item);
  return {Eight_bytes_at(key, depth), Eight_bytes_at(key, depth + 8)};
}

void Folded_name_order::Sort() {
  Sort_from(0, items_.size(), 0);
}

// Sorts by the current windows, then sorts each run of equal windows by the next sixteen bytes,
// so that long shared beginnings ("IMG_2023...") cost a pass each rather than a string
// comparison in every step of the sort.
void Folded_name_order::Sort_from(std::size_t first, std::size_t last, std::size_t depth) {
  const auto begin = items_.begin();
  std::sort(begin + first, begin + last,
            [](const Item& a, const Item& b) { return a.window < b.window; });
  for (std::size_t run = first; run < last;) {
    std::size_t end = run + 1;
    while (end < last && items_[end].window == items_[run].window) ++end;
    if (end - run > 1) {
      if ((items_[run].window.low & 0xFF) == 0) {
        // Every name of the run folds to the same text: the bytes decide.
        std::sort(begin + run, begin + end,
                  [this](const Item& a, const Item& b) { return Name(a) < Name(b); });
      } else {
        for (std::size_t i = run; i < end; ++i) {
          items_[i].window = Window_at(items_[i], depth + Window_bytes);
        }
        Sort_from(run, end, depth + Window_bytes);
      }
    }
    run = end;
  }
}

}  // namespace sorvane

#include "platform/folded_name_order.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/case_folding.h"
#include "platform/utf8_decoding.h"

namespace sorvane {

void Folded_name_order::Reserve(std::size_t names, std::size_t name_bytes) {
  items_.reserve(names);
  text_.reserve(name_bytes);
}

std::uint32_t Folded_name_order::Add(std::string_view name) {
  if (name.size() > Longest_name ||
      text_.size() + name.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many or too long names to sort");
  }
  Item item{};
  item.name_offset = static_cast<std::uint32_t>(text_.size());
  item.name_length = static_cast<std::uint16_t>(name.size());
  item.index = static_cast<std::uint32_t>(items_.size());
  item.window = Folded_window(name, 0);
  text_.insert(text_.end(), name.begin(), name.end());
  items_.push_back(item);
  return item.index;
}

Folded_name_order::Text Folded_name_order::Release_text() {
  items_.clear();
  return std::move(text_);
}

namespace {

// Gathers the bytes of a folded name from `depth` on, sixteen at most.
class Window_bytes_gatherer {
 public:
  explicit Window_bytes_gatherer(std::size_t depth) : skip_(depth) {}

  bool Full() const { return filled_ == 16; }
  void Push(unsigned char byte) {
    if (skip_ > 0) {
      --skip_;
    } else if (filled_ < 16) {
      bytes_[filled_++] = byte;
    }
  }
  // Pushes a folded character the way Append_utf8 writes it.
  void Push_character(char32_t c) {
    if (c < 0x80) {
      Push(static_cast<unsigned char>(c));
    } else if (Is_invalid_byte_character(c)) {
      Push(static_cast<unsigned char>(c - Invalid_byte_base));
    } else if (c < 0x800) {
      Push(static_cast<unsigned char>(0xC0 | (c >> 6)));
      Push(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      Push(static_cast<unsigned char>(0xE0 | (c >> 12)));
      Push(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
      Push(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else {
      Push(static_cast<unsigned char>(0xF0 | (c >> 18)));
      Push(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
      Push(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
      Push(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    }
  }
  std::uint64_t Eight_at(std::size_t start) const {
    std::uint64_t value = 0;
    for (std::size_t i = start; i < start + 8; ++i) value = (value << 8) | bytes_[i];
    return value;
  }

 private:
  std::size_t skip_;
  std::size_t filled_ = 0;
  unsigned char bytes_[16] = {};
};

}  // namespace

// Folded names never hold a zero byte, so the zeros after a name's end sort it before the
// longer names it begins, and a window ending in zero holds the rest of the name. ASCII folds
// byte for byte; other characters are decoded and folded as Fold_case does.
Folded_name_order::Window Folded_name_order::Folded_window(std::string_view name,
                                                           std::size_t depth) {
  // Most names begin with sixteen ASCII bytes, which fold one by one without decoding.
  if (depth == 0) {
    const std::size_t length = std::min(name.size(), Window_bytes);
    unsigned char bytes[Window_bytes] = {};
    unsigned char high_bits = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(name[i]);
      high_bits |= byte;
      bytes[i] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    }
    if ((high_bits & 0x80) == 0) {
      std::uint64_t high = 0;
      std::uint64_t low = 0;
      for (std::size_t i = 0; i < 8; ++i) high = (high << 8) | bytes[i];
      for (std::size_t i = 8; i < Window_bytes; ++i) low = (low << 8) | bytes[i];
      return {high, low};
    }
  }
  Window_bytes_gatherer gathered(depth);
  for (std::size_t pos = 0; pos < name.size() && !gathered.Full();) {
    const auto byte = static_cast<unsigned char>(name[pos]);
    if (byte < 0x80) {
      gathered.Push(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
      ++pos;
      continue;
    }
    const Decoded_character decoded = Decode_utf8(name, pos);
    gathered.Push_character(Fold_code_point(decoded.value));
    pos += decoded.length;
  }
  return {gathered.Eight_at(0), gathered.Eight_at(8)};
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
          items_[i].window = Folded_window(Name(items_[i]), depth + Window_bytes);
        }
        Sort_from(run, end, depth + Window_bytes);
      }
    }
    run = end;
  }
}

}  // namespace sorvane

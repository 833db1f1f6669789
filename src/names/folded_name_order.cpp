#include "names/folded_name_order.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "names/case_folding.h"
#include "names/utf8_decoding.h"

namespace sorvane {

namespace {

unsigned char Ascii_folded(unsigned char byte) {
  return static_cast<unsigned char>(static_cast<unsigned>(byte - 'A') < 26u ? byte | 0x20 : byte);
}

// Folds eight ASCII bytes at once: each byte from 'A' to 'Z' gains its 0x20 bit. An ASCII byte
// is below 0x80, so adding below 0x80 to it never carries into the next byte.
std::uint64_t Ascii_folded_word(std::uint64_t bytes) {
  constexpr std::uint64_t Ones = 0x0101010101010101u;
  constexpr std::uint64_t High_bits = 0x8080808080808080u;
  const std::uint64_t from_a = (bytes + Ones * (0x80 - 'A')) & High_bits;
  const std::uint64_t past_z = (bytes + Ones * (0x80 - 'Z' - 1)) & High_bits;
  return bytes | ((from_a & ~past_z) >> 2);
}

// Writes a folded character the way Append_utf8 does; returns how many bytes.
std::size_t Encode_folded(char32_t c, unsigned char* out) {
  if (c < 0x80) {
    out[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (Is_invalid_byte_character(c)) {
    out[0] = static_cast<unsigned char>(c - Invalid_byte_base);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 4;
}

// How many bytes at the start of eight read from memory are ASCII, when none is: eight.
std::size_t Leading_ascii_bytes(std::uint64_t bytes) {
  const std::uint64_t high_bits = bytes & 0x8080808080808080u;
  if (high_bits == 0) return 8;
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(high_bits)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(high_bits)) / 8;
  }
}

// Writes `count` bytes of the folded name from its byte `depth` on, zeros past its end.
void Fold_bytes(std::string_view name, std::size_t depth, unsigned char* out, std::size_t count) {
  std::size_t pos = 0;
  std::size_t passed = 0;  // folded bytes before `depth`, left out
  std::size_t filled = 0;
  while (pos < name.size() && filled < count) {
    // Names are mostly ASCII: a run of it, up to eight bytes, folds at once. Folding the bytes
    // after the run too does no harm: a carry out of one of them only reaches later bytes.
    if (passed == depth && pos + 8 <= name.size()) {
      std::uint64_t bytes;
      std::memcpy(&bytes, name.data() + pos, 8);
      const std::size_t run = std::min(Leading_ascii_bytes(bytes), count - filled);
      if (run > 0) {
        bytes = Ascii_folded_word(bytes);
        std::memcpy(out + filled, &bytes, run);
        filled += run;
        pos += run;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(name[pos]);
    if (byte < 0x80 && passed == depth) {
      out[filled++] = Ascii_folded(byte);
      ++pos;
      continue;
    }
    unsigned char encoded[4];
    std::size_t length = 1;
    if (byte < 0x80) {
      encoded[0] = Ascii_folded(byte);
      ++pos;
    } else {
      const Decoded_character decoded = Decode_utf8(name, pos);
      const char32_t folded = Fold_code_point(decoded.value);
      pos += decoded.length;
      // Straight into place when the whole character fits.
      if (passed == depth && count - filled >= 4) {
        filled += Encode_folded(folded, out + filled);
        continue;
      }
      length = Encode_folded(folded, encoded);
    }
    for (std::size_t i = 0; i < length; ++i) {
      if (passed < depth) {
        ++passed;
      } else if (filled < count) {
        out[filled++] = encoded[i];
      }
    }
  }
  std::memset(out + filled, 0, count - filled);
}

// Eight bytes as a big-endian number: comparing two numbers compares the bytes.
std::uint64_t Big_endian_word(const unsigned char* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
  return value;
}

bool Is_ascii(std::string_view name) {
  std::uint64_t high_bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + i, 8);
    high_bits |= word;
  }
  for (; i < name.size(); ++i) high_bits |= static_cast<unsigned char>(name[i]);
  return (high_bits & 0x8080808080808080u) == 0;
}

// Eight bytes of a folded name from `depth` on, as a big-endian number: comparing two numbers
// compares the bytes. Folded names never hold a zero byte, so the zeros after a name's end sort
// it before the longer names it begins, and a word ending in zero holds the rest of the name.
// ASCII folds byte for byte; other characters are decoded and folded as Fold_case does.
std::uint64_t Folded_eight(std::string_view name, std::size_t depth) {
  unsigned char bytes[8];
  if (Is_ascii(name)) {
    // An ASCII name folds byte for byte: its folded bytes lie at the same places in the name.
    const std::size_t start = std::min(depth, name.size());
    Fold_bytes(name.substr(start), 0, bytes, sizeof bytes);
  } else {
    Fold_bytes(name, depth, bytes, sizeof bytes);
  }
  return Big_endian_word(bytes);
}

// Asks for a few items ahead in a loop that reads memory at random, so that their reads overlap.
constexpr std::size_t Read_ahead = 32;

}  // namespace

void Folded_name_order::Reserve(std::size_t names, std::size_t name_bytes) {
  added_.reserve(names);
  text_.reserve(name_bytes);
}

std::uint32_t Folded_name_order::Add(std::string_view name) {
  if (name.size() > Longest_name ||
      text_.size() + name.size() > std::numeric_limits<std::uint32_t>::max() ||
      added_.size() >= std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("too many or too long names to sort");
  }
  if (!names_.empty()) throw std::logic_error("names added to a sorted order");
  Added_name& added = added_.emplace_back();
  added.offset = static_cast<std::uint32_t>(text_.size());
  added.length = static_cast<std::uint16_t>(name.size());
  unsigned char prefix[8 * Prefix_words];
  Fold_bytes(name, 0, prefix, sizeof prefix);
  for (std::size_t word = 0; word < Prefix_words; ++word) {
    added.prefix[word] = Big_endian_word(prefix + 8 * word);
  }
  // Copied by hand: inserting a range through our allocator copies it byte by byte.
  const std::size_t end = text_.size();
  text_.resize(end + name.size());
  std::memcpy(text_.data() + end, name.data(), name.size());
  return static_cast<std::uint32_t>(added_.size() - 1);
}

Folded_name_order::Text Folded_name_order::Release_text() {
  added_.clear();
  names_.clear();
  return std::move(text_);
}

std::uint64_t Folded_name_order::Folded_word(std::uint32_t index, std::size_t word) const {
  if (word < Prefix_words) return added_[index].prefix[word];
  return Folded_eight(Added(index), 8 * word);
}

void Folded_name_order::Sort() {
  if (!names_.empty() || added_.empty()) return;
  Keyed_array keyed(added_.size());
  for (std::uint32_t index = 0; index < keyed.size(); ++index) {
    keyed[index] = {added_[index].prefix[0], index};
  }
  {
    Keyed_array scratch(keyed.size());
    Sort_from_word(keyed, scratch, 0);
  }
  Lay_out_in_order(keyed);
  names_ = std::move(keyed);
}

// Sorts by the current word, then each run of equal words by the next one, so that a long
// shared beginning ("IMG_2023...") costs a pass over the names that share it and no more.
void Folded_name_order::Sort_from_word(std::span<Keyed_index> run, std::span<Keyed_index> scratch,
                                       std::size_t word) {
  Sort_by_key(run, scratch);
  for (std::size_t first = 0; first < run.size();) {
    std::size_t end = first + 1;
    while (end < run.size() && run[end].key == run[first].key) ++end;
    const auto tied = run.subspan(first, end - first);
    first = end;
    if (tied.size() < 2) continue;
    if ((tied[0].key & 0xFF) == 0) {
      // Every name of the run folds to the same text: the bytes decide.
      Sort_by_bytes(tied);
      continue;
    }
    for (std::size_t i = 0; i < tied.size(); ++i) {
      if (i + Read_ahead < tied.size() && word + 1 < Prefix_words) {
        __builtin_prefetch(&added_[tied[i + Read_ahead].index].prefix[word + 1]);
      }
      tied[i].key = Folded_word(tied[i].index, word + 1);
    }
    Sort_from_word(tied, scratch, word + 1);
  }
}

void Folded_name_order::Sort_by_bytes(std::span<Keyed_index> run) const {
  std::sort(run.begin(), run.end(), [this](const Keyed_index& a, const Keyed_index& b) {
    return Added(a.index) < Added(b.index);
  });
}

// Whoever reads the sorted names reads them one after the other: laid out in that order they
// come from memory in sequence, where in the order of adding every name would be a cache miss.
// The sorted array's keys, done with, take each name's place and length in turn, so that the
// names as added (the biggest array of a large folder) are let go before the new text is made:
// at a million names that is the difference between the search's peak and a third more.
void Folded_name_order::Lay_out_in_order(std::span<Keyed_index> sorted) {
  for (std::size_t position = 0; position < sorted.size(); ++position) {
    if (position + Read_ahead < sorted.size()) {
      __builtin_prefetch(&added_[sorted[position + Read_ahead].index]);
    }
    const Added_name& added = added_[sorted[position].index];
    sorted[position].key = std::uint64_t{added.offset} | (std::uint64_t{added.length} << 32);
  }
  added_ = {};
  // The copy reads the old text at random, so it asks for each name well before its turn.
  Text ordered(text_.size());
  std::size_t filled = 0;
  for (std::size_t position = 0; position < sorted.size(); ++position) {
    if (position + Read_ahead < sorted.size()) {
      __builtin_prefetch(text_.data() +
                         static_cast<std::uint32_t>(sorted[position + Read_ahead].key));
    }
    const auto offset = static_cast<std::uint32_t>(sorted[position].key);
    const auto length = static_cast<std::size_t>(sorted[position].key >> 32);
    std::memcpy(ordered.data() + filled, text_.data() + offset, length);
    sorted[position].key = std::uint64_t{filled} | (std::uint64_t{length} << 32);
    filled += length;
  }
  text_ = std::move(ordered);
}

}  // namespace sorvane

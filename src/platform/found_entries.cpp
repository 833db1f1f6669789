/*
 * Keeps each entry's name, attributes and details in arrays that share one index, the order of
 * adding, and packs them into a Search_result in name order. Only the names are sorted; attributes
 * and details stay where they are and are fetched through each name's index. Sorted_result moves
 * the names' buffer into the result, so the entries can be had from it once.
 */
#include "platform/found_entries.h"

#include <algorithm>
#include <memory>

namespace sorvane {

namespace {

// What a result points into: the names' buffer and the entries in order.
struct Sorted_entries_storage {
  Folded_name_order::Text text;
  std::vector<Search_result::Record, Large_block_allocator<Search_result::Record>> records;
  std::vector<Search_result::Details, Large_block_allocator<Search_result::Details>> details;
};

}  // namespace

void Found_entries::Reserve(std::size_t entries, std::size_t name_bytes) {
  names_.Reserve(entries, name_bytes);
  attributes_.reserve(entries);
  if (details_ == Entry_details::Size_and_time) details_read_.reserve(entries);
}

std::uint32_t Found_entries::Add(std::string_view name, std::uint8_t attributes) {
  const std::uint32_t index = names_.Add(name);
  // The top bit is kept for Leave_out, so a caller's 0x90 is stored as 0x10 and cannot hide the
  // entry.
  attributes_.push_back(static_cast<std::uint8_t>(attributes & ~Left_out));
  return index;
}

void Found_entries::Add(std::string_view name, std::uint8_t attributes,
                        const Search_result::Details& details) {
  Add(name, attributes);
  // Lands at the entry's own index only if every entry before it came with details as well.
  details_read_.push_back(details);
}

void Found_entries::Make_room_for_details() {
  details_read_.assign(attributes_.size(), Search_result::Details{0, Search_result::No_date});
}

void Found_entries::Sort() {
  if (sorted_) return;
  names_.Sort();
  sorted_ = true;
}

Search_result Found_entries::Sorted_result() {
  std::vector<std::size_t> no_positions;
  return Sorted_result({}, no_positions);
}

Search_result Found_entries::Sorted_result(std::span<const std::uint32_t> indices,
                                           std::vector<std::size_t>& positions) {
  Sort();
  // Only a search with such entries pays for the table.
  std::vector<std::size_t> position_of_index(indices.empty() ? 0 : names_.Size());
  const std::size_t count = names_.Size();
  const bool with_details = details_ == Entry_details::Size_and_time;
  auto storage = std::make_shared<Sorted_entries_storage>();
  auto& records = storage->records;
  auto& details = storage->details;
  records.reserve(count);
  details.reserve(with_details ? count : 0);
  for (std::size_t position = 0; position < count; ++position) {
    const std::uint32_t index = names_.Index_at(position);
    if ((attributes_[index] & Left_out) != 0) continue;
    // The position counts kept records, not sorted names: with the second of three sorted names
    // left out, the third gets position 1.
    if (!position_of_index.empty()) position_of_index[index] = records.size();
    records.push_back({names_.Name_offset_at(position),
                       static_cast<std::uint16_t>(names_.Name_at(position).size()),
                       attributes_[index]});
    if (with_details) details.push_back(details_read_[index]);
  }
  positions.clear();
  for (const std::uint32_t index : indices) positions.push_back(position_of_index[index]);
  // Must follow the loop, which still reads the names and offsets that Release_text takes away.
  storage->text = names_.Release_text();
  const char* text = storage->text.data();
  return Search_result(storage, text, records, details);
}

}  // namespace sorvane

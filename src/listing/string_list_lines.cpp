#include "listing/string_list_lines.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "listing/entry_texts.h"
#include "listing/listing_destination.h"

namespace sorvane {

String_list_lines::String_list_lines(const TListing_options& options, Search_result entries,
                                     std::vector<std::uint32_t> positions,
                                     Track_durations durations,
                                     Regional_date_settings date_settings)
    : with_duration_(options.With_duration),
      with_size_(options.With_size),
      with_date_(options.With_date),
      entries_(std::move(entries)),
      positions_(std::move(positions)),
      durations_(std::move(durations)),
      date_settings_(std::move(date_settings)) {}

void String_list_lines::Append_line(std::size_t index, std::string& out) const {
  const std::uint32_t position = positions_[index];
  const Search_entry_view entry = entries_[position];
  Append_without_control_characters(out, entry.name);
  if (with_duration_) {
    // A track that could not be timed keeps its line, ending in the space.
    out += ' ';
    if (position < durations_.size() && durations_[position] != No_duration) {
      out += Duree_en_texte(durations_[position]);
    }
    return;
  }
  if (with_date_) {
    out += " Avec une date ";
    date_text_.Append(out, entry.last_write, date_settings_);
  }
  if (with_size_) {
    // After a date the word is in lower case.
    out += with_date_ ? " taille=" : " Taille=";
    Append_size_text(out, entry.size);
    out += " Octet(s)";
  }
}

std::vector<std::size_t> String_list_lines::Longest_lines(std::size_t how_many) const {
  using Length_and_index = std::pair<std::size_t, std::size_t>;
  std::vector<Length_and_index> longest;
  const auto longer_first = std::greater<Length_and_index>();
  for (std::size_t index = 0; index < positions_.size() && how_many > 0; ++index) {
    const std::size_t length = entries_.Name_length(positions_[index]);
    if (longest.size() == how_many && length <= longest.front().first) continue;
    longest.emplace_back(length, index);
    std::push_heap(longest.begin(), longest.end(), longer_first);
    if (longest.size() > how_many) {
      std::pop_heap(longest.begin(), longest.end(), longer_first);
      longest.pop_back();
    }
  }
  std::vector<std::size_t> indices;
  for (const auto& [length, index] : longest) indices.push_back(index);
  return indices;
}

}  // namespace sorvane

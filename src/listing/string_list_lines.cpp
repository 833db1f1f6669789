#include "listing/string_list_lines.h"

#include <utility>

#include "listing/control_characters.h"
#include "listing/entry_texts.h"

namespace sorvane {

String_list_lines::String_list_lines(const Listing_options& options, Search_result entries,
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
      out += Duration_text(durations_[position]);
    }
    return;
  }
  // An entry whose size and date could not be read is listed by its name, as without them.
  if (entry.Details_unknown()) return;
  // An entry whose date cannot be shown has the line of an entry listed without dates.
  const bool dated = with_date_ && entry.last_write;
  if (dated) {
    out += " Avec une date ";
    date_text_.Append(out, *entry.last_write, date_settings_);
  }
  if (with_size_) {
    // After a date the word is in lower case.
    out += dated ? " taille=" : " Taille=";
    Append_size_text(out, entry.size);
    out += " Octet(s)";
  }
}

std::vector<std::size_t> String_list_lines::Longest_lines(std::size_t how_many) const {
  return Longest_of(positions_.size(), how_many,
                    [this](std::size_t index) { return entries_.Name_length(positions_[index]); });
}

}  // namespace sorvane

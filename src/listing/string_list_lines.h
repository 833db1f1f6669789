#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "listing/date_text.h"
#include "listing/listing_lines.h"
#include "listing/listing_options.h"
#include "listing/search_result.h"

namespace sorvane {

// The playing times of a folder's tracks, by the entries' positions in their search; No_duration
// for an entry that is no track or could not be timed.
inline constexpr std::int64_t No_duration = -1;
using Track_durations = std::vector<std::int64_t>;

// The lines that a folder's entries make in the listing window, made when wanted from the
// search's own arrays: the name, then with durations the playing time, or else the date and the
// size as the options ask. An entry makes at most one line; which ones do is decided when the
// object is made.
class String_list_lines final : public Listing_lines {
 public:
  // `positions` are those of the entries that make a line, in order; `durations` is empty
  // unless the options ask for durations.
  String_list_lines(const Listing_options& options, Search_result entries,
                    std::vector<std::uint32_t> positions, Track_durations durations,
                    Regional_date_settings date_settings);

  std::size_t Count() const override { return positions_.size(); }
  void Append_line(std::size_t index, std::string& out) const override;
  // By the names' lengths, which make all the difference between two lines of one folder.
  std::vector<std::size_t> Longest_lines(std::size_t how_many) const override;

 private:
  bool with_duration_;
  bool with_size_;
  bool with_date_;
  Search_result entries_;
  std::vector<std::uint32_t> positions_;
  Track_durations durations_;
  Regional_date_settings date_settings_;
  // The lines of a folder are mostly made in order, a day's date text after another's.
  mutable Date_text_writer date_text_;
};

}  // namespace sorvane

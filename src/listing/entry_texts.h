#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvane {

// Whether a name looks like an audio or video track whose playing time is listed: it holds
// ".mp3", ".wma" or ".wav" anywhere, or ends with ".flac", ".ogg", ".oga", ".opus", ".m4a",
// ".m4b", ".aac", ".mp4", ".m4v", ".mov", ".mkv", ".mka", ".webm", ".avi", ".aif", ".aiff" or
// ".aifc"; each all in lower case or all in upper case. Mixed-case spellings such as ".Mp3" or
// ".Flac" do not count.
bool Is_track_name(std::string_view name);

// A playing time as minutes and seconds, truncated to the second: 187999 ms gives "3:07",
// 62 minutes 5 seconds give "62:05". There is no hour field.
std::string Duration_text(std::int64_t milliseconds);

// A size in bytes in decimal, without digit grouping.
std::string Size_text(std::int64_t size);
void Append_size_text(std::string& out, std::int64_t size);

// The running total of the sizes listed: 128 bits wide, so that no folder's sizes can make it
// overflow (two sparse files of 8 EiB each are a few commands away), printed exactly.
class Size_total {
 public:
  void Reset() { high_ = low_ = 0; }
  // Sizes below zero stand for no size at all and add nothing.
  void Add(std::int64_t size) {
    if (size <= 0) return;
    const auto before = low_;
    low_ += static_cast<std::uint64_t>(size);
    if (low_ < before) ++high_;
  }
  // The total in decimal, without digit grouping.
  std::string Text() const;

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

}  // namespace sorvane

#include "listing/entry_texts.h"

#include <array>
#include <charconv>

namespace sorvane {

namespace {

char Ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `name` ends with the lower-case `ending`, written all in lower or all in upper case.
bool Ends_with_in_one_case(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const auto tail = name.substr(name.size() - ending.size());
  bool lower = true, upper = true;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    lower = lower && tail[i] == ending[i];
    upper = upper && tail[i] == Ascii_upper(ending[i]);
  }
  return lower || upper;
}

}  // namespace

bool Is_track_name(std::string_view name) {
  static constexpr std::array<std::string_view, 6> track_marks = {".mp3", ".wma", ".wav",
                                                                  ".MP3", ".WMA", ".WAV"};
  for (const auto mark : track_marks) {
    if (name.find(mark) != std::string_view::npos) return true;
  }
  // The other audio and video kinds count only as the name's ending.
  static constexpr std::array<std::string_view, 17> media_endings = {
      ".flac", ".ogg", ".oga", ".opus", ".m4a", ".m4b", ".aac",  ".mp4", ".m4v",
      ".mov",  ".mkv", ".mka", ".webm", ".avi", ".aif", ".aiff", ".aifc"};
  for (const auto ending : media_endings) {
    if (Ends_with_in_one_case(name, ending)) return true;
  }
  return false;
}

std::string Duration_text(std::int64_t milliseconds) {
  const std::int64_t seconds = milliseconds / 1000;
  const std::string minutes_text = std::to_string(seconds / 60);
  const std::string seconds_text = std::to_string(seconds % 60);
  return minutes_text + (seconds_text.size() == 1 ? ":0" : ":") + seconds_text;
}

void Append_size_text(std::string& out, std::int64_t size) {
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), size);
  out.append(digits.data(), result.ptr);
}

std::string Size_text(std::int64_t size) {
  std::string text;
  Append_size_text(text, size);
  return text;
}

std::string Size_total::Text() const {
  if (high_ == 0) return std::to_string(low_);
  // Long division by 10^9, 32 bits at a time: the remainder stays below 2^30, so every step
  // fits in 64 bits on every target, 32-bit ones included.
  constexpr std::uint64_t Chunk = 1'000'000'000;
  std::uint64_t parts[4] = {high_ >> 32, high_ & 0xFFFFFFFF, low_ >> 32, low_ & 0xFFFFFFFF};
  std::string text;
  bool more = true;
  while (more) {
    std::uint64_t remainder = 0;
    more = false;
    for (auto& part : parts) {
      const std::uint64_t value = (remainder << 32) | part;
      part = value / Chunk;
      remainder = value % Chunk;
      more = more || part != 0;
    }
    std::string digits = std::to_string(remainder);
    if (more) digits.insert(0, 9 - digits.size(), '0');
    text.insert(0, digits);
  }
  return text;
}

}  // namespace sorvane

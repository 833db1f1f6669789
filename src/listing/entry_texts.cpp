#include "listing/entry_texts.h"

#include <array>
#include <charconv>

namespace sorvane {

bool Est_un_morceau(std::string_view name) {
  static constexpr std::array<std::string_view, 6> track_marks = {".mp3", ".wma", ".wav",
                                                                  ".MP3", ".WMA", ".WAV"};
  for (const auto mark : track_marks) {
    if (name.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

std::string Duree_en_texte(std::int64_t milliseconds) {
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

}  // namespace sorvane

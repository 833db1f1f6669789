#include "cli/progress_line.h"

#include <utility>

#include "listing/listing_error.h"

namespace sorvane {

namespace {

// A number with a space between each group of three digits, as French writes it.
std::string Grouped(std::size_t number) {
  std::string digits = std::to_string(number);
  for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ' ');
  return digits;
}

std::string Time_spent(std::chrono::seconds spent) {
  const long long seconds = spent.count();
  std::string text;
  // Appended piece by piece: GCC 12 at -O3 takes "0" + a string for an overlapping copy.
  const auto two = [&text](long long value) {
    text += ':';
    if (value < 10) text += '0';
    text += std::to_string(value);
  };
  if (seconds >= 3600) {
    text += std::to_string(seconds / 3600);
    two(seconds / 60 % 60);
  } else {
    text += std::to_string(seconds / 60);
  }
  two(seconds % 60);
  return text;
}

// The characters of UTF-8 text: the bytes that do not continue a character.
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The end of UTF-8 text that holds `wanted` characters.
std::string_view Last_characters(std::string_view text, std::size_t wanted) {
  std::size_t start = text.size();
  for (std::size_t kept = 0; start > 0 && kept < wanted;) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) ++kept;
  }
  return text.substr(start);
}

}  // namespace

Progress_line::Progress_line(std::ostream& terminal, int columns, Clock clock)
    : terminal_(terminal),
      columns_(columns),
      clock_(std::move(clock)),
      start_(clock_()),
      drawn_(start_) {}

std::string Progress_line::Text(std::size_t folders, std::size_t files, std::chrono::seconds spent,
                                std::string_view folder, int columns) {
  std::string text = "Lu : " + Grouped(folders) + (folders == 1 ? " dossier, " : " dossiers, ") +
                     Grouped(files) + (files == 1 ? " fichier, " : " fichiers, ") +
                     Time_spent(spent) + " ; ";
  const std::size_t room = columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
  const std::string shown = Printable_text(folder);
  const std::size_t used = Characters(text);
  if (used + Characters(shown) <= room) return text + shown;
  if (used + 1 >= room) {
    // Too narrow for the folder: the figures as far as they go.
    std::size_t end = 0;
    for (std::size_t kept = 0; end < text.size(); ++end) {
      if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && kept++ == room) break;
    }
    return text.substr(0, end);
  }
  return text + "…" + std::string(Last_characters(shown, room - used - 1));
}

void Progress_line::Folder_begun(std::string_view folder, std::size_t files) {
  ++folders_;
  files_ += files;
  const auto now = clock_();
  if (now - drawn_ < Interval) return;
  drawn_ = now;
  const std::string text =
      Text(folders_, files_, std::chrono::duration_cast<std::chrono::seconds>(now - start_), folder,
           columns_);
  const std::size_t length = Characters(text);
  // Spaces rub out what a longer line before left.
  terminal_ << '\r' << text << std::string(written_ > length ? written_ - length : 0, ' ')
            << std::flush;
  written_ = length;
}

void Progress_line::Clear() {
  if (written_ == 0) return;
  terminal_ << '\r' << std::string(written_, ' ') << '\r' << std::flush;
  written_ = 0;
}

}  // namespace sorvane

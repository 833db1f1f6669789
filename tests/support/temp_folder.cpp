/*
 * Makes and removes throwaway folders for tests, and writes or reads the files in them. A
 * constructor claims a new, randomly named folder; the destructor gives back rights inside it and
 * deletes the tree. Text names become paths, and paths text, through one pair of UTF-8 functions.
 * The remaining helpers build exact bytes or calendar fields and share no state with the folder.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace sorvane::testing {

namespace {

constexpr auto All_rights = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                            std::filesystem::perms::group_exec |
                            std::filesystem::perms::others_read |
                            std::filesystem::perms::others_exec;

}  // namespace

std::filesystem::path Path_of_utf8(std::string_view text) {
  // A path built from char8_t text is read as UTF-8; built from char it would use the native
  // narrow encoding.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8_of_path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

Temp_folder::Temp_folder() : Temp_folder(std::filesystem::temp_directory_path()) {}

Temp_folder::Temp_folder(const std::filesystem::path& parent) {
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  // `sizeof` counts the closing NUL too: 37 for 36 characters, so the last index to pick is 35.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "sorvane-test-";
    for (int i = 0; i < 6; ++i) name += Letters[pick(random)];
    // create_directory is false, without an error, when the name is taken.
    if (std::filesystem::create_directory(parent / name)) {
      // Set only for a folder this object has just created, as the destructor deletes whatever is
      // here.
      path_ = parent / name;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

Temp_folder::~Temp_folder() {
  // Passed to the filesystem calls below so that their failures do not throw out of the
  // destructor, which would end the program.
  std::error_code ignored;
  // Give back the rights that a test may have taken away, so that everything can be removed
  // (Windows removes no read-only file).
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // permissions() follows links, so it would change the link's target, which may lie outside
    // this folder.
    if (it->is_symlink(ignored)) continue;
    if (it->is_directory(ignored)) {
      // Done while the iterator stands on the folder: the next increment opens it and needs these
      // rights.
      std::filesystem::permissions(it->path(), All_rights, ignored);
    } else {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::permissions(path_, All_rights, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path Temp_folder::Write_file(std::string_view relative,
                                              std::string_view contents) {
  const auto full = path_ / Path_of_utf8(relative);
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + Utf8_of_path(full));
  return full;
}

std::filesystem::path Temp_folder::Make_folder(std::string_view relative) {
  const auto full = path_ / Path_of_utf8(relative);
  std::filesystem::create_directories(full);
  return full;
}

std::tm Calendar_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // Leaves it to mktime to find out whether summer time applies; 0 would claim standard time and
  // could shift the result by an hour.
  fields.tm_isdst = -1;
  return fields;
}

std::vector<std::string> Names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(Utf8_of_path(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + Utf8_of_path(path));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string With_line_ends(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

namespace {
// Writes the low byte first: 8036 in four bytes is 64 1F 00 00. `bytes` must be at most 4, as
// shifting a 32-bit value by 32 is undefined.
void Append_le(std::string& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

std::string Silent_wav(unsigned sample_rate, unsigned frames) {
  std::string wav;
  wav += "RIFF";
  // Counts what follows this field: 4 for `WAVE`, 24 for the format chunk, 8 for the data header
  // and one byte a frame. For 8000 frames that is 8036, in a file of 8044 bytes.
  Append_le(wav, 36 + frames, 4);
  wav += "WAVEfmt ";
  Append_le(wav, 16, 4);
  Append_le(wav, 1, 2);            // PCM
  Append_le(wav, 1, 2);            // mono
  Append_le(wav, sample_rate, 4);  // frames per second
  Append_le(wav, sample_rate, 4);  // bytes per second
  Append_le(wav, 1, 2);            // block alignment
  Append_le(wav, 8, 2);            // bits per sample
  wav += "data";
  Append_le(wav, frames, 4);
  // Samples of 8 bits are unsigned, so silence is the middle value 0x80, not 0.
  wav.append(frames, static_cast<char>(0x80));
  return wav;
}

}  // namespace sorvane::testing

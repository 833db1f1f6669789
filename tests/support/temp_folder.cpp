#include "support/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace sorvane::testing {

Temp_folder::Temp_folder() {
  std::string templ = (std::filesystem::temp_directory_path() / "sorvane-test-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

Temp_folder::~Temp_folder() {
  std::error_code ignored;
  // Give back the rights that a test may have taken away, so that everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      ::chmod(it->path().c_str(), 0755);
    }
  }
  ::chmod(path_.c_str(), 0755);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path Temp_folder::Write_file(const std::filesystem::path& relative,
                                              std::string_view contents) {
  const auto full = path_ / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + full.string());
  return full;
}

std::filesystem::path Temp_folder::Make_folder(const std::filesystem::path& relative) {
  const auto full = path_ / relative;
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
  fields.tm_isdst = -1;
  return fields;
}

void Temp_folder::Set_local_time(const std::filesystem::path& relative, int year, int month,
                                 int day, int hour, int minute, int second) {
  std::tm local = Calendar_time(year, month, day, hour, minute, second);
  Set_time(relative, std::mktime(&local));
}

void Temp_folder::Set_time(const std::filesystem::path& relative, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  const auto full = path_ / relative;
  if (::utimensat(AT_FDCWD, full.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    throw std::runtime_error("cannot set the time of " + full.string());
  }
}

std::vector<std::string> Names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {
void Append_le(std::string& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

std::string Silent_wav(unsigned sample_rate, unsigned frames) {
  std::string wav;
  wav += "RIFF";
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
  wav.append(frames, static_cast<char>(0x80));
  return wav;
}

}  // namespace sorvane::testing

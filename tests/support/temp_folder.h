#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::testing {

// A path from UTF-8 text, and back: on Windows the narrow forms of std::filesystem::path are
// in the ANSI code page, which would lose every character outside it.
std::filesystem::path Path_of_utf8(std::string_view text);
std::string Utf8_of_path(const std::filesystem::path& path);

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Files are made with given contents and, where it matters, a pinned time.
class Temp_folder {
 public:
  Temp_folder();
  // A fresh folder under `parent` instead (on a file system a test needs, as a tmpfs).
  explicit Temp_folder(const std::filesystem::path& parent);
  ~Temp_folder();
  Temp_folder(const Temp_folder&) = delete;
  Temp_folder& operator=(const Temp_folder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path as the engine takes a folder: UTF-8 in the system's form, without a trailing
  // separator.
  std::string Directory() const { return Utf8_of_path(path_); }

  // Relative paths are UTF-8 and may use "/" on every system.
  // Creates the file (and its missing parent folders) holding `contents`.
  std::filesystem::path Write_file(std::string_view relative, std::string_view contents = {});
  std::filesystem::path Make_folder(std::string_view relative);
  // Sets the last-write time of an entry to the given local time, or to a moment.
  void Set_local_time(std::string_view relative, int year, int month, int day, int hour, int minute,
                      int second);
  void Set_time(std::string_view relative, std::time_t when);

 private:
  std::filesystem::path path_;
};

// The calendar fields of a date and time, for mktime or timegm.
std::tm Calendar_time(int year, int month, int day, int hour, int minute, int second);

// The names of the entries of a folder, in byte order: what a stray file would show in.
std::vector<std::string> Names_in(const std::filesystem::path& folder);

// Reads a whole file as bytes.
std::string Read_file(const std::filesystem::path& path);

// The bytes of a listing file that holds these lines: each followed by CR LF.
std::string With_line_ends(const std::vector<std::string>& lines);

// A RIFF/WAVE file of silence, 8-bit mono at `sample_rate`, lasting exactly `frames` frames.
std::string Silent_wav(unsigned sample_rate, unsigned frames);

}  // namespace sorvane::testing

#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace sorvane {

// The one line of progress that a long run keeps on a terminal: the folders and files read so
// far, the time spent and the folder being read, written over itself at most four times a
// second and cleared at the end, so that the terminal is left as it was but for the run's own
// messages. It is written with a carriage return and spaces only, which every terminal and
// console understands.
class Progress_line {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  Progress_line(std::ostream& terminal, int columns, Clock clock = std::chrono::steady_clock::now);
  ~Progress_line() { Clear(); }
  Progress_line(const Progress_line&) = delete;
  Progress_line& operator=(const Progress_line&) = delete;

  void Folder_begun(std::string_view folder, std::size_t files);
  // Rubs the line out, if one was written.
  void Clear();

  // The line's text for these figures, cut to `columns` characters less one (the cursor's
  // column), the folder's start cut first.
  static std::string Text(std::size_t folders, std::size_t files, std::chrono::seconds spent,
                          std::string_view folder, int columns);

  static constexpr std::chrono::milliseconds Interval{250};

 private:
  std::ostream& terminal_;
  int columns_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point drawn_;
  std::size_t folders_ = 0;
  std::size_t files_ = 0;
  std::size_t written_ = 0;  // the characters of the line on the terminal
};

}  // namespace sorvane

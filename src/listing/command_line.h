#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// The words of a command line, split the way the original platform's C runtime splits one:
// spaces and tabs outside double quotes separate words; double quotes group and are removed;
// backslashes are literal except before a double quote, where 2n of them give n and the quote
// groups, and 2n+1 give n and a literal quote.
struct Command_words {
  std::vector<std::string> words;
  // Whether the line ends inside its last word (no space after it, or inside double quotes),
  // so that text following the line would still belong to that word.
  bool last_word_open = false;
};

Command_words Split_command_line(std::string_view line);

// The completion of an associated program's command line with a file name, in a buffer of
// `buffer_size` bytes (terminator included), already split into words. At the first "%1" the
// line is cut, and the name goes inside the quotes when a double quote stands just before the
// "%1", else after a space between quotes of its own; a line without "%1" is cut at its first
// "/dde" and gets a space and the quoted name. The file name is never split nor unquoted: it
// reaches the program as one argument, or glued to the word that its opening quote stands in
// (--file="%1"). Nothing when the completed line would not fit the buffer.
std::optional<std::vector<std::string>> Completed_command_words(std::string_view command_line,
                                                                const std::string& file_name,
                                                                std::size_t buffer_size);

}  // namespace sorvane

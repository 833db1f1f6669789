#include "listing/command_line.h"

namespace sorvane {

Command_words Split_command_line(std::string_view line) {
  Command_words result;
  std::string word;
  bool in_word = false;
  bool in_quotes = false;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '\\') {
      std::size_t count = 0;
      while (i + count < line.size() && line[i + count] == '\\') ++count;
      in_word = true;
      if (i + count < line.size() && line[i + count] == '"') {
        word.append(count / 2, '\\');
        if (count % 2 == 1) {
          word += '"';
          i += count + 1;
        } else {
          i += count;  // the quote that follows groups
        }
      } else {
        word.append(count, '\\');
        i += count;
      }
      continue;
    }
    if (c == '"') {
      in_quotes = !in_quotes;
      in_word = true;  // even "" is a word of its own: an empty argument
    } else if ((c == ' ' || c == '\t') && !in_quotes) {
      if (in_word) {
        result.words.push_back(std::move(word));
        word.clear();
        in_word = false;
      }
    } else {
      word += c;
      in_word = true;
    }
    ++i;
  }
  result.last_word_open = in_word;
  if (in_word) result.words.push_back(std::move(word));
  return result;
}

std::optional<std::vector<std::string>> Completed_command_words(std::string_view command_line,
                                                                const std::string& file_name,
                                                                std::size_t buffer_size) {
  // Everything of the completed line before the file name: the cut line and the name's
  // opening quote. Only the name's closing quote follows the name.
  std::string before_name;
  if (const auto placeholder = command_line.find("%1"); placeholder != std::string_view::npos) {
    before_name = command_line.substr(0, placeholder);
    if (placeholder == 0 || command_line[placeholder - 1] != '"') before_name += " \"";
  } else {
    before_name = command_line.substr(0, command_line.find("/dde"));
    before_name += " \"";
  }
  if (before_name.size() + file_name.size() + 1 >= buffer_size) return std::nullopt;

  // The name is spliced in as it stands rather than split with the rest, so that its own
  // spaces, quotes and backslashes can never cut it into several arguments or change it. It
  // ends the word that its opening quote began (a quote always leaves a word open), be that a
  // word of its own or one like --file=".
  auto split = Split_command_line(before_name);
  split.words.back() += file_name;
  return std::move(split.words);
}

}  // namespace sorvane

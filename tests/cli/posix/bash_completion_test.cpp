// The bash completion installed with sorvane-liste, run by bash as a user's Tab would run it.
#include <stdio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "support/temp_folder.h"

namespace sorvane::testing {
namespace {

// Sourced before the completion under test; where it is not installed the test is skipped.
const std::filesystem::path Bash_completion_library = "/usr/share/bash-completion/bash_completion";

// What Tab offers after `words`, the last one being the word under the cursor, in `folder`.
std::vector<std::string> Completions(const std::vector<std::string>& words,
                                     const std::filesystem::path& folder) {
  // The same words in two forms: `line` is the text as typed, for COMP_LINE, while `array` is
  // shell source for COMP_WORDS and needs each word quoted, or an empty word would vanish.
  std::string line = "sorvane-liste";
  std::string array = "sorvane-liste";
  for (const std::string& word : words) {
    line += " " + word;
    array += " " + Shell_quoted(word);
  }
  // Sets by hand the variables bash fills in when Tab is pressed. Word 0 is the command, so the
  // last word's index equals words.size(): 2 for "--liste M". The && chain stops at the first step
  // that fails, and its status reaches pclose.
  const std::string script = "cd " + Shell_quoted(folder.string()) + " && source " +
                             Shell_quoted(Bash_completion_library.string()) + " && source " +
                             Shell_quoted(SORVANE_BASH_COMPLETION) + " && COMP_WORDS=(" + array +
                             ") && COMP_CWORD=" + std::to_string(words.size()) +
                             " && COMP_LINE=" + Shell_quoted(line) +
                             " && COMP_POINT=${#COMP_LINE} && _sorvane_liste sorvane-liste && " +
                             "printf '%s\\n' \"${COMPREPLY[@]}\"";
  // Quoted a second time because popen hands the command to sh, which must pass the whole script
  // to bash as one word.
  FILE* pipe = ::popen(("bash -c " + Shell_quoted(script)).c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen failed");
  std::string text;
  char buffer[4096];
  while (const auto got = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  // A script that failed could look like "nothing offered", so its status is checked too.
  EXPECT_EQ(::pclose(pipe), 0) << line;
  std::vector<std::string> offered;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    // With no offers, printf still prints one empty line, which must not count as an offer.
    if (end > start) offered.push_back(text.substr(start, end - start));
  }
  // Makes the comparison independent of the order of the offers. The expected lists must therefore
  // be in byte order: "--version", "-V", "-h".
  std::sort(offered.begin(), offered.end());
  return offered;
}

TEST(Bash_completion, OffersOptionsFoldersAndAFileAfterSortie) {
  if (!std::filesystem::exists(Bash_completion_library)) {
    GTEST_SKIP() << "bash-completion is not installed";
  }
  Temp_folder folder;
  folder.Make_folder("Musique");
  // A folder that looks like an option: offered for an empty word, but for "-" only once "--" has
  // ended the options.
  folder.Make_folder("-moins");
  folder.Write_file("notes.txt");
  using Words = std::vector<std::string>;
  const struct {
    Words typed;
    Words offered;
  } cases[] = {
      {{"--ta"}, {"--taille"}},
      {{"--s"}, {"--sans-duree", "--silencieux", "--sortie", "--sous-dossiers"}},
      {{"--r"}, {"--recursif"}},
      {{"-"},
       {"--",           "--catalogue",  "--csv",    "--date",          "--duree",   "--help",
        "--html",       "--json",       "--liste",  "--masque",        "--ordonne", "--recursif",
        "--sans-duree", "--silencieux", "--sortie", "--sous-dossiers", "--taille",  "--texte",
        "--version",    "-V",           "-h"}},
      // The folder: folders only.
      {{""}, {"-moins", "Musique"}},
      {{"--liste", "M"}, {"Musique"}},
      // The listing file: any file.
      {{"--sortie", "n"}, {"notes.txt"}},
      // A mask is the user's own.
      {{"--masque", ""}, {}},
      // After "--" even a word with a dash is a folder.
      {{"--", "-"}, {"-moins"}},
  };
  for (const auto& c : cases) {
    // Adds the typed words to any failure, including one raised inside Completions.
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    EXPECT_EQ(Completions(c.typed, folder.Path()), c.offered);
  }
}

}  // namespace
}  // namespace sorvane::testing

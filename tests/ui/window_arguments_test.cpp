/*
 * Checks how the words of a command line become a start, an answer or a usage error, and what is
 * then written for each. Most cases go through Outcome, which flattens the parsed request into one
 * string, so that a table row can state the kind of result and its content together. The last test
 * passes the request on to Answer_without_window and checks its status and both output streams.
 */
#include "ui/window_arguments.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace sorvane {
namespace {

// What a command line comes to, in one string: "start:<folder>", "start" without one,
// "answer:<first line>", "error:<message>".
std::string Outcome(const std::vector<std::string>& words, Path_style style = Path_style::Posix) {
  const Window_request request = Parse_window_arguments(words, style);
  if (const auto* start = std::get_if<Window_start>(&request)) {
    return start->folder ? "start:" + *start->folder : "start";
  }
  if (const auto* answer = std::get_if<Window_answer>(&request)) {
    // Only the first line is kept, since the usage text runs over several. Without a newline find
    // gives npos, and substr then returns the whole text.
    return "answer:" + answer->text.substr(0, answer->text.find('\n'));
  }
  // The one alternative left: std::get would throw if the request held anything else.
  return "error:" + std::get<Window_usage_error>(request).message;
}

struct Case {
  std::vector<std::string> words;
  Path_style style;
  std::string outcome;
};

TEST(Window_arguments, ReadLikeSorvaneListesOptions) {
  const std::string usage = "answer:Usage : sorvane [options] [DOSSIER]";
  // Joined by the preprocessor's adjacent literals, so SORVANE_VERSION must be a string literal.
  const std::string version = "answer:sorvane " SORVANE_VERSION;
  const std::vector<Case> cases{
      {{}, Path_style::Posix, "start"},
      {{"/srv/Musique"}, Path_style::Posix, "start:/srv/Musique"},
      {{"--help"}, Path_style::Posix, usage},
      {{"-h"}, Path_style::Posix, usage},
      {{"--version"}, Path_style::Posix, version},
      {{"-V"}, Path_style::Posix, version},
      // The first answer or mistake wins, as in sorvane-liste.
      {{"/a", "--version", "--help"}, Path_style::Posix, version},
      {{"--aide", "--help"}, Path_style::Posix, "error:option inconnue : --aide"},
      // "--" ends the options: a folder may begin with a dash.
      {{"--", "-V"}, Path_style::Posix, "start:-V"},
      {{"--", "--"}, Path_style::Posix, "start:--"},
      {{"-"}, Path_style::Posix, "start:-"},
      {{"/a", "/b"}, Path_style::Posix, "error:un seul DOSSIER à la fois, « /b » est de trop"},
      {{"/a", "--", "/b"},
       Path_style::Posix,
       "error:un seul DOSSIER à la fois, « /b » est de trop"},
      {{""}, Path_style::Posix, "error:le DOSSIER donné est vide"},
      {{"C:\\Musique"}, Path_style::Windows, "start:C:\\Musique"},
  };
  // Style is part of each row because the same word can be read differently as a Posix or a
  // Windows path.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(Outcome(c.words, c.style), c.outcome);
  }
}

// The query and fragment are cut before the escapes are decoded: "x?query#fragment" gives "x",
// while "a%23b" keeps its "#" as part of the name. An escaped separator or zero byte is refused,
// since decoding it would change which folder the path names. Another host is an error in the
// Posix style but becomes a share, "\\serveur\partage", in the Windows one.
TEST(Window_arguments, FileAddressesAreTheirPaths) {
  const std::vector<Case> cases{
      {{"file:///home/l%C3%A9a/Ma%20musique"}, Path_style::Posix, "start:/home/léa/Ma musique"},
      {{"FILE://localhost/srv/a%23b"}, Path_style::Posix, "start:/srv/a#b"},
      {{"file:///srv/x?query#fragment"}, Path_style::Posix, "start:/srv/x"},
      {{"file://"}, Path_style::Posix, "start:/"},
      // A byte that is no UTF-8 stays the byte that names the folder.
      {{"file:///srv/%FF"}, Path_style::Posix, "start:/srv/\xFF"},
      {{"file:///C:/Musique/Jazz"}, Path_style::Windows, "start:C:\\Musique\\Jazz"},
      {{"file:///d:"}, Path_style::Windows, "start:d:\\"},
      {{"file:///D|/Films"}, Path_style::Windows, "start:D:\\Films"},
      {{"file://serveur/partage/Films"}, Path_style::Windows, "start:\\\\serveur\\partage\\Films"},
      {{"file://serveur/partage"},
       Path_style::Posix,
       "error:l'adresse « file://serveur/partage » nomme un dossier d'un autre ordinateur"},
      {{"file:///Films"},
       Path_style::Windows,
       "error:l'adresse « file:///Films » ne nomme ni un lecteur ni un partage"},
      {{"file:///srv/a%2Fb"},
       Path_style::Posix,
       "error:l'adresse « file:///srv/a%2Fb » contient un caractère qu'aucun nom de dossier ne "
       "contient"},
      {{"file:///srv/a%00"},
       Path_style::Posix,
       "error:l'adresse « file:///srv/a%00 » contient un caractère qu'aucun nom de dossier ne "
       "contient"},
      {{"file:///C:/a%5Cb"},
       Path_style::Windows,
       "error:l'adresse « file:///C:/a%5Cb » contient un caractère qu'aucun nom de dossier ne "
       "contient"},
      {{"file:///srv/100%"},
       Path_style::Posix,
       "error:l'adresse « file:///srv/100% » contient un « % » qui n'échappe aucun octet"},
      {{"file:///srv/%zz"},
       Path_style::Posix,
       "error:l'adresse « file:///srv/%zz » contient un « % » qui n'échappe aucun octet"},
      // After "--" too an address is a folder's: no folder here is named "file:".
      {{"--", "file:///srv"}, Path_style::Posix, "start:/srv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(Outcome(c.words, c.style), c.outcome);
  }
}

TEST(Window_arguments, AnswersGoToTheirStreamWithTheirStatus) {
  struct Shown {
    std::vector<std::string> words;
    // No value means that the window is to open and nothing is written. An answer gives 0 and goes
    // to out; a mistake gives 2 and goes to errors, followed by the usage text.
    std::optional<int> status;
    std::string out;
    std::string errors;
  };
  const std::vector<Shown> cases{
      {{"/srv"}, std::nullopt, "", ""},
      {{"-V"}, 0, "sorvane " SORVANE_VERSION "\n", ""},
      {{"--help"}, 0, Window_usage_text(), ""},
      {{"/a", "/b"},
       2,
       "",
       "sorvane: un seul DOSSIER à la fois, « /b » est de trop\n" + Window_usage_text()},
      // A control character given must not reach the terminal.
      {{"-\x1b[2J"}, 2, "", "sorvane: option inconnue : -?[2J\n" + Window_usage_text()},
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    // New streams for each row, so that text from an earlier row cannot hide a missing answer.
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(
        Answer_without_window(Parse_window_arguments(c.words, Path_style::Posix), out, errors),
        c.status);
    // Both streams are compared in every row, so an answer written to the wrong one fails twice:
    // once as missing, once as unexpected.
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(errors.str(), c.errors);
  }
}

}  // namespace
}  // namespace sorvane
